/*
 * Fills the area table and tests the directories behind its entries. ClearAreaTable comes before
 * the AppendArea calls of a new fill. The three directory checks drop a closing backslash from the
 * path and ask MayBeMissing whether its absence is tolerated; a tolerated absence sets
 * WarningsSeen and yields true.
 */
#include "areas/area_table.h"

#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/hints.h"
#include "run/run_state.h"
#include "settings/line_hints.h"
#include "settings/skip_missing.h"

bool IsListedArea(const std::string& path) { return !path.empty() && path.front() != ';' && path.front() != ' '; }

std::string AreaDirectoryAsWritten(const std::string& path) {
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path.substr(0, path.size() - 1);
  return path;
}

std::string AreaSearchDirectory(const std::string& as_written) {
  if (!as_written.empty() && (as_written.back() == '\\' || as_written.back() == '/')) return ExpandPath(as_written);
  return ExpandPath(as_written + "\\");
}

void ClearAreaTable(AreaTable& table) {
  // The entries keep their old values, so a loop over them must stop at AreaCount.
  table.AreaCount = 0;
  table.AreaIndex = 0;
  table.OverflowReported = false;
}

bool AppendArea(AreaTable& table, const std::string& path, const std::string& description) {
  if (table.AreaCount >= kAreaTableSize) return false;
  // The count before the increment is the free slot: the 300th area goes into Entries[299], and
  // the next call finds the table full.
  AreaEntry& entry = table.Entries[table.AreaCount];
  ++table.AreaCount;
  entry.Path = path;
  entry.Description = description;
  // A reused slot may still carry the flag of an earlier fill.
  entry.Missing = false;
  return true;
}

bool EveryAreaMissing(const AreaTable& table) {
  // Stays false when no entry is listed, so a table of skipped entries alone does not count as
  // missing.
  bool any = false;
  for (int i = 0; i < table.AreaCount; ++i) {
    const AreaEntry& entry = table.Entries[i];
    if (!IsListedArea(entry.Path)) continue;
    if (!entry.Missing) return false;
    any = true;
  }
  return any;
}

bool AreaDirectoryExists(const std::string& path) {
  if (!path.empty() && path.back() == ':') return true;
  return host::DirectoryOrFileExists(path);
}

namespace {

// An area's directory as it is tested: without a backslash at its end.
std::string TestedDirectory(const std::string& path) {
  // "C:\FILES\" gives "C:\FILES", but the root "C:\" gives "C:", which AreaDirectoryExists accepts
  // without asking the host.
  if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
  return path;
}

}  // namespace

bool AreaGoneSinceChecked(RunState& run, const std::string& expanded_path) {
  const std::string tested = TestedDirectory(expanded_path);
  if (tested.empty() || !MayBeMissing(run.Settings, tested)) return false;
  if (!host::DirectoryIsGone(tested)) return false;
  ShowMissingArea(ProperCase(tested));
  run.WarningsSeen = true;
  return true;
}

bool AreaGoneWhileRead(RunState& run) {
  const std::string tested = TestedDirectory(run.Area.AreaDirectory.str());
  if (tested.empty() || !MayBeMissing(run.Settings, tested)) return false;
  // No message is shown here, unlike in AreaGoneSinceChecked; only the warning flag and the result
  // tell of it.
  if (!host::DirectoryIsGoneNow(tested)) return false;
  run.WarningsSeen = true;
  return true;
}

bool CheckAreaDirectory(RunState& run, const std::string& expanded_path, const std::string& source) {
  const std::string tested = TestedDirectory(expanded_path);
  // A drive's root passes untested, unless SKIPMISSING covers it: then its
  // drive must be mapped to a directory that is there (a disc's mount point
  // that is made while the disc is in).
  const bool may_be_missing = MayBeMissing(run.Settings, tested);
  if (AreaDirectoryExists(tested) &&
      (tested.empty() || tested.back() != ':' || !may_be_missing || host::DirectoryOrFileExists(tested + "\\")))
    return false;
  const std::string shown = ProperCase(tested);
  if (may_be_missing) {
    ShowMissingArea(shown);
    run.WarningsSeen = true;
    return true;
  }
  // The line hint when an AREA line is being read, then the drive hint.
  NoteLineError(run, "Invalid Directory '" + shown + "' in " + source + ".");
  ShowDriveHint(run.Hints, shown);
  // False also follows a reported error, so it does not prove that the directory exists. The
  // entry's Missing flag is not set here.
  return false;
}
