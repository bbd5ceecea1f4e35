// The clock and packed DOS time stamps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/host.h"
#include "support/host_test.h"
#include "platform/host_internal.h"
#include "support/temp_tree.h"

namespace {

// Pins down how the host layer turns seconds since 1970 into DOS dates, times and packed 32-bit
// stamps, and how SOURCE_DATE_EPOCH is parsed and checked. The fixture tests set a fixed clock or
// pass seconds directly, then compare the separate date fields. Results depend on the process-wide
// TZ, so a test that switches zone relies on TearDown to put UTC back for the next one. The
// SourceDateEpoch tests need no fixture and work on the environment variable and its parser alone.
class ClockTest : public HostTest {
 protected:
  void TearDown() override {
    HostTest::TearDown();
    UseZone("UTC");
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    // The C library may keep using the old zone rules until tzset rereads TZ, so setenv alone is
    // not enough.
    tzset();
  }
};

// Unpacks a stamp into one vector, so a single comparison covers all six fields and a failure
// prints them together.
std::vector<int> Fields(std::uint32_t packed) {
  const host::DosDateTime t = host::UnpackTime(packed);
  return {t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second};
}

TEST_F(ClockTest, PacksAsDosDoesWithSecondsHalved) {
  const std::uint32_t packed = host::PackTime(UtcSeconds(1994, 7, 15, 13, 45, 31));
  // The year is stored as an offset from 1980, so 1994 gives 14, and the seconds are stored in
  // pairs, so 31 becomes 15 and unpacks as 30.
  EXPECT_EQ(packed, (14u << 25) | (7u << 21) | (15u << 16) | (13u << 11) | (45u << 5) | 15u);
  EXPECT_EQ(Fields(packed), std::vector<int>({1994, 7, 15, 13, 45, 30}));
  EXPECT_EQ(Fields(host::PackTime(UtcSeconds(2024, 2, 29, 23, 59, 59))),
            std::vector<int>({2024, 2, 29, 23, 59, 58}));
}

TEST_F(ClockTest, PackingClampsToTheDosRange) {
  const std::vector<int> earliest = {1980, 1, 1, 0, 0, 0};
  const std::vector<int> latest = {2107, 12, 31, 23, 59, 58};
  EXPECT_EQ(Fields(host::PackTime(UtcSeconds(1980, 1, 1))), earliest);
  EXPECT_EQ(Fields(host::PackTime(UtcSeconds(1979, 12, 31, 23, 59, 59))), earliest);
  // Zero is 1970, before the first DOS year, so it clamps like any other early time.
  EXPECT_EQ(Fields(host::PackTime(0)), earliest);
  EXPECT_EQ(Fields(host::PackTime(-1000000000000LL)), earliest);
  EXPECT_EQ(Fields(host::PackTime(UtcSeconds(2107, 12, 31, 23, 59, 59))), latest);
  EXPECT_EQ(Fields(host::PackTime(UtcSeconds(2108, 1, 1))), latest);
  // The extreme values lie in years too large for the int in struct tm, so clamping must also work
  // where no calendar conversion is possible.
  EXPECT_EQ(Fields(host::PackTime(INT64_MAX)), latest);
  EXPECT_EQ(Fields(host::PackTime(INT64_MIN)), earliest);
}

TEST_F(ClockTest, PackingUsesTheLocalZone) {
  UseZone("EST5");  // five hours behind, no summer time
  // 03:00 UTC less five hours is 22:00 on the day before, so the day field changes along with the
  // hour.
  EXPECT_EQ(Fields(host::PackTime(UtcSeconds(1994, 7, 15, 3, 0, 0))),
            std::vector<int>({1994, 7, 14, 22, 0, 0}));
  // Local 1979 is clamped even when UTC is already 1980.
  EXPECT_EQ(Fields(host::PackTime(UtcSeconds(1980, 1, 1, 2, 0, 0))),
            std::vector<int>({1980, 1, 1, 0, 0, 0}));
}

TEST_F(ClockTest, AFixedClockGivesDateTimeAndDayOfWeek) {
  host::SetFixedClock(UtcSeconds(1994, 7, 17, 8, 5, 9));  // a Sunday
  EXPECT_EQ(host::ClockNow(), UtcSeconds(1994, 7, 17, 8, 5, 9));
  const host::DosDate date = host::GetDate();
  EXPECT_EQ(std::vector<int>({date.Year, date.Month, date.Day, date.DayOfWeek}),
            std::vector<int>({1994, 7, 17, 0}));
  const host::DosTime time = host::GetTime();
  // The second stays 9 here; only a packed stamp would round it down to 8.
  EXPECT_EQ(std::vector<int>({time.Hour, time.Minute, time.Second}), std::vector<int>({8, 5, 9}));
  host::SetFixedClock(UtcSeconds(2000, 3, 4));  // a Saturday
  EXPECT_EQ(host::GetDate().DayOfWeek, 6);
}

TEST_F(ClockTest, TheDateFollowsTheZoneAndTheClockAtTheSameAndTheNextInstant) {
  // Asked for again and again, as every list line does: the same instant
  // gives another date once the zone changes, and the next day's instant
  // gives the next day.
  host::SetFixedClock(UtcSeconds(1994, 7, 17, 2, 0, 0));  // a Sunday, 2 a.m. UTC
  EXPECT_EQ(host::GetDate().Day, 17);
  EXPECT_EQ(host::GetDate().Day, 17);
  UseZone("EST5");  // Saturday evening there
  // 02:00 UTC on the 17th is 21:00 on the 16th in this zone. The clock has not moved, so a date
  // remembered by instant alone would be stale here.
  const host::DosDate there = host::GetDate();
  EXPECT_EQ(std::vector<int>({there.Day, there.DayOfWeek}), std::vector<int>({16, 6}));
  UseZone("UTC");
  EXPECT_EQ(host::GetDate().Day, 17);
  host::SetFixedClock(UtcSeconds(1994, 7, 18, 2, 0, 0));
  EXPECT_EQ(host::GetDate().Day, 18);
}

TEST_F(ClockTest, TheRealClockRuns) {
  // An empty optional ends the fixed clock, and ClockNow follows real time again.
  host::SetFixedClock(std::nullopt);
  const std::int64_t now = host::ClockNow();
  EXPECT_GT(now, UtcSeconds(2020, 1, 1));
}

TEST_F(ClockTest, FileModificationTimes) {
  tree.Write("Some.Txt", "x");
  tree.SetTime("Some.Txt", UtcSeconds(1999, 12, 31, 23, 59, 59));
  std::int64_t seconds = 0;
  // The upper-case DOS path must find the mixed-case host file, and the odd second survives
  // because the time is not packed.
  ASSERT_TRUE(host::FileModifiedAt("C:\\SOME.TXT", &seconds));
  EXPECT_EQ(seconds, UtcSeconds(1999, 12, 31, 23, 59, 59));
  EXPECT_FALSE(host::FileModifiedAt("C:\\NONE.TXT", &seconds));
}

TEST(SourceDateEpoch, ADecimalNumberInsideTheListsDatesFreezesTheClock) {
  using host::internal::EpochSetting;
  struct EpochCase {
    const char* Value;
    EpochSetting Setting;
    std::int64_t Seconds;  // for Valid
  };
  const EpochCase cases[] = {
      {"774000000", EpochSetting::Valid, 774000000},
      {"0000774000000", EpochSetting::Valid, 774000000},  // leading zeros
      {"315532800", EpochSetting::Valid, 315532800},      // 1980-01-01 00:00:00
      {"4354819199", EpochSetting::Valid, 4354819199},    // 2107-12-31 23:59:59
      {"315532799", EpochSetting::OutOfRange, 0},         // a second before 1980
      {"4354819200", EpochSetting::OutOfRange, 0},        // 2108-01-01 00:00:00
      {"0", EpochSetting::OutOfRange, 0},
      {"-0", EpochSetting::OutOfRange, 0},
      {"-1", EpochSetting::OutOfRange, 0},
      {"-774000000", EpochSetting::OutOfRange, 0},
      {"9223372036854775807", EpochSetting::OutOfRange, 0},
      {"9223372036854775808", EpochSetting::OutOfRange, 0},  // too long for 64 bits
      {"-99999999999999999999999999999999", EpochSetting::OutOfRange, 0},
      {"", EpochSetting::NotANumber, 0},
      {"-", EpochSetting::NotANumber, 0},
      {"--5", EpochSetting::NotANumber, 0},
      {"+774000000", EpochSetting::NotANumber, 0},
      {" 774000000", EpochSetting::NotANumber, 0},
      {"774000000 ", EpochSetting::NotANumber, 0},
      {"12ab", EpochSetting::NotANumber, 0},
      {"1.5", EpochSetting::NotANumber, 0},
  };
  for (const EpochCase& c : cases) {
    // The -7 is a marker: a result other than Valid must leave the caller's variable untouched.
    std::int64_t seconds = -7;
    EXPECT_EQ(host::internal::ParseSourceDateEpoch(c.Value, &seconds), c.Setting) << "'" << c.Value << "'";
    EXPECT_EQ(seconds, c.Setting == EpochSetting::Valid ? c.Seconds : -7) << "'" << c.Value << "'";
  }
  std::int64_t seconds = 0;
  EXPECT_EQ(host::internal::ParseSourceDateEpoch(nullptr, &seconds), EpochSetting::NotANumber);
}

TEST(SourceDateEpoch, OnlyANumberOutsideTheListsDatesFailsTheCheck) {
  std::string bad;
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_TRUE(host::CheckClockSetting(&bad));
  // Text that is no number passes the check just as a valid date does; only a well-formed number
  // out of range fails it.
  for (const char* value : {"774000000", "soon", "", "+1"}) {
    setenv("SOURCE_DATE_EPOCH", value, 1);
    EXPECT_TRUE(host::CheckClockSetting(&bad)) << value;
  }
  setenv("SOURCE_DATE_EPOCH", "-1", 1);
  EXPECT_FALSE(host::CheckClockSetting(&bad));
  EXPECT_EQ(bad, "-1");
  unsetenv("SOURCE_DATE_EPOCH");
}

}  // namespace
