/*
 * Copies the host's time and date into a ClockTexts, as numbers and as display texts, and turns
 * those numbers into a count of seconds since 1970. The refresh functions fill the fields;
 * ClockSeconds only computes from them, so both time and date must have been refreshed before it
 * is called.
 */
#include "run/clock_texts.h"

#include "platform/host.h"

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

// Pads a single digit only: 7 gives "07", 12 stays "12".
std::string TwoDigitText(int value) {
  std::string text = std::to_string(value);
  if (text.size() == 1) text.insert(text.begin(), '0');
  return text;
}

// Counts for a year without a leap day; a month outside 1 to 12 gives 0.
int DaysBeforeMonth(int month) {
  return month >= 1 && month <= 12 ? kDaysBeforeMonth[month - 1] : 0;
}

void RefreshTimeTexts(ClockTexts& clock) {
  const host::DosTime now = host::GetTime();
  clock.Hour = now.Hour;
  clock.Minute = now.Minute;
  clock.Second = now.Second;
  clock.HourText = TwoDigitText(now.Hour);
  clock.MinuteText = TwoDigitText(now.Minute);
  clock.SecondText = TwoDigitText(now.Second);
}

void RefreshDateTexts(ClockTexts& clock) {
  const host::DosDate today = host::GetDate();
  clock.Year = today.Year;
  clock.Month = today.Month;
  clock.Day = today.Day;
  clock.DayOfWeek = today.DayOfWeek;
  // An out-of-range month or weekday leaves the earlier name in place.
  if (today.Month >= 1 && today.Month <= 12) clock.MonthName = kMonthNames[today.Month - 1];
  if (today.DayOfWeek >= 0 && today.DayOfWeek <= 6) clock.WeekdayName = kWeekdayNames[today.DayOfWeek];
}

// Updates the numbers only; MonthName and WeekdayName stay as they were.
void RefreshDate(ClockTexts& clock) {
  const std::int64_t now = host::ClockNow();
  ClockTexts::ReadDate& read = clock.LastRead;
  // The host is asked for the date again only when ClockNow has changed since the last reading.
  if (read.At != now) {
    const host::DosDate today = host::GetDate();
    read.At = now;
    read.Year = today.Year;
    read.Month = today.Month;
    read.Day = today.Day;
    read.DayOfWeek = today.DayOfWeek;
  }
  clock.Year = read.Year;
  clock.Month = read.Month;
  clock.Day = read.Day;
  clock.DayOfWeek = read.DayOfWeek;
}

std::int64_t ClockSeconds(const ClockTexts& clock) {
  // Leap days from 1972 up to the year before, and this year's once March
  // has begun.
  std::int64_t leap_days = 0;
  for (int year = 1972; year < clock.Year; ++year)
    if (year % 4 == 0) ++leap_days;
  if (clock.Year % 4 == 0 && clock.Month >= 3) ++leap_days;
  // For 1 March 2024: 54 * 365 + 14 leap days + 59 + 0 = 19783 days.
  const std::int64_t days = static_cast<std::int64_t>(clock.Year - 1970) * 365 + leap_days +
                            DaysBeforeMonth(clock.Month) + (clock.Day - 1);
  return days * 86400 + clock.Hour * 3600 + clock.Minute * 60 + clock.Second;
}
