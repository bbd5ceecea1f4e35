// The host's own clock, apart from the program's clock that
// SOURCE_DATE_EPOCH or the test seam may freeze.
#include <ctime>

#include "platform/host.h"

namespace host {

// time() reads the same coarse clock the kernel stamps file times with, so a
// file written after this reading never carries an earlier second.
std::int64_t HostClockNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace host
