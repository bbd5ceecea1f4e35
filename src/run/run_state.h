// RunState: the one record of a run. The driver owns it and passes it by
// reference to every routine; a test builds one, runs a routine on it and
// looks at the result.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "areas/area_table.h"
#include "areas/file_table.h"
#include "lists/box_style.h"
#include "lists/list_outputs.h"
#include "platform/host.h"
#include "run/clock_texts.h"
#include "run/hints.h"
#include "run/text.h"
#include "settings/line_hints.h"
#include "settings/run_settings.h"

enum class LogState { NotOpened, Open, Unavailable };

// The log is written by the run and, when a signal stops it, by the thread
// that takes the signals: State and File change only under Writers, which
// every writer of the log holds for its whole line, console part included.
struct ActivityLog {
  std::mutex Writers;
  LogState State = LogState::NotOpened;
  host::TextWriter File;
  PathText Path;  // the expanded name it was opened under
  bool BeginWritten = false;
  std::int64_t RunStartSeconds = 0;  // the program's clock (seconds since 1970) as the run began
};

// The working texts of the area being listed.
struct AreaWork {
  PathText AreaDirectory;  // expanded, proper-cased, ending in a backslash
  PathText FilesBbsPath;
  PathText DirBbsPath;
  Text<60> ProgressDots;
  Text<65> AreaTitle;
  bool OffLine = false;  // its directory is missing and SKIPMISSING lists it so
  bool WentOffLine = false;  // it went while it was read: its line follows its progress line
};

// Area and schedule totals. Counts and byte totals are 64-bit.
struct Totals {
  std::int64_t AreaFiles = 0;
  std::int64_t AreaBytes = 0;
  std::int64_t AreaNewFiles = -1;  // -1 until the area's Files.Bbs was opened
  std::int64_t AreaNewBytes = 0;
  std::int64_t TotalFiles = 0;
  std::int64_t TotalBytes = 0;
  std::int64_t TotalNewFiles = 0;
  std::int64_t TotalNewBytes = 0;
};

// An archive the run began, and the list it packs.
struct ArchiveNamed {
  std::string Archive;
  std::string List;
};

struct RunState {
  // Declared first, so the locks are given up after the lists and the log
  // are closed or given up.
  host::DirectoryLocks Locks;
  RunSettings Settings;
  ClockTexts Clock;
  ActivityLog Log;
  bool ErrorsSeen = false;
  // Set by every warning that EXITWARNINGS turns into exit code 3: an
  // archive not made, an interpreter that could not run, a log that could
  // not be opened, a missing area listed as empty, a schedule skipped
  // because every area is missing.
  bool WarningsSeen = false;
  HintsShown Hints;
  // Every archive this run has begun, in every schedule, with the list it
  // packs: one file holds the archive of one list per run.
  std::vector<ArchiveNamed> ArchivesNamed;
  ConfigReading ConfigLines;  // where the configuration readers stand

  std::vector<std::string> Arguments;  // the words of the command line
  int ScheduleCount = 0;
  bool NoScheduleSections = false;
  int ScheduleNumber = 0;

  AreaTable Areas;
  FileTable Files;
  ListingCounters Listing;
  AreaWork Area;
  Totals Counts;

  BoxStyle Box;
  TitleCentring Titles;
  ListOutputs Lists;  // every line of an area goes to them through the fan-out
  std::string DiskSpaceText;
};

// Thrown to end the run with an exit code (FatalError, the usage screen,
// the stop on remembered errors); the entry point catches it and exits.
struct RunStop {
  int ExitCode;
};
