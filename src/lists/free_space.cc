#include "lists/free_space.h"

#include <cstdint>

#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

// The master list needs more than this many bytes free on its drive.
constexpr std::int64_t kLeastFreeBytes = 250001;

}  // namespace

void CheckFreeSpace(RunState& run) {
  const RunSettings& settings = run.Settings;
  const std::string& master = settings.OutFile;
  const char letter = master.empty() ? ' ' : UpperLetter(master[0]);
  // A path whose drive is not a letter A to Z is on no drive at all.
  std::int64_t free_bytes = -1;
  if (letter >= 'A' && letter <= 'Z') free_bytes = host::FreeSpace(letter - 'A' + 1);
  if (!settings.NoSpaceCheck && free_bytes < kLeastFreeBytes) {
    FatalError("Not Enough Disk Space (Less than 250K Free on Drive " +
                   std::string(1, letter) + ").",
               2);
  }
  run.DiskSpaceText = NumberText(free_bytes);
}
