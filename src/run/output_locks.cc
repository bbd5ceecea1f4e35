#include "run/output_locks.h"

#include <string>
#include <vector>

#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/run_state.h"

namespace {

// The directories of the schedule's outputs, as SplitPath gives them.
// Archives lie beside their lists; the web page is locked as a list.
std::vector<std::string> OutputDirectories(const RunState& run) {
  const RunSettings& settings = run.Settings;
  std::vector<std::string> directories = {SplitPath(settings.OutFile).Directory};
  if (settings.NewFile) directories.push_back(SplitPath(settings.NewFileName).Directory);
  if (settings.HtmlPage) directories.push_back(SplitPath(settings.HtmlFile).Directory);
  if (settings.LogActivity && run.Log.State == LogState::Open) {
    directories.push_back(SplitPath(run.Log.Path).Directory);
  } else if (settings.LogActivity && run.Log.State == LogState::NotOpened) {
    directories.push_back(SplitPath(ProperCase(ExpandPath(settings.LogFile))).Directory);
  }
  return directories;
}

}  // namespace

void LockScheduleOutputs(RunState& run) {
  const std::vector<std::string> directories = OutputDirectories(run);
  const int busy = host::LockDirectories(directories, &run.Locks);
  if (busy >= 0) FatalError("Another Vellumex Run is using '" + directories[busy] + "'.", 1);
}
