// End-to-end runs with area directories that are missing: a BBS on drive C
// run under a frozen clock of Wednesday, January 3, 1990, 21:45 UTC, whose
// area C:\FILES\A holds one new upload; the lists go to C:\LISTS.
#pragma once

#include <string>
#include <vector>

#include "support/end_to_end.h"

class MissingAreaRun : public EndToEndRun {
 protected:
  MissingAreaRun() : EndToEndRun(UtcSeconds(1990, 1, 3, 21, 45, 0)) {}

  void SetUp() override {
    tree.MakeDir("LISTS");
    tree.Write("FILES/A/ONE.ZIP", "12345");
    tree.SetTime("FILES/A/ONE.ZIP", UtcSeconds(1990, 1, 2, 12));  // 1 day old: new
    tree.Write("FILES/A/FILES.BBS", "ONE.ZIP First file\r\n");
  }

  // The verbose report of a run with SKIPMISSING, BOXTYPE 1, a log
  // C:\LISTS\RUN.LOG, the master list C:\LISTS\ALLFILES.LST alone and
  // FLAGNEW 7: its lines from the heading to the empty line that ends it,
  // with a line for each path SKIPMISSING names in `under`.
  static std::vector<std::string> SkipMissingReport(const std::vector<std::string>& under) {
    std::vector<std::string> report = {
        "RunTime Configuration...",
        "",
        "Header File:      C:\\Vellumex.Hdr",
        "Extra Info File:  C:\\Vellumex.Exi",
        "Master List:      C:\\Lists\\Allfiles.Lst",
        "",
        "Vellumex will create header blocks using BoxType 1",
        "Vellumex will keep a LogFile of activity (C:\\Lists\\Run.Log).",
        "Vellumex will NOT create a NewFile list",
        "Vellumex will NOT archive the finished list",
        "Vellumex will include files.bbs comments in master list",
        "Vellumex will include file dates in master list",
        "Vellumex will flag files less than 7 days old",
        "Vellumex will use the '*' character to mark New Files",
        "Vellumex will include missing or offline files in master list",
        "Vellumex will NOT include Orphan files in final lists",
        "Vellumex will report files/bytes totals for each area",
        "Vellumex will list missing area directories as empty",
    };
    for (const std::string& path : under) report.push_back("  under '" + path + "'");
    report.push_back("");
    return report;
  }
};
