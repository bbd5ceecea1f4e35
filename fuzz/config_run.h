// The configuration readers as the driver runs them, on the file
// C:\VELLUMEX.CFG of the fuzz tree: CountSchedules once, then for each
// schedule the reset, ReadGlobalPart and ReadScheduleSection.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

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

// A plain model of the file's structure, to check the readers against: the
// number of AREA statements in each section.
struct ModelFile {
  std::vector<std::string> Lines;  // as the readers take them, 127 bytes at most

  static std::string Upper(std::string text) {
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
  }
  static bool IsSchedule(const std::string& line) { return Upper(line.substr(0, 6)) == "SCHED "; }
  static bool IsIgnored(const std::string& line) { return line.empty() || line[0] == ';'; }
  static std::string Keyword(const std::string& line) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    const std::size_t end = line.find_first_of(" \t", start);
    return Upper(line.substr(start, end == std::string::npos ? std::string::npos : end - start)).substr(0, 30);
  }

  // The AREA statements from the line after `first` up to the next line
  // whose keyword is SCHED.
  long AreasFrom(std::size_t first) const {
    long count = 0;
    for (std::size_t i = first; i < Lines.size(); ++i) {
      if (IsIgnored(Lines[i])) continue;
      const std::string keyword = Keyword(Lines[i]);
      if (keyword == "SCHED") break;
      if (keyword == "AREA") ++count;
    }
    return count;
  }

  // The areas of the schedule run as number `number` of all, or as the
  // tag: those of the global part (the lines before the first SCHED
  // keyword), then those of its section; -1 when there is none to find.
  long AreasOfSchedule(int number, bool no_sections) const {
    if (no_sections) return AreasFrom(0);
    int seen = 0;
    for (std::size_t i = 0; i < Lines.size(); ++i)
      if (IsSchedule(Lines[i]) && ++seen == number) return AreasFrom(0) + AreasFrom(i + 1);
    return -1;
  }
  long AreasOfTag(const std::string& tag) const {
    const std::string wanted = "SCHED " + Upper(tag);
    for (std::size_t i = 0; i < Lines.size(); ++i)
      if (Upper(Lines[i]).substr(0, wanted.size()) == wanted) return AreasFrom(0) + AreasFrom(i + 1);
    return -1;
  }
};

// Runs the readers for the tag ("*" for every schedule). Ends quietly at a
// fatal error, as the run would. At most `most_schedules` schedules are read
// (a file of many schedule lines makes the loop long, not different). The
// area count of every section read is checked against the model of the
// file's bytes.
inline void ReadConfiguration(const std::string& file_bytes, const std::string& tag, int most_schedules) {
  const ModelFile model{TextLines(file_bytes, 127)};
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
      if (!run->NoScheduleSections) ReadGlobalPart(*run);
      ReadScheduleSection(*run);
      const AreaTable& areas = run->Areas;
      Expect(areas.AreaCount >= 0 && areas.AreaCount <= kAreaTableSize, "area count out of the table");
      Expect(areas.AreaIndex == 0, "area cursor left standing");
      const long expected = run->Settings.ScheduleTag == "*"
                                ? model.AreasOfSchedule(run->ScheduleNumber, run->NoScheduleSections)
                                : model.AreasOfTag(run->Settings.ScheduleTag);
      Expect(expected >= 0, "a section read that the file does not have");
      Expect(areas.AreaCount == std::min<long>(expected, kAreaTableSize), "the section's areas miscounted",
             std::to_string(areas.AreaCount) + " read, " + std::to_string(expected) + " in the file");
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
