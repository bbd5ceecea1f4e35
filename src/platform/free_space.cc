// Free space of a drive: what the user may still write on the file system
// of its host directory.
#include <sys/statvfs.h>

#include <cstdint>
#include <optional>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

std::optional<std::int64_t> g_override;

}  // namespace

std::int64_t FreeSpace(int drive_number) {
  if (drive_number < 1 || drive_number > 26) return -1;
  const internal::Drive* drive = internal::DriveFor(static_cast<char>('A' + drive_number - 1));
  if (drive == nullptr) return -1;
  if (g_override) return *g_override;
  struct statvfs info;
  if (statvfs(drive->HostDir.c_str(), &info) != 0) return -1;
  const unsigned long long blocks = info.f_bavail;
  const unsigned long long size = info.f_frsize;
  if (size != 0 && blocks > static_cast<unsigned long long>(INT64_MAX) / size) return INT64_MAX;
  return static_cast<std::int64_t>(blocks * size);
}

void SetFreeSpaceOverride(std::optional<std::int64_t> bytes) { g_override = bytes; }

}  // namespace host
