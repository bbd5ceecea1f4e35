// File time stamps: packed as DOS packs them, in local time.
#include <sys/stat.h>
#include <time.h>

#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

// Far outside the calendar the host's time_t or localtime may give up.
constexpr std::int64_t kFar = 5000LL * 366 * 24 * 3600;

constexpr std::uint32_t kEarliest = (1u << 21) | (1u << 16);  // 1980-01-01 00:00:00
// The last moment the packing can hold, 2107-12-31 23:59:58: the year offset has 7 bits, and
// seconds are kept halved, so 29 stands for 58.
constexpr std::uint32_t kLatest =
    (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;

// Only the year is clamped to its range; the other fields must arrive valid, since a larger value
// would spill into the bits of its neighbour.
std::uint32_t PackFields(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) return kEarliest;
  if (year > 2107) return kLatest;
  // A leap second, 60, would halve to 30 and unpack as second 60.
  if (second > 59) second = 59;
  // Odd seconds lose one: 13:45:31 packs as 13, 45 and 15, and UnpackTime gives 13:45:30.
  return (static_cast<std::uint32_t>(year - 1980) << 25) | (static_cast<std::uint32_t>(month) << 21) |
         (static_cast<std::uint32_t>(day) << 16) | (static_cast<std::uint32_t>(hour) << 11) |
         (static_cast<std::uint32_t>(minute) << 5) | static_cast<std::uint32_t>(second / 2);
}

}  // namespace

namespace internal {

// Leaves the zone cache as it is, so the caller runs RefreshZoneCache first, as PackTime does for
// a single stamp.
std::uint32_t PackTimeCached(std::int64_t epoch_seconds) {
  if (epoch_seconds < -kFar) return kEarliest;
  if (epoch_seconds > kFar) return kLatest;
  struct tm local;
  // With no calendar date to judge by, the sign picks the nearer end: a negative count lies before
  // 1970, hence before 1980.
  if (!CachedLocalTime(epoch_seconds, &local)) return epoch_seconds < 0 ? kEarliest : kLatest;
  return PackFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace internal

std::uint32_t PackTime(std::int64_t epoch_seconds) {
  internal::RefreshZoneCache();
  return internal::PackTimeCached(epoch_seconds);
}

// Nothing is checked: a packed 0 gives month 0 and day 0 of 1980.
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

// *epoch_seconds is written only on success; a symbolic link gives its target's time.
bool FileModifiedAt(const std::string& dos_path, std::int64_t* epoch_seconds) {
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  struct stat st;
  if (stat(host_path.c_str(), &st) != 0) return false;
  *epoch_seconds = static_cast<std::int64_t>(st.st_mtime);
  return true;
}

}  // namespace host
