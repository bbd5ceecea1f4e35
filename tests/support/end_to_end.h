// The support of end-to-end tests: a fresh tree as drive C that the real
// program runs in under a frozen clock, the console's fixed texts, the box
// lines of the lists, the CR LF line helpers of the lists and the log, and
// the LF line helpers of the console.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_tree.h"

// The banner the program shows before anything else.
inline const std::string kBanner =
    "\n"
    "Vellumex v1.50 - Master and New-Files List Generator for Opus BBSs\n"
    "Copyright (C) 1989, 1990 The Vellumex Project. All Rights Reserved\n"
    "\n";

// The first line after the banner when the configuration file is C:\Vellumex.Cfg.
inline const std::string kReading = "Reading Configuration File 'C:\\Vellumex.Cfg'...";

// A run stopped by SIGTERM, SIGINT or SIGHUP ends with this code once it
// has cleared its temporary outputs.
constexpr int kStoppedRunExitCode = 1;

// A 79-character line of a list box: `left`, 77 times `fill`, `right`.
inline std::string BoxLine(char left, char fill, char right) { return left + std::string(77, fill) + right; }

// The borders, the empty line and the trailer line of BOXTYPE 1, the
// single-line boxes.
inline const std::string kSingleTop = BoxLine('\xDA', '\xC4', '\xBF');
inline const std::string kSingleBottom = BoxLine('\xC0', '\xC4', '\xD9');
inline const std::string kSingleEmpty = BoxLine('\xB3', ' ', '\xB3');
inline const std::string kSingleTrailer =
    "\xB3 Compiled using Vellumex v1.50 - Freeware for the Sysops of Opus and FidoNet \xB3";

// The lines of a CR LF text without their line ends; what follows the last
// CR LF is a line of its own when it is not empty.
std::vector<std::string> SplitCrLfLines(const std::string& text);

// The blocks of lines one after the other, each line followed by CR LF.
std::string CrLfBlocks(const std::vector<std::vector<std::string>>& blocks);

// The lines of console text without their LF line ends; what follows the
// last LF is a line of its own when it is not empty.
std::vector<std::string> SplitLfLines(const std::string& text);

// The text with the free space of each BEGIN line, which is the host's,
// shown as N ("DiskSpace: Nb").
std::string WithoutDiskSpace(const std::string& text);

// The base of end-to-end tests: a fresh temporary tree that is drive C, and
// the real program started in its root with the clock frozen at `now`.
class EndToEndRun : public ::testing::Test {
 protected:
  explicit EndToEndRun(std::int64_t clock) : now(clock) {}

  // The options of a run: the tree's root as working directory, drive C
  // mapped to it, SOURCE_DATE_EPOCH at `now`; the rest of the environment
  // is clean (no COMSPEC) but for what a test adds.
  RunOptions Options() const {
    RunOptions options;
    options.WorkingDirectory = tree.Root();
    options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Root();
    options.Env["SOURCE_DATE_EPOCH"] = std::to_string(now);
    return options;
  }

  RunResult Run(const std::vector<std::string>& args = {}) const { return RunProgram(args, Options()); }

  // A file of `size` bytes at `path` in the tree, last written at `time`.
  void AddFile(const std::string& path, std::size_t size, std::int64_t time) const {
    tree.Write(path, std::string(size, 'x'));
    tree.SetTime(path, time);
  }

  // True once the file of the tree exists, waiting up to 10 seconds for a
  // process of the test to make it.
  bool AppearsSoon(const std::string& relative) const;
  // The same once the file holds something.
  bool FillsSoon(const std::string& relative) const;

  std::int64_t now;
  TempTree tree;
};
