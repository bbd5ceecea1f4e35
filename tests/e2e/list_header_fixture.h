// A small BBS for end-to-end runs of the list documents: three areas on
// drive C, run under a frozen clock of Friday, May 5, 1989, 09:30 UTC.
#pragma once

#include <string>
#include <vector>

#include "support/end_to_end.h"

class ListDocumentRun : public EndToEndRun {
 protected:
  ListDocumentRun() : EndToEndRun(UtcSeconds(1989, 5, 5, 9, 30, 0)) {}

  void SetUp() override {
    tree.MakeDir("LISTS");
    // UTIL: one new file (2 days old) and one old one.
    tree.Write("FILES/UTIL/PKZIP.EXE", std::string(1000, 'p'));
    tree.SetTime("FILES/UTIL/PKZIP.EXE", UtcSeconds(1989, 5, 3, 12, 0, 0));
    tree.Write("FILES/UTIL/OLD.ZIP", std::string(234, 'o'));
    tree.SetTime("FILES/UTIL/OLD.ZIP", UtcSeconds(1989, 1, 10, 8, 0, 0));
    tree.Write("FILES/UTIL/FILES.BBS", "PKZIP.EXE Zip archiver\r\nOLD.ZIP An old file\r\n");
    // GAMES: its title in Dir.Bbs, one file of last year.
    tree.Write("FILES/GAMES/DIR.BBS", "The game room\r\nSecond line\r\n");
    tree.Write("FILES/GAMES/TETRIS.ZIP", "12345");
    tree.SetTime("FILES/GAMES/TETRIS.ZIP", UtcSeconds(1988, 12, 25, 18, 0, 0));
    tree.Write("FILES/GAMES/FILES.BBS", "TETRIS.ZIP Falling blocks\r\n");
    // EMPTY: no Files.Bbs, no Dir.Bbs.
    tree.MakeDir("FILES/EMPTY");
  }

  // A run with another drive table when `drives` is not empty.
  RunResult Run(const std::vector<std::string>& args = {}, const std::string& drives = std::string()) const {
    RunOptions options = Options();
    if (!drives.empty()) options.Env["VELLUMEX_DRIVES"] = drives;
    return RunProgram(args, options);
  }
};
