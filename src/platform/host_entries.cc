// The ways the program changes a host directory: a new file, a rename, a
// swap of two entries, a removal. Each of them is reported to the directory cache here,
// so no caller can forget it.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/host_internal.h"

namespace host {
namespace internal {

int CreateExclusive(const std::string& host_path, unsigned mode) {
  const int handle = open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                          static_cast<mode_t>(mode));
  if (handle >= 0) EntryChanged(host_path);
  return handle;
}

int CreateExclusiveReadWrite(const std::string& host_path) {
  const int handle = open(host_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (handle >= 0) EntryChanged(host_path);
  return handle;
}

bool RenameEntry(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  EntryChanged(from);
  EntryChanged(to);
  return true;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    // A file system that cannot be asked to keep an entry at the new name
    // (one in user space that predates it, a FAT image by fusefat) is asked
    // whether the name is free, then renamed: the names moved to are hidden
    // names in a directory under the run's lock, or a name a file had.
    if (errno != EINVAL) return false;
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) {
      errno = EEXIST;
      return false;
    }
    if (errno != ENOENT || std::rename(from.c_str(), to.c_str()) != 0) return false;
  }
  EntryChanged(from);
  EntryChanged(to);
  return true;
}

bool ExchangeEntries(const std::string& a, const std::string& b) {
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) return false;
  EntryChanged(a);
  EntryChanged(b);
  return true;
}

bool RemoveEntry(const std::string& host_path) {
  if (unlink(host_path.c_str()) != 0) return false;
  EntryChanged(host_path);
  return true;
}

unsigned NewFileMode() {
  // The umask can only be read by setting it; only the main thread creates
  // files (the directory search's pool threads only read).
  const mode_t mask = umask(022);
  umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace internal
}  // namespace host
