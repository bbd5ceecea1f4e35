// A small BBS for end-to-end runs of the list documents: three areas on
// drive C, run under a frozen clock of Friday, May 5, 1989, 09:30 UTC.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_tree.h"

class ListDocumentRun : public ::testing::Test {
 protected:
  static std::int64_t Now() { return UtcSeconds(1989, 5, 5, 9, 30, 0); }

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

  RunResult Run(const std::vector<std::string>& args = {},
                const std::string& drives = std::string()) {
    RunOptions options;
    options.WorkingDirectory = tree.Root();
    options.Env["VELLUMEX_DRIVES"] = drives.empty() ? "C=" + tree.Root() : drives;
    options.Env["SOURCE_DATE_EPOCH"] = std::to_string(Now());
    options.Unset.push_back("COMSPEC");
    return RunProgram(args, options);
  }

  TempTree tree;
};

// The 79-character borders and the empty box line of BOXTYPE 1.
inline const std::string kSingleTop = "\xDA" + std::string(77, '\xC4') + "\xBF";
inline const std::string kSingleBottom = "\xC0" + std::string(77, '\xC4') + "\xD9";
inline const std::string kSingleEmpty = "\xB3" + std::string(77, ' ') + "\xB3";
inline const std::string kSingleTrailer =
    "\xB3 Compiled using Vellumex v1.50 - Freeware for the Sysops of Opus and FidoNet \xB3";
