// The host's own clock, apart from the program's clock that
// SOURCE_DATE_EPOCH or the test seam may freeze.
#include <time.h>

#include <ctime>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {

// time() reads the same coarse clock the kernel stamps file times with, so a
// file written after this reading never carries an earlier second.
std::int64_t HostClockNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

namespace internal {

std::int64_t MonotonicMilliseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace internal

}  // namespace host
