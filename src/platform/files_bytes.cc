// Byte files: block reads at an offset, the open test, deletion.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {

namespace {

// `opened` is the file's descriptor, or -1 when it could not be opened;
// `input` when what the host fails to read of it is kept for
// TakeUnreadInput.
long ReadBlockOf(int opened, const std::string& host_path, bool input, std::int64_t offset, std::size_t count,
                 std::string* bytes) {
  if (opened < 0) return -1;
  bytes->resize(count);
  const std::size_t got = internal::ReadAllAt(opened, &(*bytes)[0], count, offset);
  if (input && got < count) internal::NoteUnreadInput(errno, host_path);
  close(opened);
  bytes->resize(got);
  return static_cast<long>(got);
}

}  // namespace

long ReadFileBlock(const std::string& dos_path, std::int64_t offset, std::size_t count,
                   std::string* bytes) {
  bytes->clear();
  std::string host_path;
  if (offset < 0 || !ResolveExisting(dos_path, &host_path)) return -1;
  return ReadBlockOf(internal::OpenRegularForReading(host_path), host_path, true, offset, count, bytes);
}

long ReadBackBlock(const std::string& dos_path, std::int64_t offset, std::size_t count, std::string* bytes) {
  bytes->clear();
  std::string host_path;
  if (offset < 0 || !ResolveExisting(dos_path, &host_path)) return -1;
  return ReadBlockOf(internal::OpenOfType(host_path, O_RDONLY, S_IFREG), host_path, false, offset, count, bytes);
}

bool CanOpenForReading(const std::string& dos_path) {
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  int handle = internal::OpenRegularForReading(host_path);
  if (handle < 0) return false;
  close(handle);
  return true;
}

bool DeleteFile(const std::string& dos_path) {
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  // Only what DOS would see as a file goes: a regular file, or a symbolic
  // link to one (the link is removed). A device, fifo or directory stays,
  // even on a drive mapped to /dev.
  struct stat st;
  if (stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // As on DOS, a read-only file is not removed.
  if ((st.st_mode & S_IWUSR) == 0) return false;
  return internal::RemoveEntry(host_path);
}

}  // namespace host
