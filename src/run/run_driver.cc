#include "run/run_driver.h"

#include <string>
#include <vector>

#include "areas/area_heading.h"
#include "areas/area_table.h"
#include "areas/files_bbs.h"
#include "areas/opus_areas.h"
#include "lists/archive.h"
#include "lists/box_style.h"
#include "lists/free_space.h"
#include "lists/html_page.h"
#include "lists/list_files.h"
#include "lists/list_header.h"
#include "lists/list_outputs.h"
#include "lists/totals_trailer.h"
#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/hints.h"
#include "run/output_locks.h"
#include "run/run_state.h"
#include "run/search_plan.h"
#include "settings/banner.h"
#include "settings/config_file.h"
#include "settings/switches.h"

namespace {

const char kNoAreas[] = "No File Area Directories were specified.";
const char kSameNames[] = "OutFile and NewFile names cannot be the same.";
const char kPageSameAsMaster[] = "HtmlFile and OutFile names cannot be the same.";
const char kPageSameAsNew[] = "HtmlFile and NewFile names cannot be the same.";
const char kEveryAreaMissing[] = "Every File Area Directory is missing: the previous lists stay.";
const char kUnreadInput[] = "The Host could not Read a File the Lists need: the previous lists stay.";

// Expands and proper-cases a list path and derives its archive's name.
void PrepareList(const std::string& archiver, PathText& list_path, PathText& archive_name) {
  list_path = ProperCase(ExpandPath(list_path));
  archive_name = ArchiveName(SplitPath(list_path).Name, archiver);
}

// True when two output paths end in the same file name and extension,
// their directories aside.
bool SameOutputName(const std::string& a, const std::string& b) {
  const PathParts first = SplitPath(a);
  const PathParts second = SplitPath(b);
  return host::SameFileName(first.Name + first.Extension, second.Name + second.Extension);
}

// Expands and proper-cases the page's path; a page of the same name and
// extension as a list would take that list's place.
void PreparePage(RunSettings& settings) {
  settings.HtmlFile = ProperCase(ExpandPath(settings.HtmlFile));
  if (SameOutputName(settings.HtmlFile, settings.OutFile)) FatalError(kPageSameAsMaster, 1);
  if (settings.NewFile && SameOutputName(settings.HtmlFile, settings.NewFileName)) FatalError(kPageSameAsNew, 1);
}

// The missing line of the area being listed: its directory without the
// backslash at its end.
std::string AreaMissingLine(const AreaWork& area) {
  return MissingAreaLine(area.AreaDirectory.str().substr(0, area.AreaDirectory.size() - 1));
}

std::string Figure(std::int64_t value) { return RightAligned(NumberText(value), 3); }

// The DEBUG-INFO lines of an area's counters, and an empty line.
void ShowDebugLines(const ListingCounters& c, long dir_count) {
  host::ConsoleWriteLine("DEBUG-INFO: Directory = " + Figure(dir_count) + "    Files = " + Figure(c.ListedCount) +
                         "    Comments  = " + Figure(c.CommentCount) + "    Incl  = " + Figure(c.CommentsWritten));
  host::ConsoleWriteLine("DEBUG-INFO: OffLine   = " + Figure(c.OfflineCount) + "    Incl  = " +
                         Figure(c.OfflineWritten) + "    Orphans   = " + Figure(dir_count - c.ListedCount) +
                         "    Incl  = " + Figure(c.OrphansWritten));
  host::ConsoleWriteLine("");
}

// The schedule's outputs replaced together, with the message each one's
// failure ends the run with.
struct ScheduleOutput {
  host::TextWriter* File;
  std::string Message;
};

std::vector<ScheduleOutput> ScheduleOutputs(RunState& run) {
  std::vector<ScheduleOutput> outputs;
  outputs.push_back({&ListFile(run.Lists, ListKind::Master), UnableToWriteMessage(run.Settings, ListKind::Master)});
  if (run.Settings.NewFile)
    outputs.push_back({&ListFile(run.Lists, ListKind::NewFiles), UnableToWriteMessage(run.Settings, ListKind::NewFiles)});
  if (run.Lists.Page) outputs.push_back({&run.Lists.Page->File, HtmlListMessage(run.Lists.Page->Path)});
  return outputs;
}

// Ends the run when the host failed to read a file this schedule read (a
// configuration cut short, an area's directory taken for empty): its
// message, the file and the host's reason.
void StopIfAnInputWasUnread() {
  host::FileError unread;
  if (host::TakeUnreadInput(&unread)) FatalFileError(kUnreadInput, unread);
}

// Puts the schedule's finished outputs in place of the previous ones,
// together: only once all of them are on the disk (their syncs, started as
// each was finished, run side by side), and all of them or none. A sync or
// a rename that fails ends the run with that output's message, every
// previous output staying.
void PublishOutputs(RunState& run) {
  // Lists made without a file the host could not read (no descriptor or
  // memory left, a disk error) would show its area as empty: they never
  // replace the previous ones.
  StopIfAnInputWasUnread();
  const std::vector<ScheduleOutput> outputs = ScheduleOutputs(run);
  std::vector<host::TextWriter*> files;
  for (const ScheduleOutput& output : outputs) {
    if (!host::FinishTextWrite(output.File)) FatalFileError(output.Message, output.File->Error);
    files.push_back(output.File);
  }
  // The files replaced are let go of side by side; the room they held is
  // free again before anything is archived.
  std::size_t failed = 0;
  if (!host::PublishTextWrites(files, true, &failed))
    FatalFileError(outputs[failed].Message, outputs[failed].File->Error);
  for (const ScheduleOutput& output : outputs) host::AwaitTextWrite(output.File);
}

// What the host failed to read in a schedule that is over (its archiving
// too) is no part of the next schedule's lists. What it failed to read
// before the first schedule (the count of the schedules) is the first
// schedule's.
void ForgetUnreadInputs() {
  host::FileError earlier;
  host::TakeUnreadInput(&earlier);
}

}  // namespace

int RunVellumex(RunState& run, const std::vector<std::string>& arguments) {
  std::string bad_drives;
  if (!host::InitDrives(&bad_drives)) {
    host::ConsoleWriteLine("Invalid VELLUMEX_DRIVES setting '" + bad_drives + "'.");
    return 1;
  }
  std::string bad_clock;
  if (!host::CheckClockSetting(&bad_clock)) {
    host::ConsoleWriteLine("Invalid SOURCE_DATE_EPOCH setting '" + bad_clock + "'.");
    return 1;
  }
  const LongOption long_option = FindLongOption(arguments);
  if (long_option == LongOption::Version) {
    host::ConsoleWriteLine("Vellumex " + run.Settings.VersionText);
    return 0;
  }

  NoteProgramStart(run);
  run.Arguments = arguments;
  run.Settings.ComSpec = host::GetEnvironment("ComSpec");

  ShowBanner(run);
  if (long_option == LongOption::Help) ShowHelp();
  PreScanSwitches(run);
  run.Settings.ConfigFile = ProperCase(ExpandPath(run.Settings.ConfigFile));
  CountSchedules(run);
  if (run.ScheduleCount == 0) {
    run.ScheduleCount = 1;
    run.NoScheduleSections = true;
  }

  for (run.ScheduleNumber = 1;; ++run.ScheduleNumber) {
    RunSchedule(run);
    if (run.Settings.ScheduleTag != "*" || run.ScheduleNumber >= run.ScheduleCount) break;
  }

  LogRunEnd(run);
  // A complete run that warned, when EXITWARNINGS asks callers to know.
  return run.Settings.ExitWarnings && run.WarningsSeen ? 3 : 0;
}

void RunSchedule(RunState& run) {
  RunSettings& settings = run.Settings;

  // The schedule's defaults, totals and title centring.
  ResetScheduleSettings(settings);
  run.Counts = Totals();
  run.Titles = TitleCentring();

  // The configuration (which fills the area table), then the switches
  // over it.
  if (!run.NoScheduleSections) ReadGlobalPart(run);
  ReadScheduleSection(run);
  ParseSwitches(run);

  // The text files copied into the lists, and the box characters.
  settings.HeaderFile = ProperCase(ExpandPath(settings.HeaderFile));
  settings.ExtraFile = ProperCase(ExpandPath(settings.ExtraFile));
  ChooseBoxStyle(settings.BoxType, run.Box);

  // Something to list: AREA statements or the Opus area files.
  if (run.Areas.AreaCount == 0 && !settings.SystemBbs) {
    StopIfAnInputWasUnread();
    FatalError(kNoAreas, 1);
  }
  if (settings.SystemBbs) CheckSystemBbs(run);

  // The list names and their archives.
  PrepareList(settings.Archiver, settings.OutFile, settings.MasterArchive);
  if (settings.NewFile) {
    PrepareList(settings.Archiver, settings.NewFileName, settings.NewArchive);
    if (SameOutputName(settings.OutFile, settings.NewFileName)) FatalError(kSameNames, 1);
  }
  if (settings.HtmlPage) PreparePage(settings);

  // Room on the disk, the Opus areas, and no run with errors seen so far.
  CheckFreeSpace(run);
  if (settings.SystemBbs) ReadOpusAreas(run);
  if (run.ErrorsSeen) throw RunStop{1};

  // Lists of nothing but missing areas would replace good ones: the
  // previous outputs stay and the next schedule runs.
  if (EveryAreaMissing(run.Areas)) {
    ShowAndLog(run, 1, kEveryAreaMissing);
    run.WarningsSeen = true;
    ForgetUnreadInputs();
    return;
  }

  // No other run may write beside this schedule's outputs; the lists
  // and the page are begun as hidden files that replace the previous ones
  // when finished.
  LockScheduleOutputs(run);
  CreateLists(run);
  if (settings.HtmlPage) RefuseTheActivityLog(run, settings.HtmlFile, HtmlListMessage(settings.HtmlFile));
  run.Lists.Page = settings.HtmlPage ? CreateHtmlPage(settings.HtmlFile) : nullptr;

  // The log's BEGIN line and the settings report.
  OpenActivityLog(run);
  LogRunBegin(run);
  ShowAndLog(run, 1, "");
  ShowSettingsReport(run);

  // The previous outputs stay until their successors are complete;
  // only what a killed run left of the archives is cleared.
  if (settings.Archive) ClearArchiveLeftovers(settings);

  // The directory search learns the areas to read ahead and the outputs.
  PlanAreaSearches(run);

  // The lists from their headers to their trailers, then the archives.
  WriteListHeaders(run);
  if (run.Lists.Page) WritePageHead(*run.Lists.Page, settings, run.Titles.MasterTitle);
  ProcessEveryArea(run);
  ShowAndLog(run, 1, "");
  WriteListTrailer(run, ListKind::Master);
  if (settings.NewFile) WriteListTrailer(run, ListKind::NewFiles);
  if (run.Lists.Page)
    WritePageTrailer(*run.Lists.Page, run.Counts.TotalFiles, run.Counts.TotalBytes, settings.VersionText);
  PublishOutputs(run);
  if (settings.Archive) ArchiveLists(run);
  ForgetUnreadInputs();
}

void ProcessEveryArea(RunState& run) {
  run.Areas.AreaIndex = 0;
  do {
    if (run.Areas.AreaCount == 0) FatalError(kNoAreas, 1);
    ++run.Areas.AreaIndex;
    ProcessArea(run);
  } while (run.Areas.AreaIndex < run.Areas.AreaCount);
}

void ProcessArea(RunState& run) {
  Totals& counts = run.Counts;
  AreaWork& area = run.Area;

  counts.AreaNewFiles = -1;
  counts.AreaNewBytes = 0;
  counts.AreaFiles = 0;
  counts.AreaBytes = 0;

  const AreaEntry& entry = run.Areas.Entries[run.Areas.AreaIndex - 1];
  area.AreaDirectory = entry.Path;
  area.OffLine = entry.Missing;
  area.WentOffLine = false;
  if (!IsListedArea(area.AreaDirectory)) return;
  if (!area.OffLine) area.OffLine = AreaGoneSinceChecked(run, ExpandPath(entry.Path));
  area.AreaDirectory = AreaDirectoryAsWritten(area.AreaDirectory);

  // Built before the expansion: a relative area path gives relative paths.
  area.FilesBbsPath = FilesBbsPathOf(area.AreaDirectory);
  area.DirBbsPath = area.AreaDirectory + "\\Dir.Bbs";

  area.AreaDirectory = ProperCase(AreaSearchDirectory(area.AreaDirectory));
  const long length = static_cast<long>(area.AreaDirectory.size());
  area.ProgressDots = Repeated('.', 38 - length);

  // The console showed this line while the configuration was read.
  if (area.OffLine)
    LogOnly(run, AreaMissingLine(area));
  ShowAndLog(run, 0, "PROCESSING: ");
  WriteAreaHeading(run);
  ListFilesBbs(run);
  ListAreaEnd(run);

  host::ConsoleGoToColumn(13);
  host::ConsoleClearToEndOfLine();
  if (area.AreaDirectory.empty() || area.AreaDirectory.back() != '\\') area.AreaDirectory = area.AreaDirectory + "\\";
  ShowAndLog(run, 1,
             area.AreaDirectory + " " + area.ProgressDots + " " + ProgressFigures(counts.AreaFiles, counts.AreaBytes));
  // Found gone only once its line had begun: its missing line comes after.
  if (area.WentOffLine)
    ShowAndLog(run, 1, AreaMissingLine(area));
  if (run.Settings.UseDiz) ShowMissingDescriptionReaders();

  if (run.Settings.DebugInfo) ShowDebugLines(run.Listing, run.Files.DirCount);
}
