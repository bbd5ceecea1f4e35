// Standard error, for the lines of a program without a console of its own.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host.h"

namespace host {

void WriteErrorLine(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t step = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return;  // nowhere to report that standard error is gone
    done += static_cast<std::size_t>(step);
  }
}

}  // namespace host
