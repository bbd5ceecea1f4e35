// RunSettings: every setting in force for the current schedule. A few fields
// are run-wide (set at start-up and by the command-line pre-scan); all others
// get their schedule defaults from ResetScheduleSettings at every schedule.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "run/text.h"

// The archiver of a schedule that names none, and of ARCHIVE without a
// modifier.
constexpr char kDefaultArchiver[] = "LHARC";

// An HTMLLINK line: the page links the files in Directory and below it to
// Url and the rest of their path.
struct PageLink {
  std::string Directory;  // expanded, ending in a backslash
  std::string Url;        // as written
  std::string Modifier;   // the line's modifier, for the message of an unusable URL
  std::size_t Line = 0;   // the configuration line it stands on, for that message's line hint
};

struct RunSettings {
  // Run-wide.
  PathText ConfigFile = "Vellumex.Cfg";
  Text<12> ScheduleTag = "*";
  PathText ComSpec;  // a host path: kept whole, a cut one could name another program
  Text<4> VersionText = "1.50";  // the program's version, shown and written
  Text<7> VersionSuffix;

  // Per schedule (see ResetScheduleSettings for the defaults).
  bool Archive = false;
  Text<7> Archiver = kDefaultArchiver;
  Text<1> BoxType = "4";
  bool NoComments = false;
  bool MultiLine = false;  // indented Files.Bbs lines belong to the file line above
  bool NoDate = false;
  PathText ExtraFile = "Vellumex.Exi";
  PathText HeaderFile = "Vellumex.Hdr";
  bool FlagNew = false;
  int FlagNewDays = 7;  // 16-bit signed in the file format's terms
  Text<2> FlagNewText;  // FLAGNEW's modifier until it is converted
  Text<1> FlagChar = "*";
  bool KillOffline = false;
  bool ShowOrphan = false;
  bool UseDiz = false;  // descriptions missing from Files.Bbs taken from FILE_ID.DIZ
  bool LogActivity = false;
  PathText LogFile = "Vellumex.Log";
  bool Move = false;
  bool Verbose = false;
  bool NoBigTitle = false;
  bool NoTotal = false;
  bool NoSpaceCheck = false;
  bool NewFile = false;
  PathText NewFileName;
  PathText OutFile;
  bool HtmlPage = false;  // HTMLFILE: the master list as a web page too
  PathText HtmlFile;
  std::string HtmlTitle;               // HTMLTITLE, its case kept; "" for the list's title
  std::vector<PageLink> HtmlLinks;     // HTMLLINK lines, global part first
  bool SystemBbs = false;
  bool ExitWarnings = false;  // EXITWARNINGS: a complete run that warned ends with exit code 3
  // SKIPMISSING in any form: an area whose directory is missing may be
  // listed as empty. Every area with the plain form (or without paths),
  // otherwise those under the paths.
  bool SkipMissing = false;
  bool SkipEveryMissing = false;
  std::vector<std::string> SkipMissingUnder;  // expanded, proper-cased
  PathText SystemBbsPath = "\\";
  bool DebugInfo = false;
  PathText MasterArchive;
  PathText NewArchive;
};

// Gives every per-schedule field its schedule default; run-wide fields and
// FlagNewText are left as they are.
void ResetScheduleSettings(RunSettings& settings);
