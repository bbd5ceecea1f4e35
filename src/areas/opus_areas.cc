/*
 * Checks that System.Bbs opens, then fills the area table from the numbered System files, reading
 * one fixed 40-byte field from each. The scan appends file names directly to SystemBbsPath, so the
 * check, which adds the trailing backslash, has to run first.
 */
#include "areas/opus_areas.h"

#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/run_state.h"

namespace {

// Where an Opus area file keeps the area's download path.
constexpr std::int64_t kOpusPathOffset = 164;
constexpr std::size_t kOpusPathLength = 40;
constexpr int kLastOpusFile = 99;
static_assert(kLastOpusFile <= kAreaTableSize, "every Opus area file has its place in the table");

}  // namespace

void CheckSystemBbs(RunState& run) {
  RunSettings& s = run.Settings;
  if (s.SystemBbsPath.empty() || s.SystemBbsPath.back() != '\\') s.SystemBbsPath = s.SystemBbsPath + "\\";
  if (!host::CanOpenForReading(s.SystemBbsPath + "System.Bbs"))
    FatalError("Unable to Find or Read from Opus System.Bbs files.", 1);
}

void ReadOpusAreas(RunState& run) {
  AreaTable& table = run.Areas;
  const std::string& directory = run.Settings.SystemBbsPath;
  ClearAreaTable(table);

  for (int n = 1; n <= kLastOpusFile; ++n) {
    const std::string number = NumberText(n);
    std::string field;
    const long got = host::ReadFileBlock(directory + "System" + number + ".Bbs", kOpusPathOffset,
                                         kOpusPathLength, &field);
    if (got < 0) break;  // the numbering ends at the first missing file
    // A file too short to hold the whole field gives no entry.
    if (got < static_cast<long>(kOpusPathLength) || field.size() < kOpusPathLength) continue;
    // The path ends at the first NUL; without one, find gives npos and all 40 characters stay.
    field = field.substr(0, field.find('\0'));
    // A field without a drive colon, such as "\FILES", takes no table place, so when System2.Bbs
    // is skipped, System3.Bbs follows System1.Bbs directly.
    if (field.size() < 2 || field[1] != ':') continue;

    const std::string path = ExpandPath(field);
    AreaEntry& entry = table.Entries[table.AreaCount];
    ++table.AreaCount;
    entry.Path = path;
    // The entry is already counted here, so an area keeps its place whatever the directory check
    // returns.
    entry.Missing = CheckAreaDirectory(run, path, "SYSTEM" + number + ".BBS File");
  }
}
