// The process's start-up and its clean-up: the standard descriptors made
// safe before anything opens, and the list of temporary outputs cleared
// when a signal ends the run as when the process ends.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

void OnSignal(int) {
  internal::ClearTemporaryOutputs();
  _exit(1);
}

void ClearAllAtExit() { internal::ClearTemporaryOutputs(); }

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
  std::size_t count = 0;
  const int* signals = internal::CleanUpSignals(&count);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < count; ++i) sigaddset(&action.sa_mask, signals[i]);
  for (std::size_t i = 0; i < count; ++i) {
    // A signal the caller ignores (nohup) stays ignored.
    struct sigaction previous;
    if (sigaction(signals[i], nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signals[i], &action, nullptr);
  }
  std::atexit(ClearAllAtExit);
}

}  // namespace host
