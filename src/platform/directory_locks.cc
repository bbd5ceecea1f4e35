// Advisory locks on the directories a schedule writes into, so that two
// runs sharing one never interleave. flock locks end with the process: a
// killed run leaves nothing stale behind.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

constexpr long kDefaultWaitSeconds = 600;
constexpr long kLongestWaitSeconds = 999999999;

void SleepOneSecond() {
  struct timespec left = {1, 0};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// The directory with its links resolved, so that two names of one
// directory are locked once.
bool CanonicalDirectory(const std::string& dos_directory, std::string* canonical) {
  std::string host_path;
  if (!ResolveExisting(dos_directory, &host_path)) return false;
  char* real = realpath(host_path.c_str(), nullptr);
  if (real == nullptr) return false;
  *canonical = real;
  std::free(real);
  return true;
}

// One pass over the directories in order; the index of the first one held
// elsewhere, or -1 when all are now held.
int TryAll(const std::vector<std::pair<std::string, int>>& directories, DirectoryLocks* locks) {
  for (const auto& directory : directories) {
    const int handle = open(directory.first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
      // Gone meanwhile: nothing is written there. A host out of
      // descriptors is no such case: the schedule must not go on unlocked.
      internal::NoteUnreadInput(errno, directory.first);
      continue;
    }
    if (flock(handle, LOCK_EX | LOCK_NB) != 0) {
      close(handle);
      UnlockDirectories(locks);
      return directory.second;
    }
    locks->Handles.push_back(handle);
  }
  return -1;
}

}  // namespace

bool LockWaitIsSet() {
  const std::string value = GetEnvironment("VELLUMEX_LOCK_WAIT");
  return !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
}

long LockWaitSeconds() {
  if (!LockWaitIsSet()) return kDefaultWaitSeconds;
  // A number of any length: past some 31 years more digits only wait longer.
  long seconds = 0;
  for (char digit : GetEnvironment("VELLUMEX_LOCK_WAIT")) {
    seconds = seconds * 10 + (digit - '0');
    if (seconds > kLongestWaitSeconds) return kLongestWaitSeconds;
  }
  return seconds;
}

DirectoryLocks::~DirectoryLocks() { UnlockDirectories(this); }

void UnlockDirectories(DirectoryLocks* locks) {
  for (int handle : locks->Handles) close(handle);
  locks->Handles.clear();
}

int LockDirectories(const std::vector<std::string>& dos_directories, DirectoryLocks* locks,
                    const std::function<void(int)>& on_wait) {
  UnlockDirectories(locks);
  std::vector<std::pair<std::string, int>> directories;
  for (std::size_t i = 0; i < dos_directories.size(); ++i) {
    std::string canonical;
    if (CanonicalDirectory(dos_directories[i], &canonical)) directories.emplace_back(canonical, static_cast<int>(i));
  }
  std::sort(directories.begin(), directories.end());
  directories.erase(std::unique(directories.begin(), directories.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    directories.end());

  const std::int64_t deadline = internal::MonotonicMilliseconds() / 1000 + LockWaitSeconds();
  for (bool waited = false;; waited = true) {
    const int busy = TryAll(directories, locks);
    if (busy < 0 || internal::MonotonicMilliseconds() / 1000 >= deadline) return busy;
    if (!waited && on_wait) on_wait(busy);
    SleepOneSecond();
  }
}

}  // namespace host
