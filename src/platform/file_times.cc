// File time stamps: packed as DOS packs them, in local time.
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

constexpr std::uint32_t kEarliest = (1u << 21) | (1u << 16);  // 1980-01-01 00:00:00
constexpr std::uint32_t kLatest =
    (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;

std::uint32_t PackFields(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) return kEarliest;
  if (year > 2107) return kLatest;
  if (second > 59) second = 59;
  return (static_cast<std::uint32_t>(year - 1980) << 25) | (static_cast<std::uint32_t>(month) << 21) |
         (static_cast<std::uint32_t>(day) << 16) | (static_cast<std::uint32_t>(hour) << 11) |
         (static_cast<std::uint32_t>(minute) << 5) | static_cast<std::uint32_t>(second / 2);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The civil date of a day counted from 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t days, int* year, int* month, int* day) {
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t of_era = days - era * 146097;
  const std::int64_t year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const std::int64_t of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * of_year + 2) / 153;
  *day = static_cast<int>(of_year - (153 * shifted_month + 2) / 5 + 1);
  *month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  *year = static_cast<int>(year_of_era + era * 400 + (*month <= 2 ? 1 : 0));
}

// The zone's offset during one UTC hour, when it is the same all through
// the hour and plain arithmetic gives what the zone library gives.
struct ZoneHour {
  std::int64_t Hour = 0;
  unsigned Generation = 0;  // 0: never filled
  bool Steady = false;
  long Offset = 0;
};

std::atomic<unsigned> zone_generation{1};

}  // namespace

namespace internal {

void RefreshZoneCache() {
  static std::string* last = new std::string;
  static bool last_set = false;
  const char* zone = std::getenv("TZ");
  if ((zone != nullptr) == last_set && (zone == nullptr || *last == zone)) return;
  last_set = zone != nullptr;
  *last = zone == nullptr ? "" : zone;
  zone_generation.fetch_add(1);
}

namespace {

// Far outside the calendar the host's time_t or localtime may give up.
constexpr std::int64_t kFar = 5000LL * 366 * 24 * 3600;

// The local time of an instant by plain arithmetic with the zone's offset.
void LocalFields(std::int64_t epoch_seconds, long offset, int* year, int* month, int* day, int* day_of_week,
                 int* hour, int* minute, int* second) {
  const std::int64_t local = epoch_seconds + offset;
  const std::int64_t days = FloorDiv(local, 86400);
  const std::int64_t of_day = local - days * 86400;
  CivilFromDays(days, year, month, day);
  *day_of_week = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  *hour = static_cast<int>(of_day / 3600);
  *minute = static_cast<int>(of_day / 60 % 60);
  *second = static_cast<int>(of_day % 60);
}

// Plain arithmetic with the offset gives the zone library's local time.
bool SameFields(std::int64_t epoch_seconds, long offset, const struct tm& local) {
  int year, month, day, day_of_week, hour, minute, second;
  LocalFields(epoch_seconds, offset, &year, &month, &day, &day_of_week, &hour, &minute, &second);
  return year == local.tm_year + 1900 && month == local.tm_mon + 1 && day == local.tm_mday && hour == local.tm_hour &&
         minute == local.tm_min && second == local.tm_sec && day_of_week == local.tm_wday;
}

// The zone's offset from UTC at that instant, when it is the same through
// its whole UTC hour and plain arithmetic gives the zone library's local
// time (false: ask the library).
bool SteadyOffset(std::int64_t epoch_seconds, long* offset) {
  // Files of one area often lie whole days apart: the hours are spread
  // over the table by a multiplicative hash.
  thread_local ZoneHour hours[256];
  const std::int64_t hour = FloorDiv(epoch_seconds, 3600);
  ZoneHour& known = hours[(static_cast<std::uint64_t>(hour) * 0x9E3779B97F4A7C15ull) >> 56];
  const unsigned generation = zone_generation.load(std::memory_order_relaxed);
  if (known.Generation != generation || known.Hour != hour) {
    known.Generation = generation;
    known.Hour = hour;
    known.Steady = false;
    struct tm start {};
    struct tm end {};
    const time_t first = static_cast<time_t>(hour * 3600);
    const time_t last = first + 3599;
    if (localtime_r(&first, &start) != nullptr && localtime_r(&last, &end) != nullptr &&
        start.tm_gmtoff == end.tm_gmtoff) {
      known.Offset = start.tm_gmtoff;
      known.Steady = SameFields(hour * 3600, known.Offset, start) && SameFields(hour * 3600 + 3599, known.Offset, end);
    }
  }
  *offset = known.Offset;
  return known.Steady;
}

}  // namespace

bool CachedLocalTime(std::int64_t epoch_seconds, struct tm* local) {
  *local = tm{};
  long offset = 0;
  if (epoch_seconds > -kFar && epoch_seconds < kFar && SteadyOffset(epoch_seconds, &offset)) {
    int year, month, day;
    LocalFields(epoch_seconds, offset, &year, &month, &day, &local->tm_wday, &local->tm_hour, &local->tm_min,
                &local->tm_sec);
    local->tm_year = year - 1900;
    local->tm_mon = month - 1;
    local->tm_mday = day;
    return true;
  }
  const time_t when = static_cast<time_t>(epoch_seconds);
  if (localtime_r(&when, local) != nullptr) return true;
  *local = tm{};
  return false;
}

std::uint32_t PackTimeCached(std::int64_t epoch_seconds) {
  if (epoch_seconds < -kFar) return kEarliest;
  if (epoch_seconds > kFar) return kLatest;
  struct tm local;
  if (!CachedLocalTime(epoch_seconds, &local)) return epoch_seconds < 0 ? kEarliest : kLatest;
  return PackFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace internal

std::uint32_t PackTime(std::int64_t epoch_seconds) {
  internal::RefreshZoneCache();
  return internal::PackTimeCached(epoch_seconds);
}

DosDateTime UnpackTime(std::uint32_t packed) {
  DosDateTime unpacked;
  unpacked.Year = 1980 + static_cast<int>(packed >> 25);
  unpacked.Month = static_cast<int>((packed >> 21) & 15);
  unpacked.Day = static_cast<int>((packed >> 16) & 31);
  unpacked.Hour = static_cast<int>((packed >> 11) & 31);
  unpacked.Minute = static_cast<int>((packed >> 5) & 63);
  unpacked.Second = static_cast<int>(packed & 31) * 2;
  return unpacked;
}

bool FileModifiedAt(const std::string& dos_path, std::int64_t* epoch_seconds) {
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  struct stat st;
  if (stat(host_path.c_str(), &st) != 0) return false;
  *epoch_seconds = static_cast<std::int64_t>(st.st_mtime);
  return true;
}

}  // namespace host
