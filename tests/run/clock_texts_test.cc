/*
 * Checks date arithmetic and the texts made from the clock. ClockSeconds and DaysBeforeMonth get
 * plain numbers here, while the Refresh functions fill a ClockTexts from the host clock. Tests of
 * the latter first set TZ to UTC and call tzset, then pin the clock with SetFixedClock, so the
 * expected local time equals the UTC instant. The pinned clock outlives a test body, so those
 * tests end by passing nullopt to release it.
 */
#include "run/clock_texts.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host.h"
#include "support/temp_tree.h"

namespace {

// Sets just the six numbers ClockSeconds is tested with; the weekday and the texts are not filled
// in.
ClockTexts At(int year, int month, int day, int hour, int minute, int second) {
  ClockTexts clock;
  clock.Year = year;
  clock.Month = month;
  clock.Day = day;
  clock.Hour = hour;
  clock.Minute = minute;
  clock.Second = second;
  return clock;
}

TEST(ClockSecondsTest, CountsFrom1970) {
  // 7275 days lie between 1 January 1970 and 2 December 1989: 7275 * 86400 + 83109 seconds of that
  // day = 628643109.
  EXPECT_EQ(ClockSeconds(At(1989, 12, 2, 23, 5, 9)), 628643109);
  EXPECT_EQ(ClockSeconds(At(1970, 1, 1, 0, 0, 0)), 0);
}

TEST(ClockSecondsTest, DifferencesAcrossLeapDayAndYearEnd) {
  // 1988 is a leap year: one second to reach 29 February, then that whole day, 1 + 86400.
  EXPECT_EQ(ClockSeconds(At(1988, 3, 1, 0, 0, 0)) - ClockSeconds(At(1988, 2, 28, 23, 59, 59)), 86401);
  EXPECT_EQ(ClockSeconds(At(1988, 1, 1, 0, 0, 0)) - ClockSeconds(At(1987, 12, 31, 23, 59, 59)), 1);
  EXPECT_EQ(ClockSeconds(At(1990, 1, 1, 0, 0, 0)) - ClockSeconds(At(1989, 12, 31, 23, 0, 0)), 3600);
}

TEST(ClockTextsTest, TwoDigitsForTimeAndFullNames) {
  setenv("TZ", "UTC", 1);
  tzset();
  host::SetFixedClock(UtcSeconds(1989, 12, 2, 9, 5, 7));
  ClockTexts clock;
  RefreshTimeTexts(clock);
  RefreshDateTexts(clock);
  EXPECT_EQ(clock.HourText.str(), "09");
  EXPECT_EQ(clock.MinuteText.str(), "05");
  EXPECT_EQ(clock.SecondText.str(), "07");
  EXPECT_EQ(clock.MonthName.str(), "December");
  EXPECT_EQ(clock.WeekdayName.str(), "Saturday");
  EXPECT_EQ(clock.Year, 1989);
  EXPECT_EQ(clock.Day, 2);

  host::SetFixedClock(UtcSeconds(2026, 9, 30, 0, 0, 0));
  RefreshTimeTexts(clock);
  RefreshDateTexts(clock);
  EXPECT_EQ(clock.HourText.str() + clock.MinuteText.str() + clock.SecondText.str(), "000000");
  EXPECT_EQ(clock.MonthName.str(), "September");
  EXPECT_EQ(clock.WeekdayName.str(), "Wednesday");
  host::SetFixedClock(std::nullopt);
}

TEST(ClockTextsTest, TheDateOfEveryEntryLineFollowsTheClockAcrossMidnight) {
  setenv("TZ", "UTC", 1);
  tzset();
  ClockTexts clock;
  host::SetFixedClock(UtcSeconds(1989, 12, 31, 23, 59, 59));  // a Sunday
  RefreshDate(clock);
  // A second call on the same day must leave the same date behind.
  RefreshDate(clock);
  EXPECT_EQ(std::vector<int>({clock.Year, clock.Month, clock.Day, clock.DayOfWeek}),
            std::vector<int>({1989, 12, 31, 0}));
  // Set by hand in between, the numbers are read again all the same.
  clock.Day = 5;
  RefreshDate(clock);
  EXPECT_EQ(clock.Day, 31);
  host::SetFixedClock(UtcSeconds(1990, 1, 1, 0, 0, 0));
  RefreshDate(clock);
  EXPECT_EQ(std::vector<int>({clock.Year, clock.Month, clock.Day, clock.DayOfWeek}),
            std::vector<int>({1990, 1, 1, 1}));
  host::SetFixedClock(std::nullopt);
}

TEST(DaysBeforeMonthTest, CommonYearTable) {
  // March has 59 days before it, so a leap day is not in this table and has to be counted apart
  // from it.
  const int expected[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  for (int month = 1; month <= 12; ++month) EXPECT_EQ(DaysBeforeMonth(month), expected[month - 1]);
  // A month outside 1 to 12 gives 0.
  EXPECT_EQ(DaysBeforeMonth(0), 0);
  EXPECT_EQ(DaysBeforeMonth(15), 0);
}

}  // namespace
