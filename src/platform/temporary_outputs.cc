// The run's temporary outputs and the process start: the one list of files
// that must not outlive the run, cleared by a signal as by the end of the
// process, and the standard descriptors made safe before anything opens.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

// Fixed slots, so that a signal handler can walk them without allocating.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kPathRoom = 4096;

struct Slot {
  volatile sig_atomic_t Used = 0;
  char Path[kPathRoom];
  char RestoreTo[kPathRoom];
};

Slot g_slots[kSlots];
volatile sig_atomic_t g_child = 0;

const int kCleanUpSignals[] = {SIGTERM, SIGINT, SIGHUP};


// Removes every temporary output, or renames it back where it came from.
// Only async-signal-safe calls.
void ClearAll() {
  for (Slot& slot : g_slots) {
    if (!slot.Used) continue;
    if (slot.RestoreTo[0] != '\0') {
      std::rename(slot.Path, slot.RestoreTo);
    } else {
      unlink(slot.Path);
    }
    slot.Used = 0;
  }
}

// Ends the outside program being waited for and waits until it is gone:
// an archiver still running would write beside (or over) the previous
// archive that the clean-up puts back. One that outlasts 10 seconds after
// SIGTERM is killed. Only async-signal-safe calls.
void EndRunningChild() {
  const pid_t child = static_cast<pid_t>(g_child);
  if (child <= 0) return;
  kill(child, SIGTERM);
  for (int tick = 0; tick < 1000; ++tick) {
    if (waitpid(child, nullptr, WNOHANG) != 0) return;
    struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void OnSignal(int) {
  EndRunningChild();
  ClearAll();
  _exit(1);
}

void ClearAllAtExit() { ClearAll(); }

// Opens a closed standard descriptor on /dev/null: the next open would
// otherwise take its number and receive the console's text.
void FillStandardDescriptor(int descriptor) {
  if (fcntl(descriptor, F_GETFD) != -1) return;
  const int handle = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
  if (handle >= 0 && handle != descriptor) {
    dup2(handle, descriptor);
    close(handle);
  }
}

}  // namespace

void PrepareProcess() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) FillStandardDescriptor(descriptor);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kCleanUpSignals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : kCleanUpSignals) {
    // A signal the caller ignores (nohup) stays ignored.
    struct sigaction previous;
    if (sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
  std::atexit(ClearAllAtExit);
}

namespace internal {

bool AddTemporary(const std::string& host_path, const std::string& restore_to) {
  if (host_path.size() >= kPathRoom || restore_to.size() >= kPathRoom) return false;
  internal::SignalsHeld held;
  for (Slot& slot : g_slots) {
    if (slot.Used) continue;
    std::memcpy(slot.Path, host_path.c_str(), host_path.size() + 1);
    std::memcpy(slot.RestoreTo, restore_to.c_str(), restore_to.size() + 1);
    slot.Used = 1;
    return true;
  }
  return false;
}

void ForgetTemporary(const std::string& host_path) {
  internal::SignalsHeld held;
  for (Slot& slot : g_slots) {
    if (slot.Used && host_path == slot.Path) slot.Used = 0;
  }
}

void SetRunningChild(int pid) { g_child = pid; }

SignalsHeld::SignalsHeld() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kCleanUpSignals) sigaddset(&set, signal_number);
  sigprocmask(SIG_BLOCK, &set, &Saved);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &Saved, nullptr); }

}  // namespace internal
}  // namespace host
