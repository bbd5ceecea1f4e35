// File time stamps: packed as DOS packs them, in local time.
#include <sys/stat.h>
#include <time.h>

#include <string>

#include "platform/host.h"

namespace host {
namespace {

constexpr std::uint32_t kEarliest = (1u << 21) | (1u << 16);  // 1980-01-01 00:00:00
constexpr std::uint32_t kLatest =
    (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;

}  // namespace

std::uint32_t PackTime(std::int64_t epoch_seconds) {
  // Far outside the calendar the host's time_t or localtime may give up.
  constexpr std::int64_t kFar = 5000LL * 366 * 24 * 3600;
  if (epoch_seconds < -kFar) return kEarliest;
  if (epoch_seconds > kFar) return kLatest;
  time_t when = static_cast<time_t>(epoch_seconds);
  struct tm local {};
  if (localtime_r(&when, &local) == nullptr) return epoch_seconds < 0 ? kEarliest : kLatest;
  const int year = local.tm_year + 1900;
  if (year < 1980) return kEarliest;
  if (year > 2107) return kLatest;
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return (static_cast<std::uint32_t>(year - 1980) << 25) |
         (static_cast<std::uint32_t>(local.tm_mon + 1) << 21) |
         (static_cast<std::uint32_t>(local.tm_mday) << 16) |
         (static_cast<std::uint32_t>(local.tm_hour) << 11) |
         (static_cast<std::uint32_t>(local.tm_min) << 5) | static_cast<std::uint32_t>(second / 2);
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
