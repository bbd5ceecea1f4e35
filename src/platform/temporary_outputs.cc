// The run's temporary outputs: the one list of what must not outlive the
// run (hidden files, previous outputs set aside, private directories, the
// process groups of the programs it started), and the one routine that
// clears it, for a signal as for the end of the process.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {
namespace internal {
namespace {

// Fixed slots, so that a signal handler can walk them without allocating.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kGroupSlots = 8;
constexpr std::size_t kPathRoom = 4096;

enum SlotKind : int { kFile = 1, kDirectory = 2, kLeftAt = 3 };

// Used is set only after a slot's paths are written and cleared before it
// is taken again, with release and acquire order: a signal handler, or a
// thread that takes the signals, reads whole entries only.
struct Slot {
  std::atomic<int> Used{0};
  int Kind = kFile;
  char Path[kPathRoom];
  char RestoreTo[kPathRoom];
};

Slot g_slots[kSlots];
std::atomic<int> g_groups[kGroupSlots];

const int kCleanUpSignals[] = {SIGTERM, SIGINT, SIGHUP};

bool AddSlot(const std::string& host_path, const std::string& restore_to, int kind) {
  if (host_path.size() >= kPathRoom || restore_to.size() >= kPathRoom) return false;
  SignalsHeld held;
  for (Slot& slot : g_slots) {
    if (slot.Used.load(std::memory_order_acquire) != 0) continue;
    std::memcpy(slot.Path, host_path.c_str(), host_path.size() + 1);
    std::memcpy(slot.RestoreTo, restore_to.c_str(), restore_to.size() + 1);
    slot.Kind = kind;
    slot.Used.store(1, std::memory_order_release);
    return true;
  }
  return false;
}

// Removes what a program left at the name of `host_path`: every entry of
// its directory (not a directory itself) whose name is that name with a to
// z in any case. Only async-signal-safe calls.
void RemoveLeftAt(const char* host_path) {
  const char* name = nullptr;
  EntryWalk walk;
  walk.Handle = OpenParentOf(host_path, &name);
  if (walk.Handle < 0) return;
  while (const char* entry = NextEntryName(&walk)) {
    std::size_t i = 0;
    while (name[i] != '\0' && UpperLetter(name[i]) == UpperLetter(entry[i])) ++i;
    if (name[i] == '\0' && entry[i] == '\0') unlinkat(walk.Handle, entry, 0);
  }
  close(walk.Handle);
}

bool Ended(pid_t child) {
  siginfo_t info;
  info.si_pid = 0;
  // Not reaped: the thread that started the child may still wait for it.
  if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
  return info.si_pid == child;
}

// Ends every process group the run started and waits until its leader is
// gone: an archiver still running would write beside (or over) the
// previous archive that the clean-up puts back. A leader that outlasts 10
// seconds after SIGTERM is killed; what else is left in a group is killed
// once the leader ended. Only async-signal-safe calls.
void EndGroups() {
  for (std::atomic<int>& group : g_groups) {
    const pid_t leader = static_cast<pid_t>(group.load());
    if (leader <= 0) continue;
    kill(-leader, SIGTERM);
    kill(leader, SIGTERM);
  }
  for (std::atomic<int>& group : g_groups) {
    const pid_t leader = static_cast<pid_t>(group.load());
    if (leader <= 0) continue;
    for (int tick = 0; tick < 1000 && !Ended(leader); ++tick) {
      struct timespec pause = {0, 10 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    kill(-leader, SIGKILL);
    kill(leader, SIGKILL);
    group.store(0);
  }
}

}  // namespace

bool AddTemporary(const std::string& host_path, const std::string& restore_to) {
  return AddSlot(host_path, restore_to, kFile);
}

bool AddTemporaryDirectory(const std::string& host_path) { return AddSlot(host_path, "", kDirectory); }

bool AddLeftAtName(const std::string& host_path) { return AddSlot(host_path, "", kLeftAt); }

void ForgetTemporary(const std::string& host_path) {
  SignalsHeld held;
  for (Slot& slot : g_slots) {
    if (slot.Used.load(std::memory_order_acquire) != 0 && host_path == slot.Path) slot.Used.store(0);
  }
}

bool IsTemporary(const std::string& host_path) {
  SignalsHeld held;
  for (const Slot& slot : g_slots) {
    if (slot.Used.load(std::memory_order_acquire) != 0 && host_path == slot.Path) return true;
  }
  return false;
}

bool AddChildGroup(int leader) {
  for (std::atomic<int>& group : g_groups) {
    int empty = 0;
    if (group.compare_exchange_strong(empty, leader)) return true;
  }
  return false;
}

void ForgetChildGroup(int leader) {
  for (std::atomic<int>& group : g_groups) {
    int known = leader;
    group.compare_exchange_strong(known, 0);
  }
}

void ClearTemporaryOutputs() {
  EndGroups();
  // What a program left at an output's name goes before the previous
  // output comes back there.
  for (Slot& slot : g_slots) {
    if (slot.Used.load(std::memory_order_acquire) == 0 || slot.Kind != kLeftAt) continue;
    RemoveLeftAt(slot.Path);
    slot.Used.store(0);
  }
  for (Slot& slot : g_slots) {
    if (slot.Used.load(std::memory_order_acquire) == 0) continue;
    if (slot.Kind == kDirectory) {
      RemovePrivateTreeNow(slot.Path);
    } else if (slot.RestoreTo[0] != '\0') {
      std::rename(slot.Path, slot.RestoreTo);
    } else {
      unlink(slot.Path);
    }
    slot.Used.store(0);
  }
}

const int* CleanUpSignals(std::size_t* count) {
  *count = sizeof kCleanUpSignals / sizeof kCleanUpSignals[0];
  return kCleanUpSignals;
}

std::recursive_mutex& CleanUpLock() {
  static std::recursive_mutex lock;
  return lock;
}

SignalsHeld::SignalsHeld() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kCleanUpSignals) sigaddset(&set, signal_number);
  pthread_sigmask(SIG_BLOCK, &set, &Saved);
  CleanUpLock().lock();
}

SignalsHeld::~SignalsHeld() {
  CleanUpLock().unlock();
  pthread_sigmask(SIG_SETMASK, &Saved, nullptr);
}

}  // namespace internal
}  // namespace host
