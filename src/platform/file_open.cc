// Opening host files without blocking, and writing and reading them whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host_internal.h"

namespace host {
namespace internal {

int OpenOfType(const std::string& host_path, int flags, unsigned type) {
  // O_NONBLOCK keeps a fifo from waiting for a writer; the type is then
  // checked on the open descriptor itself.
  int handle = open(host_path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle < 0) return -1;
  struct stat st;
  if (fstat(handle, &st) != 0 || (st.st_mode & S_IFMT) != type) {
    close(handle);
    return -1;
  }
  int status = fcntl(handle, F_GETFL);
  if (status >= 0) fcntl(handle, F_SETFL, status & ~O_NONBLOCK);
  return handle;
}

int OpenRegularForReading(const std::string& host_path) {
  errno = 0;  // a file of another type leaves no error of its own
  const int handle = OpenOfType(host_path, O_RDONLY, S_IFREG);
  if (handle < 0) {
    const int code = errno;
    NoteUnreadInput(code, host_path);
    errno = code;
  }
  return handle;
}

bool WriteAll(int handle, const char* data, std::size_t size) { return WriteAllAt(handle, data, size, -1); }

bool WriteAllAt(int handle, const char* data, std::size_t size, std::int64_t offset) {
  while (size > 0) {
    const ssize_t written =
        offset < 0 ? write(handle, data, size) : pwrite(handle, data, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
    if (offset >= 0) offset += written;
  }
  return true;
}

std::size_t ReadAllAt(int handle, char* data, std::size_t size, std::int64_t offset) {
  std::size_t got = 0;
  errno = 0;
  while (got < size) {
    const ssize_t step = pread(handle, data + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (step < 0 && errno == EINTR) {
      errno = 0;
      continue;
    }
    if (step <= 0) break;
    got += static_cast<std::size_t>(step);
  }
  return got;
}

}  // namespace internal
}  // namespace host
