// Inputs the host failed to read for a reason of its own: no descriptor
// or memory left, or an I/O error. Such a file is not missing, and the
// lists must not be made as if it were: an area would be listed without
// its files. The first refusal is kept until the run asks for it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

struct UnreadInput {
  std::mutex Lock;
  bool Seen = false;
  FileError First;
};

UnreadInput& Record() {
  static UnreadInput record;
  return record;
}

// The NoInputRead scopes alive on this thread.
thread_local int t_no_input_reads = 0;

}  // namespace

namespace internal {

bool HostFailedToRead(int code) {
  return code == EMFILE || code == ENFILE || code == ENOMEM || code == ENOBUFS || code == EIO;
}

void NoteUnreadInput(int code, const std::string& host_path) {
  if (!HostFailedToRead(code) || t_no_input_reads > 0) return;
  UnreadInput& record = Record();
  std::lock_guard<std::mutex> hold(record.Lock);
  if (record.Seen) return;
  record.Seen = true;
  Refused(&record.First, host_path, code);
}

void NoteUnreadInput(int code, int handle) {
  if (!HostFailedToRead(code) || t_no_input_reads > 0) return;
  char link[64];
  char target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
  const ssize_t size = readlink(link, target, sizeof target - 1);
  NoteUnreadInput(code, size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string());
}

}  // namespace internal

NoInputRead::NoInputRead() { ++t_no_input_reads; }
NoInputRead::~NoInputRead() { --t_no_input_reads; }

bool TakeUnreadInput(FileError* error) {
  UnreadInput& record = Record();
  std::lock_guard<std::mutex> hold(record.Lock);
  if (!record.Seen) return false;
  *error = record.First;
  record.Seen = false;
  record.First = FileError();
  return true;
}

}  // namespace host
