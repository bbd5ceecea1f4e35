/*
 * Builds the start-up banner and, in verbose runs, a plain-language account of the settings,
 * writing both to the console line by line. Both functions only read the run's settings, so the
 * report shows them as they stand at the call and belongs after the configuration has been read
 * and checked. Each sentence follows from one or two switches, and the negative ones are turned
 * round before they are worded.
 */
#include "settings/banner.h"

#include "platform/host.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "settings/page_keywords.h"

// The maker's texts of the banner. Their lengths (52, 46 and 20) make the
// second and third banner lines end in the same column.
const char kBannerCredit[] = " - Master and New-Files List Generator for Opus BBSs";
const char kBannerNotice[] = "Copyright (C) 1989, 1990 The Vellumex Project.";
const char kBannerNoticeEnd[] = " All Rights Reserved";

namespace {

// Joined texts can outgrow the text limit when they hold long paths; the cut here covers every
// line of the banner and the report.
void Line(const std::string& text) { host::ConsoleWriteLine(CutToTextLimit(text)); }

// The word carries its own trailing blank, so a sentence reads correctly with it or without it.
const char* Not(bool condition) { return condition ? "" : "NOT "; }

}  // namespace

void ShowBanner(const RunState& run) {
  const RunSettings& s = run.Settings;
  // Signed, so that the subtraction below can go under zero, which Repeated turns into no blanks.
  const long versions = static_cast<long>(s.VersionText.size() + s.VersionSuffix.size());
  Line("");
  Line("Vellumex v" + s.VersionText + s.VersionSuffix + kBannerCredit);
  // The line above has 10 + versions + 52 characters, this one 46 + (versions - 4) + 20, both 62 +
  // versions. With 6 version characters, 2 blanks go in and both end at column 68. Changing a
  // text's length means changing the 4.
  Line(kBannerNotice + Repeated(' ', versions - 4) + kBannerNoticeEnd);
  Line("");
}

void ShowSettingsReport(const RunState& run) {
  const RunSettings& s = run.Settings;
  if (!s.Verbose) return;

  Line("RunTime Configuration...");
  Line("");
  Line("Header File:      " + s.HeaderFile);
  Line("Extra Info File:  " + s.ExtraFile);
  Line("Master List:      " + s.OutFile);
  if (s.HtmlPage) Line("Vellumex will create an HTML list (" + s.HtmlFile + ")");
  if (!s.HtmlTitle.empty()) Line("Vellumex will title the web page '" + s.HtmlTitle + "'");
  for (const PageLink& link : s.HtmlLinks)
    Line("Vellumex will link files under '" + LinkDirectoryText(link.Directory) + "' to '" + link.Url + "'");
  // The archive is shown in the directory of the list it packs, since its name is joined to that
  // list's directory.
  if (s.Archive) Line("Master Archive:   " + ProperCase(SplitPath(s.OutFile).Directory) + s.MasterArchive);
  if (s.NewFile) Line("NewFile List:     " + s.NewFileName);
  if (s.Archive && s.NewFile)
    Line("NewFile Archive:  " + ProperCase(SplitPath(s.NewFileName).Directory) + s.NewArchive);
  Line("");
  Line("Vellumex will create header blocks using BoxType " + s.BoxType);
  if (s.SystemBbs) Line("Vellumex will use Opus System.Bbs files for Path Information");
  if (s.LogActivity)
    Line("Vellumex will keep a LogFile of activity (" + ProperCase(ExpandPath(s.LogFile)) + ").");
  else
    Line("Vellumex will NOT keep a LogFile of activity.");
  if (!s.NewFile) Line("Vellumex will NOT create a NewFile list");
  if (s.Archive) Line("Vellumex will use " + s.Archiver + " for archiving");
  // This line and the next differ only in "lists" and "list": with NEWFILE there are two to leave
  // unarchived.
  if (s.NewFile && !s.Archive) Line("Vellumex will NOT archive the finished lists");
  if (!s.NewFile && !s.Archive) Line("Vellumex will NOT archive the finished list");
  if (s.Archive) Line(std::string("Vellumex will ") + Not(s.Move) + "delete the original after archiving");
  Line(std::string("Vellumex will ") + Not(!s.NoComments) + "include files.bbs comments in master list");
  if (s.MultiLine) Line("Vellumex will keep indented Files.Bbs lines with the file above them");
  Line(std::string("Vellumex will ") + Not(!s.NoDate) + "include file dates in master list");
  if (s.FlagNew) {
    // The converted number is shown, not the text as written; CheckSectionSettings sets it from a
    // FLAGNEW modifier.
    Line("Vellumex will flag files less than " + NumberText(s.FlagNewDays) + " days old");
    Line("Vellumex will use the '" + s.FlagChar + "' character to mark New Files");
  } else {
    Line("Vellumex will NOT flag new files");
  }
  Line(std::string("Vellumex will ") + Not(!s.KillOffline) + "include missing or offline files in master list");
  Line(std::string("Vellumex will ") + Not(s.ShowOrphan) + "include Orphan files in final lists");
  if (s.UseDiz) Line("Vellumex will take missing descriptions from FILE_ID.DIZ");
  Line(std::string("Vellumex will ") + Not(!s.NoTotal) + "report files/bytes totals for each area");
  if (s.SkipMissing) {
    Line("Vellumex will list missing area directories as empty");
    // No paths here means that the line above stands without a restriction.
    for (const std::string& path : s.SkipMissingUnder) Line("  under '" + path + "'");
  }
  if (s.ExitWarnings) Line("Vellumex will end with exit code 3 after a warning");
  Line("");
}
