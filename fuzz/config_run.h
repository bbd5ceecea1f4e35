// The configuration readers as the driver runs them, on the file
// C:\VELLUMEX.CFG of the fuzz tree: CountSchedules once, then for each
// schedule the reset, ReadGlobalPart and ReadScheduleSection.
#pragma once

#include <string>

#include "fuzz/fuzz_support.h"
#include "run/run_state.h"
#include "settings/config_file.h"

namespace fuzz {

// The directories an AREA statement of an input can find.
inline void MakeConfigTree() {
  static bool once = [] {
    const FuzzTree& tree = FuzzTree::Get();
    tree.Write("FILES/A/ONE.ZIP", "1");
    tree.MakeDir("FILES/B");
    tree.Write("PLAIN.TXT", "a plain file");
    tree.Fifo("PIPE");
    tree.Symlink("FILES/NOWHERE", "GONE");
    return true;
  }();
  (void)once;
}

// Runs the readers for the tag ("*" for every schedule). Ends quietly at a
// fatal error, as the run would. At most `most_schedules` schedules are read
// (a file of many schedule lines makes the loop long, not different).
inline void ReadConfiguration(const std::string& tag, int most_schedules) {
  auto run = FreshRun();
  run->Settings.ConfigFile = "C:\\Vellumex.Cfg";
  run->Settings.ScheduleTag = tag;
  try {
    CountSchedules(*run);
    Expect(run->ScheduleCount >= 0, "negative schedule count");
    if (run->ScheduleCount == 0) {
      run->ScheduleCount = 1;
      run->NoScheduleSections = true;
    }
    for (run->ScheduleNumber = 1;; ++run->ScheduleNumber) {
      ResetScheduleSettings(run->Settings);
      run->Areas.AreaCount = 0;
      run->Areas.AreaIndex = 0;
      run->Areas.OverflowReported = false;
      if (!run->NoScheduleSections) ReadGlobalPart(*run);
      ReadScheduleSection(*run);
      const AreaTable& areas = run->Areas;
      Expect(areas.AreaCount >= 0 && areas.AreaCount <= kAreaTableSize, "area count out of the table");
      Expect(areas.AreaIndex == 0, "area cursor left standing");
      Expect(run->Settings.Archiver.size() <= 7 && run->Settings.BoxType.size() <= 1 &&
                 run->Settings.FlagChar.size() <= 1,
             "a setting longer than its field");
      if (run->Settings.ScheduleTag != "*" || run->ScheduleNumber >= run->ScheduleCount ||
          run->ScheduleNumber >= most_schedules) {
        break;
      }
    }
  } catch (const RunStop& stop) {
    Expect(stop.ExitCode == 1, "a configuration error with an exit code other than 1");
  }
}

}  // namespace fuzz
