// The process's start-up and its clean-up: the standard descriptors made
// safe before anything opens, and the list of temporary outputs cleared
// when a signal ends the run as when the process ends.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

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
  internal::StartSignalThread();
  std::atexit(ClearAllAtExit);
}

}  // namespace host
