#include "areas/opus_areas.h"

#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/hints.h"
#include "run/run_state.h"

namespace {

// Where an Opus area file keeps the area's download path.
constexpr std::int64_t kOpusPathOffset = 164;
constexpr std::size_t kOpusPathLength = 40;
constexpr int kLastOpusFile = 99;

std::string WithBackslash(const std::string& directory) {
  return !directory.empty() && directory.back() == '\\' ? directory : directory + "\\";
}

}  // namespace

bool AppendArea(RunState& run, const std::string& path, const std::string& description) {
  AreaTable& table = run.Areas;
  if (table.AreaIndex >= kAreaTableSize) return false;
  ++table.AreaIndex;
  AreaEntry& entry = table.Entries[table.AreaIndex - 1];
  entry.Path = path;
  entry.Description = description;
  return true;
}

bool DirectoryTest(const std::string& path) {
  if (!path.empty() && path.back() == ':') return true;
  return host::DirectoryOrFileExists(path);
}

void CheckSystemBbs(RunState& run) {
  RunSettings& s = run.Settings;
  s.SystemBbsPath = WithBackslash(s.SystemBbsPath);
  if (!host::CanOpenForReading(s.SystemBbsPath + "System.Bbs"))
    FatalError("Unable to Find or Read from Opus System.Bbs files.", 1);
}

void ReadOpusAreas(RunState& run) {
  AreaTable& table = run.Areas;
  const std::string directory = WithBackslash(run.Settings.SystemBbsPath);
  table.AreaIndex = 0;

  for (int n = 1; n <= kLastOpusFile; ++n) {
    const std::string number = NumberText(n);
    std::string field;
    const long got = host::ReadFileBlock(directory + "System" + number + ".Bbs", kOpusPathOffset,
                                         kOpusPathLength, &field);
    if (got < 0) break;  // the numbering ends at the first missing file
    // A file too short to hold the whole field gives no entry.
    if (got < static_cast<long>(kOpusPathLength) || field.size() < kOpusPathLength) continue;
    field = field.substr(0, field.find('\0'));
    if (field.size() < 2 || field[1] != ':') continue;
    if (table.AreaIndex >= kAreaTableSize) continue;  // 99 files never fill the table

    const std::string path = ExpandPath(field);
    ++table.AreaIndex;
    table.Entries[table.AreaIndex - 1].Path = path;

    std::string tested = path;
    if (!tested.empty() && tested.back() == '\\') tested.pop_back();
    if (DirectoryTest(tested)) continue;
    const std::string shown = ProperCase(tested);
    if (run.Settings.SkipMissing) {
      ShowMissingArea(shown);
    } else {
      NoteError(run, "Invalid Directory '" + shown + "' in SYSTEM" + number + ".BBS File.");
      ShowDriveHint(run, shown);
    }
  }

  table.AreaCount = table.AreaIndex;
  table.AreaIndex = 0;
}
