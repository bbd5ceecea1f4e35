// The process's start-up and its clean-up: the standard descriptors made
// safe before anything opens, large blocks of memory kept apart, and the
// list of temporary outputs cleared when a signal ends the run as when the
// process ends.
#include <fcntl.h>
#include <malloc.h>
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

// Blocks this large are mapped on their own and unmapped when freed. The
// allocator would otherwise raise that limit to the largest block freed so
// far and serve later large blocks from its heaps, which keep what is freed
// in their middle: a large area's directory and Files.Bbs would stay held
// after it is listed, and its transient blocks would add to its peak.
constexpr int kOwnMappingBytes = 1 << 20;

}  // namespace

int PrepareProcess() {
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  for (int descriptor = 0; descriptor <= 2; ++descriptor) FillStandardDescriptor(descriptor);
  const int refused = internal::StartSignalThread();
  if (refused != 0) return refused;
  std::atexit(ClearAllAtExit);
  return 0;
}

}  // namespace host
