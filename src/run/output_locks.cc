/*
 * Gathers the schedule's output files, reduces them to their directories and locks those through
 * the host. The paths must already be expanded, so RunSchedule calls this after preparing the
 * names and before it creates the lists.
 */
#include "run/output_locks.h"

#include <string>
#include <vector>

#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/run_state.h"

std::vector<std::string> ScheduleOutputFiles(const RunState& run) {
  const RunSettings& settings = run.Settings;
  std::vector<std::string> files = {settings.OutFile};
  if (settings.NewFile) files.push_back(settings.NewFileName);
  if (settings.HtmlPage) files.push_back(settings.HtmlFile);
  if (settings.LogActivity) {
    // Empty once an earlier attempt to open the log has failed, even with LogActivity set.
    const std::string log = ActivityLogPath(run);
    if (!log.empty()) files.push_back(log);
  }
  return files;
}

namespace {

// The directories of the schedule's outputs, as SplitPath gives them.
std::vector<std::string> OutputDirectories(const RunState& run) {
  std::vector<std::string> directories;
  for (const std::string& file : ScheduleOutputFiles(run)) directories.push_back(SplitPath(file).Directory);
  return directories;
}

}  // namespace

void LockScheduleOutputs(RunState& run) {
  // Both the wait callback and the result are indexes into this vector, so its order must stay;
  // two lists in one directory enter it twice.
  const std::vector<std::string> directories = OutputDirectories(run);
  // The wait is shown at once, not when the console's buffer fills.
  const int busy = host::LockDirectories(directories, &run.Locks, [&directories](int waiting) {
    host::ConsoleWriteLine("Waiting for another Vellumex Run using '" + directories[waiting] + "'...");
    host::ConsoleFlush();
  });
  if (busy >= 0) FatalError("Another Vellumex Run is using '" + directories[busy] + "'.", 1);
}
