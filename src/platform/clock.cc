// The program's clock: the host's local time, or a frozen instant from
// SOURCE_DATE_EPOCH or the test seam.
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {

internal::EpochSetting internal::ParseSourceDateEpoch(const char* value, std::int64_t* seconds) {
  if (value == nullptr) return EpochSetting::NotANumber;
  const char* digits = *value == '-' ? value + 1 : value;
  if (*digits == '\0') return EpochSetting::NotANumber;
  for (const char* p = digits; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return EpochSetting::NotANumber;
  }
  // A number of any length: once it passes the last second the lists can
  // show, more digits only take it further out.
  std::int64_t number = 0;
  for (const char* p = digits; *p != '\0' && number <= kLastClockSecond; ++p) number = number * 10 + (*p - '0');
  if (*value == '-') number = -number;
  if (number < kFirstClockSecond || number > kLastClockSecond) return EpochSetting::OutOfRange;
  *seconds = number;
  return EpochSetting::Valid;
}

namespace {

bool g_seam_set = false;
std::optional<std::int64_t> g_seam;

// SOURCE_DATE_EPOCH, read once, by whichever thread asks first (the one
// that takes the signals dates its last log line too).
const std::optional<std::int64_t>& EnvironmentClock() {
  static const std::optional<std::int64_t> clock = [] {
    std::int64_t seconds = 0;
    std::optional<std::int64_t> found;
    if (internal::ParseSourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"), &seconds) == internal::EpochSetting::Valid)
      found = seconds;
    return found;
  }();
  return clock;
}

// The local time, from the zone's table of offsets: the date is asked
// for at every list line.
struct tm LocalTime(std::int64_t seconds) {
  internal::RefreshZoneCache();
  struct tm local;
  internal::CachedLocalTime(seconds, &local);
  return local;
}

}  // namespace

std::int64_t ClockNow() {
  if (g_seam_set) {
    if (g_seam) return *g_seam;
  } else if (EnvironmentClock()) {
    return *EnvironmentClock();
  }
  return static_cast<std::int64_t>(time(nullptr));
}

bool ClockSettingIsNumber() {
  std::int64_t seconds = 0;
  return internal::ParseSourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"), &seconds) != internal::EpochSetting::NotANumber;
}

bool CheckClockSetting(std::string* bad_value) {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  std::int64_t seconds = 0;
  if (internal::ParseSourceDateEpoch(value, &seconds) != internal::EpochSetting::OutOfRange) return true;
  *bad_value = value;
  return false;
}

void SetFixedClock(std::optional<std::int64_t> epoch_seconds) {
  g_seam_set = true;
  g_seam = epoch_seconds;
}

DosDate GetDate() {
  // Asked for at every list line: the last date worked out is given again
  // while the clock shows the same second in the same zone.
  struct KnownDate {
    bool Set = false;
    std::int64_t Second = 0;
    const void* Zone = nullptr;
    DosDate Date;
  };
  thread_local KnownDate known;
  const std::int64_t now = ClockNow();
  internal::RefreshZoneCache();
  const void* zone = internal::ZoneInForce();
  if (known.Set && known.Second == now && known.Zone == zone) return known.Date;
  struct tm local = LocalTime(now);
  DosDate date;
  date.Year = local.tm_year + 1900;
  date.Month = local.tm_mon + 1;
  date.Day = local.tm_mday;
  date.DayOfWeek = local.tm_wday;
  known.Set = true;
  known.Second = now;
  known.Zone = internal::ZoneInForce();
  known.Date = date;
  return date;
}

DosTime GetTime() {
  struct tm local = LocalTime(ClockNow());
  DosTime now;
  now.Hour = local.tm_hour;
  now.Minute = local.tm_min;
  now.Second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return now;
}

}  // namespace host
