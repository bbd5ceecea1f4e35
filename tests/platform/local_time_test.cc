// Local time from the zone's table of offsets must be what the zone library
// says for every second: on the days the clock changes, in zones whose
// offset is not whole hours or changes inside an hour, in zones with odd
// historic offsets, across leap seconds, and from many threads at once.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host_internal.h"
#include "support/temp_tree.h"

namespace {

bool HaveZone(const std::string& zone) {
  return access(("/usr/share/zoneinfo/" + zone).c_str(), R_OK) == 0;
}

void UseZone(const std::string& zone) {
  setenv("TZ", zone.c_str(), 1);
  tzset();
  host::internal::RefreshZoneCache();
}

class LocalTimeTest : public ::testing::Test {
 protected:
  void TearDown() override { UseZone("UTC"); }
};

// The fields the table gives, against the library's, for one instant.
std::string Mismatch(std::int64_t t) {
  const time_t when = static_cast<time_t>(t);
  struct tm expected {};
  if (localtime_r(&when, &expected) == nullptr) return "";
  struct tm got {};
  if (!host::internal::CachedLocalTime(t, &got)) return "no local time at " + std::to_string(t);
  if (got.tm_year == expected.tm_year && got.tm_mon == expected.tm_mon && got.tm_mday == expected.tm_mday &&
      got.tm_hour == expected.tm_hour && got.tm_min == expected.tm_min && got.tm_sec == expected.tm_sec &&
      got.tm_wday == expected.tm_wday)
    return "";
  char text[160];
  std::snprintf(text, sizeof text, "at %lld: %04d-%02d-%02d %02d:%02d:%02d wd%d, library %04d-%02d-%02d %02d:%02d:%02d wd%d",
                static_cast<long long>(t), got.tm_year + 1900, got.tm_mon + 1, got.tm_mday, got.tm_hour,
                got.tm_min, got.tm_sec, got.tm_wday, expected.tm_year + 1900, expected.tm_mon + 1,
                expected.tm_mday, expected.tm_hour, expected.tm_min, expected.tm_sec, expected.tm_wday);
  return text;
}

// The library's local fields read as UTC: they advance with the instant
// except where the clock changes.
std::int64_t LocalAsUtc(std::int64_t t) {
  const time_t when = static_cast<time_t>(t);
  struct tm local {};
  localtime_r(&when, &local);
  return static_cast<std::int64_t>(timegm(&local));
}

// Every `step` seconds from `from` to `to`; a step in which the library's
// clock did not just advance by the step is checked again in steps of a
// minute, and a minute like that every second.
void CheckSpan(const std::string& zone, std::int64_t from, std::int64_t to, std::int64_t step) {
  std::int64_t previous = LocalAsUtc(from);
  for (std::int64_t t = from; t < to; t += step) {
    ASSERT_EQ(Mismatch(t), "") << zone;
    const std::int64_t local = LocalAsUtc(t + step);
    if (local - previous != step) {
      if (step > 60) {
        CheckSpan(zone, t, t + step, 60);
      } else {
        for (std::int64_t s = t - 1; s <= t + step + 1; ++s) ASSERT_EQ(Mismatch(s), "") << zone;
      }
    }
    previous = local;
  }
}

struct Span {
  const char* Zone;
  int FromYear;
  int Years;
  const char* Why;
};

TEST_F(LocalTimeTest, EverySecondWhereTheClockChanges) {
  const Span spans[] = {
      {"Australia/Lord_Howe", 2023, 2, "half an hour of daylight saving, changes at half past in UTC"},
      {"Asia/Kathmandu", 1985, 2, "+5:30 to +5:45"},
      {"Pacific/Kiritimati", 1994, 2, "-10 to +14, a day left out"},
      {"Pacific/Apia", 2011, 1, "a day left out at the date line"},
      {"Africa/Monrovia", 1971, 2, "-0:44:30 to UTC"},
      {"Europe/Amsterdam", 1937, 1, "+0:19:32, and +1:19:32 in summer"},
      {"America/Caracas", 2007, 10, "-4 to -4:30 and back"},
      {"Asia/Pyongyang", 2015, 4, "+9 to +8:30 and back"},
      {"America/St_Johns", 2010, 2, "-3:30 with daylight saving"},
      {"Europe/Dublin", 2020, 1, "winter as the saving time"},
      {"Africa/Casablanca", 2019, 2, "saving suspended through Ramadan"},
      {"Antarctica/Troll", 2020, 1, "two hours of saving"},
      {"America/Sao_Paulo", 2017, 2, "changes at midnight"},
      {"Europe/Berlin", 2095, 1, "rules past the last transition listed"},
      {"right/UTC", 2016, 2, "a leap second"},
      {"right/Europe/London", 1981, 2, "leap seconds with daylight saving"},
  };
  int checked = 0;
  for (const Span& span : spans) {
    if (!HaveZone(span.Zone)) continue;
    UseZone(span.Zone);
    struct tm start {};
    start.tm_year = span.FromYear - 1900;
    start.tm_mday = 1;
    const std::int64_t from = static_cast<std::int64_t>(timegm(&start)) - 86400;
    start.tm_year += span.Years;
    const std::int64_t to = static_cast<std::int64_t>(timegm(&start)) + 86400;
    SCOPED_TRACE(std::string(span.Zone) + ": " + span.Why);
    CheckSpan(span.Zone, from, to, 1800 + 7);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no time zone database";
}

// Every zone of the database, each over two years of its own (and every
// second of the hours its clock changes in).
TEST_F(LocalTimeTest, EveryZoneOfTheDatabase) {
  std::ifstream table("/usr/share/zoneinfo/zone1970.tab");
  std::vector<std::string> zones;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string codes, place, zone;
    fields >> codes >> place >> zone;
    if (HaveZone(zone)) zones.push_back(zone);
  }
  if (zones.empty()) GTEST_SKIP() << "no time zone database";
  for (std::size_t i = 0; i < zones.size(); ++i) {
    UseZone(zones[i]);
    const int year = 1979 + static_cast<int>(i * 7 % 128);
    struct tm start {};
    start.tm_year = year - 1900;
    start.tm_mday = 1;
    const std::int64_t from = static_cast<std::int64_t>(timegm(&start));
    SCOPED_TRACE(zones[i] + " from " + std::to_string(year));
    CheckSpan(zones[i], from, from + 2 * 366 * 86400LL, 8 * 3600 + 7);
  }
  // The dates the lists can show, at both ends, in a zone with saving.
  UseZone("America/New_York");
  CheckSpan("America/New_York", UtcSeconds(1979, 12, 25), UtcSeconds(1980, 1, 10), 59);
  CheckSpan("America/New_York", UtcSeconds(2107, 12, 25), UtcSeconds(2108, 1, 10), 59);
}

// The table is filled by whichever thread first needs a stretch of it and
// read by all the others at the same time.
TEST_F(LocalTimeTest, ManyThreadsShareOneTable) {
  if (!HaveZone("Europe/Berlin")) GTEST_SKIP() << "no time zone database";
  UseZone("Europe/Berlin");
  const std::int64_t from = UtcSeconds(2000, 1, 1);
  std::vector<std::int64_t> instants;
  for (std::int64_t t = from; t < from + 10 * 366 * 86400LL; t += 86400 * 3 + 3599) instants.push_back(t);
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int n = 0; n < 8; ++n) {
    threads.emplace_back([&instants, &wrong, n] {
      for (std::size_t i = 0; i < instants.size(); ++i) {
        const std::int64_t t = instants[(i * 7 + static_cast<std::size_t>(n) * 131) % instants.size()];
        if (!Mismatch(t).empty()) ++wrong[static_cast<std::size_t>(n)];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int n = 0; n < 8; ++n) EXPECT_EQ(wrong[static_cast<std::size_t>(n)], 0) << "thread " << n;
}

// The zone in force is first met by whichever thread asks for a date
// first: the thread that takes the signals may do so while the run reads
// its areas. Threads that meet a new zone at the same time agree on it.
TEST_F(LocalTimeTest, ThreadsThatMeetANewZoneTogetherAgreeOnIt) {
  const char* const zones[] = {"Asia/Tokyo", "EST5EDT,M3.2.0,M11.1.0", "America/Sao_Paulo", "<+0330>-3:30"};
  const std::int64_t from = UtcSeconds(2016, 1, 1);
  for (const char* zone : zones) {
    if (zone[0] != '<' && std::strchr(zone, ',') == nullptr && !HaveZone(zone)) continue;
    setenv("TZ", zone, 1);
    tzset();
    std::atomic<int> waiting{4};
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int n = 0; n < 4; ++n) {
      threads.emplace_back([&waiting, &wrong, from, n] {
        waiting.fetch_sub(1);
        while (waiting.load() > 0) {
        }
        host::internal::RefreshZoneCache();
        for (std::int64_t t = from + n * 3607; t < from + 3 * 366 * 86400LL; t += 86400 * 5 + 1799)
          if (!Mismatch(t).empty()) ++wrong[static_cast<std::size_t>(n)];
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int n = 0; n < 4; ++n) EXPECT_EQ(wrong[static_cast<std::size_t>(n)], 0) << zone << ", thread " << n;
  }
}

}  // namespace
