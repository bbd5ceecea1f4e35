#include "settings/config_file.h"

#include "areas/area_table.h"
#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/hints.h"
#include "run/run_state.h"
#include "settings/config_line.h"
#include "settings/line_hints.h"
#include "settings/page_keywords.h"
#include "settings/skip_missing.h"

namespace {

// Lets area directories be missing: every one, or those under its path.
const char kSkipMissing[] = "SKIPMISSING";

// A complete run that warned ends with exit code 3; its modifier is ignored.
const char kExitWarnings[] = "EXITWARNINGS";

const char* const kArchiverNames[] = {"ARC", "ARCA", "DWC", "LHARC", "PAK", "PKARC", "PKPAK", "ZIP", "ZOO"};

// The message, why the host refused the file, and where its drive points
// (which says it too when the drive is not mapped).
[[noreturn]] void CannotOpen(RunState& run, const host::FileError& error) {
  host::ConsoleWriteLine(CutToTextLimit("Unable to Open Configuration File '" + run.Settings.ConfigFile + "'."));
  ShowFileReason(error, false);
  const std::string hint = TakeDriveHint(run.Hints, run.Settings.ConfigFile);
  if (!hint.empty()) host::ConsoleWriteLine(hint);
  throw RunStop{1};
}

[[noreturn]] void ScheduleNotFound(const RunState& run) {
  FatalError("Unable to Locate Schedule '" + ProperCase(run.Settings.ScheduleTag) + "' in Configuration File.", 1);
}

void OpenConfigFile(RunState& run, host::TextReader* reader) {
  if (!host::OpenTextRead(run.Settings.ConfigFile, reader)) CannotOpen(run, reader->Error);
}

// Applies a keyword that the global part and a section both accept (LOGFILE
// and SCHED aside). False when the keyword is not one of them.
bool ApplySharedKeyword(RunSettings& settings, const std::string& keyword, const std::string& modifier) {
  if (keyword == "ARCHIVE") {
    settings.Archive = true;
    settings.Archiver = modifier.empty() ? kDefaultArchiver : modifier;
  } else if (keyword == "BOXTYPE") {
    settings.BoxType = modifier;
  } else if (keyword == "EXTRA") {
    settings.ExtraFile = modifier;
  } else if (keyword == "FLAGCHAR") {
    settings.FlagChar = modifier;
  } else if (keyword == "FLAGNEW") {
    settings.FlagNew = true;
    settings.FlagNewText = modifier;
  } else if (keyword == "HEADER") {
    settings.HeaderFile = modifier;
  } else if (keyword == "KILLOFFLINE") {
    settings.KillOffline = true;
  } else if (keyword == "MOVE") {
    settings.Move = true;
  } else if (keyword == "MULTILINE") {
    settings.MultiLine = true;
  } else if (keyword == "NOBIGTITLE") {
    settings.NoBigTitle = true;
  } else if (keyword == "NOCOMMENTS") {
    settings.NoComments = true;
  } else if (keyword == "NODATE") {
    settings.NoDate = true;
  } else if (keyword == "NOSPACECHECK") {
    settings.NoSpaceCheck = true;
  } else if (keyword == "NOTOTAL") {
    settings.NoTotal = true;
  } else if (keyword == "SHOWORPHAN") {
    settings.ShowOrphan = true;
  } else if (keyword == "USEDIZ") {
    settings.UseDiz = true;
  } else if (keyword == "VERBOSE") {
    settings.Verbose = true;
  } else {
    return false;
  }
  return true;
}

// The keywords that only a schedule section accepts (AREA aside).
bool ApplySectionOnlyKeyword(RunSettings& settings, const std::string& keyword, const std::string& modifier) {
  if (keyword == "NEWFILE") {
    settings.NewFile = true;
    settings.NewFileName = modifier;
  } else if (keyword == "OUTFILE") {
    settings.OutFile = modifier;
  } else if (keyword == "HTMLFILE") {
    settings.HtmlPage = true;
    settings.HtmlFile = modifier;
  } else if (keyword == "SYSTEMBBS") {
    settings.SystemBbs = true;
    settings.SystemBbsPath = modifier;
  } else {
    return false;
  }
  return true;
}

void ApplyLogFile(RunSettings& settings, const std::string& modifier) {
  settings.LogActivity = true;
  settings.LogFile = modifier;
}

// An AREA statement: the directory up to the first blank or TAB, then the
// description. The entry is stored before its directory is tested and stays
// when the test fails.
void ApplyAreaStatement(RunState& run, const std::string& modifier) {
  std::string directory;
  std::string description;
  SplitAtBlank(modifier, &directory, &description);
  const bool stored = AppendArea(run.Areas, directory, description);
  if (!stored && !run.Areas.OverflowReported) {
    NoteLineError(run, "Too Many AREA Statements (the Limit is " + NumberText(kAreaTableSize) + ").");
    run.Areas.OverflowReported = true;
  }
  const bool missing = CheckAreaDirectory(run, ExpandPath(directory), "AREA Statement");
  if (stored) run.Areas.Entries[run.Areas.AreaCount - 1].Missing = missing;
}

// Turbo-style number conversion: leading blanks, an optional sign, decimal
// digits or hexadecimal digits after "$"; any other character fails.
bool ConvertWholeNumber(const std::string& text, int* value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return false;
  long number = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return false;
    number = number * base + digit;
    if (number > 32767) return false;  // cannot happen with a two-character text
  }
  *value = static_cast<int>(negative ? -number : number);
  return true;
}

bool IsAcceptedArchiver(const std::string& name) {
  for (const char* accepted : kArchiverNames)
    if (name == accepted) return true;
  return false;
}

// "  ARCHIVE takes ARC, ARCA, ... ZIP or ZOO.": the accepted names, after
// the message about one that is not.
void ShowArchiverNames() {
  const std::size_t count = sizeof kArchiverNames / sizeof kArchiverNames[0];
  std::string names;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) names += i + 1 == count ? " or " : ", ";
    names += kArchiverNames[i];
  }
  host::ConsoleWriteLine("  ARCHIVE takes " + names + ".");
}

// After the FLAGNEW check, when its value was cut to two characters that
// still make a number: what was written and what was read.
void ShowFlagNewCut(const RunState& run) {
  const std::string written = WithoutTrailingBlanksOrTabs(run.ConfigLines.FlagNewWritten);
  if (written.size() <= run.Settings.FlagNewText.size()) return;
  host::ConsoleWriteLine(CutToTextLimit("  FLAGNEW takes at most two digits: '" + written + "' was read as " +
                                        std::string(run.Settings.FlagNewText) + "."));
}

// Notes where a keyword that was applied stands, for the hints of the
// checks after the section.
void KeywordApplied(RunState& run, const std::string& keyword, const std::string& modifier) {
  run.ConfigLines.LastLineOf[keyword] = run.ConfigLines.Line;
  if (keyword == "FLAGNEW") run.ConfigLines.FlagNewWritten = modifier;
}

// The same for a keyword of the web page; an HTMLLINK line keeps its own
// line, for the message about its URL.
void PageKeywordApplied(RunState& run, const std::string& keyword, const std::string& modifier) {
  KeywordApplied(run, keyword, modifier);
  if (keyword == "HTMLLINK") run.Settings.HtmlLinks.back().Line = run.ConfigLines.Line;
}

// The start of a schedule's reading: an empty area table, no keyword seen.
void StartScheduleReading(RunState& run) {
  ClearAreaTable(run.Areas);
  const std::string shown = run.ConfigLines.FileShown;  // for the whole run
  run.ConfigLines = ConfigReading();
  run.ConfigLines.FileShown = shown;
}

// The checks after every section, in their order; each failing one is
// reported and the next still runs.
void CheckSectionSettings(RunState& run) {
  RunSettings& s = run.Settings;
  if (s.LogFile.empty())
    NoteKeywordError(run, "You MUST Provide a FileName following the LOGFILE keyword.", "LOGFILE");
  if (s.ExtraFile.empty())
    NoteKeywordError(run, "You MUST Provide an Input FileName following the EXTRA keyword.", "EXTRA");
  if (s.HeaderFile.empty())
    NoteKeywordError(run, "You MUST Provide an Input FileName following the HEADER keyword.", "HEADER");
  if (!IsAcceptedArchiver(s.Archiver)) {
    NoteKeywordError(run, "The ARCHIVE keyword modifier '" + s.Archiver + "' is invalid.", "ARCHIVE");
    ShowArchiverNames();
  }
  if (s.NewFile && !s.FlagNew)
    NoteKeywordError(run, "The NEWFILE keyword was selected without the the FLAGNEW keyword.", "NEWFILE");
  if (s.NewFile && s.NewFileName.empty())
    NoteKeywordError(run, "You MUST Provide an Output FileName following the NEWFILE keyword.", "NEWFILE");
  if (s.FlagNew && !s.FlagNewText.empty()) {
    int days = 0;
    if (ConvertWholeNumber(s.FlagNewText, &days)) {
      s.FlagNewDays = days;
      ShowFlagNewCut(run);
    } else {
      s.FlagNewDays = 0;
      NoteKeywordError(run, "The FLAGNEW keyword was modified, but not with a valid interger.", "FLAGNEW");
    }
  }
  const std::string& box = s.BoxType;
  if (!(box.size() == 1 && box[0] >= '0' && box[0] <= '4'))
    NoteKeywordError(run, "The BOXTYPE keyword modifier '" + box + "' is out of range.", "BOXTYPE");
  if (s.FlagChar.empty())
    NoteKeywordError(run, "The FLAGCHAR keyword MUST be modified with a vaild ASCII character.", "FLAGCHAR");
  if (s.SystemBbsPath.empty())
    NoteKeywordError(run, "The SYSTEMBBS keyword MUST be modified with a Drive\\Directory\\Path.", "SYSTEMBBS");
  if (s.HtmlPage && s.HtmlFile.empty())
    NoteKeywordError(run, "You MUST Provide an Output FileName following the HTMLFILE keyword.", "HTMLFILE");
  for (const PageLink& link : s.HtmlLinks) {
    if (IsUsableLinkUrl(link.Url)) continue;
    NoteError(run, BadHtmlLinkMessage(link.Modifier));
    ShowLineHint(HintFileName(run), link.Line);
  }
}

// Applies the SKIPMISSING lines of the file's first part, up to its first
// SCHED line: the global part, or the whole of a file without schedule
// lines. They count for every area, the AREA lines above them included. A
// modifier that is no path is reported where its line stands.
void TakeSkipMissingLines(RunState& run) {
  host::TextReader reader;
  OpenConfigFile(run, &reader);
  std::string line;
  while (!host::TextAtEnd(&reader)) {
    host::ReadTextLine(&reader, kConfigLineLength, &line);
    if (IsIgnoredLine(line)) continue;
    const ConfigLine parts = SplitConfigLine(line);
    if (parts.Keyword == "SCHED") return;
    if (parts.Keyword == kSkipMissing) ApplySkipMissing(run.Settings, UpperText(parts.Modifier));
  }
}

// A SKIPMISSING line where the readers reach it: taken already, reported
// when its modifier is no path.
void CheckSkipMissingLine(RunState& run, const std::string& modifier) {
  if (!IsSkipMissingModifier(modifier)) NoteLineError(run, BadSkipMissingMessage(modifier));
}

// Positions the reader behind the line that opens the schedule's section.
// In a file without schedule lines the section starts at the first line.
void FindSection(RunState& run, host::TextReader* reader) {
  const RunSettings& s = run.Settings;
  std::string line;
  if (s.ScheduleTag != "*") {
    const std::string wanted = "SCHED " + UpperText(s.ScheduleTag);
    for (;;) {
      if (host::TextAtEnd(reader)) ScheduleNotFound(run);
      host::ReadTextLine(reader, kConfigLineLength, &line);
      if (PartOf(UpperText(line), 1, static_cast<long>(wanted.size())) == wanted) return;
    }
  }
  if (run.NoScheduleSections) return;

  // The ScheduleNumber-th schedule line, starting over at the end of the
  // file. A pass from the top that finds none means the file has none (it
  // changed since it was counted): the section is then the whole file.
  bool found_in_pass = false;
  for (int found = 0; found < run.ScheduleNumber;) {
    if (host::TextAtEnd(reader)) {
      host::CloseTextRead(reader);
      OpenConfigFile(run, reader);
      if (!found_in_pass) return;
      found_in_pass = false;
      continue;
    }
    host::ReadTextLine(reader, kConfigLineLength, &line);
    if (IsScheduleLine(line)) {
      ++found;
      found_in_pass = true;
    }
  }
}

}  // namespace

void CountSchedules(RunState& run) {
  host::TextReader reader;
  OpenConfigFile(run, &reader);
  host::ConsoleWriteLine(CutToTextLimit("Reading Configuration File '" + run.Settings.ConfigFile + "'..."));
  run.ConfigLines.FileShown = run.Settings.ConfigFile;

  const std::string tag = UpperText(run.Settings.ScheduleTag);
  const bool tag_named = tag != "*";
  bool tag_found = false;
  run.ScheduleCount = 0;
  std::string line;
  while (!host::TextAtEnd(&reader)) {
    host::ReadTextLine(&reader, kCountLineLength, &line);
    line = UpperText(line);
    const bool schedule_line = IsScheduleLine(line);
    // Blanks and TABs that an editor left after a tag are no part of it.
    const std::string tag_text = schedule_line ? WithoutTrailingBlanksOrTabs(line) : line;
    if (tag_named && PartOf(tag_text, 7, 12) == tag) tag_found = true;
    if (schedule_line) ++run.ScheduleCount;
  }
  host::CloseTextRead(&reader);

  if (tag_named && !tag_found) ScheduleNotFound(run);
}

void ReadGlobalPart(RunState& run) {
  RunSettings& s = run.Settings;
  // The schedule's area table starts with the global part's AREA lines,
  // which its SKIPMISSING lines cover wherever they stand.
  StartScheduleReading(run);
  TakeSkipMissingLines(run);
  host::TextReader reader;
  OpenConfigFile(run, &reader);

  std::string line;
  while (!host::TextAtEnd(&reader)) {
    host::ReadTextLine(&reader, kConfigLineLength, &line);
    run.ConfigLines.Line = reader.LinesRead;
    if (IsIgnoredLine(line)) continue;
    const ConfigLine parts = SplitConfigLine(line);
    const std::string& keyword = parts.Keyword;
    const std::string modifier = UpperText(parts.Modifier);
    if (keyword == "SCHED") break;
    if (ApplyPageKeyword(s, keyword, parts.Modifier)) {
      PageKeywordApplied(run, keyword, modifier);
      continue;
    }
    if (keyword == "AREA") {
      ApplyAreaStatement(run, parts.Modifier);
    } else if (keyword == "LOGFILE") {
      ApplyLogFile(s, modifier);
      KeywordApplied(run, keyword, modifier);
    } else if (keyword == kExitWarnings) {
      s.ExitWarnings = true;
    } else if (keyword == kSkipMissing) {
      CheckSkipMissingLine(run, modifier);
    } else if (ApplySharedKeyword(s, keyword, modifier)) {
      KeywordApplied(run, keyword, modifier);
    } else {
      NoteLineError(run, "'" + keyword + "' is an invalid GLOBAL Configuration File keyword.");
    }
  }
  host::CloseTextRead(&reader);
  run.ConfigLines.Line = 0;
  s.SystemBbsPath = ExpandPath(s.SystemBbsPath);
}

void ReadScheduleSection(RunState& run) {
  RunSettings& s = run.Settings;
  host::TextReader reader;
  OpenConfigFile(run, &reader);
  host::ConsoleWriteLine("");

  FindSection(run, &reader);
  if (run.NoScheduleSections) {
    // Without a global part the schedule's reading starts here.
    StartScheduleReading(run);
    TakeSkipMissingLines(run);
  }

  std::string line;
  while (!host::TextAtEnd(&reader)) {
    host::ReadTextLine(&reader, kConfigLineLength, &line);
    run.ConfigLines.Line = reader.LinesRead;
    if (IsIgnoredLine(line)) continue;
    const ConfigLine parts = SplitConfigLine(line);
    const std::string& keyword = parts.Keyword;
    if (keyword == "SCHED") break;
    if (keyword == "AREA") {
      ApplyAreaStatement(run, parts.Modifier);
      continue;
    }
    const std::string modifier = UpperText(parts.Modifier);
    if (ApplyPageKeyword(s, keyword, parts.Modifier)) {
      PageKeywordApplied(run, keyword, modifier);
      continue;
    }
    if (keyword == "LOGFILE" || keyword == kSkipMissing || keyword == kExitWarnings) {
      if (!run.NoScheduleSections) {
        NoteLineError(run, "'" + keyword + "' must be a GLOBAL Configuration File keyword.");
      } else if (keyword == "LOGFILE") {
        ApplyLogFile(s, modifier);
        KeywordApplied(run, keyword, modifier);
      } else if (keyword == kExitWarnings) {
        s.ExitWarnings = true;
      } else {
        CheckSkipMissingLine(run, modifier);
      }
    } else if (ApplySharedKeyword(s, keyword, modifier) || ApplySectionOnlyKeyword(s, keyword, modifier)) {
      KeywordApplied(run, keyword, modifier);
    } else {
      NoteLineError(run, "'" + keyword + "' is an invalid Configuration File keyword.");
    }
  }
  host::CloseTextRead(&reader);
  run.ConfigLines.Line = 0;

  CheckSectionSettings(run);
  s.SystemBbsPath = ExpandPath(s.SystemBbsPath);
}
