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

std::optional<std::int64_t> internal::ParseSourceDateEpoch(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::int64_t seconds = 0;
  for (const char* p = value; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    if (seconds > (INT64_MAX - (*p - '0')) / 10) return std::nullopt;
    seconds = seconds * 10 + (*p - '0');
  }
  return seconds;
}

namespace {

bool g_seam_set = false;
std::optional<std::int64_t> g_seam;
bool g_environment_read = false;
std::optional<std::int64_t> g_environment;

struct tm LocalTime(std::int64_t seconds) {
  time_t when = static_cast<time_t>(seconds);
  struct tm local {};
  localtime_r(&when, &local);
  return local;
}

}  // namespace

std::int64_t ClockNow() {
  if (g_seam_set) {
    if (g_seam) return *g_seam;
  } else {
    if (!g_environment_read) {
      g_environment = internal::ParseSourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"));
      g_environment_read = true;
    }
    if (g_environment) return *g_environment;
  }
  return static_cast<std::int64_t>(time(nullptr));
}

void SetFixedClock(std::optional<std::int64_t> epoch_seconds) {
  g_seam_set = true;
  g_seam = epoch_seconds;
}

DosDate GetDate() {
  struct tm local = LocalTime(ClockNow());
  DosDate date;
  date.Year = local.tm_year + 1900;
  date.Month = local.tm_mon + 1;
  date.Day = local.tm_mday;
  date.DayOfWeek = local.tm_wday;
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
