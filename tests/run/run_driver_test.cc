/*
 * Runs the area loop on a small file tree and checks the console, the paths worked out for an area
 * and its counters. A test picks an area by setting AreaIndex and calls ProcessArea, which leaves
 * its results in run.Area and run.Counts. ProcessEveryArea is called just for the case of no
 * areas.
 */
#include "run/run_driver.h"

#include <gtest/gtest.h>

#include "platform/host.h"
#include "run/run_state.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

namespace {

// Area 1 holds one file of 10 bytes, and area 2 has an empty path. AreaIndex counts from 1 while
// Entries counts from 0, so index 1 means Entries[0].
class AreaLoopTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    SetClock(2026, 12, 22, 10);
    tree.Write("FILES/UTIL/FILES.BBS", "TOOL.ZIP A tool\r\n");
    tree.Write("FILES/UTIL/TOOL.ZIP", "1234567890");
    // The master list must be open before ProcessArea is called, as opening it is not part of that
    // call.
    ASSERT_TRUE(host::CreateText("C:\\ALL.LST", &run.Lists.Master));
    run.Settings.OutFile = "C:\\All.Lst";
    run.Areas.Entries[0].Path = "C:\\FILES\\UTIL\\";
    run.Areas.Entries[0].Description = "Utilities";
    run.Areas.Entries[1].Path = "";
    run.Areas.AreaCount = 2;
  }
};

TEST_F(AreaLoopTest, TerminalShowsTheTitleThenWipesItWithTheProgressLine) {
  host::SetConsoleTerminal(true);
  run.Areas.AreaIndex = 1;
  ProcessArea(run);
  // "PROCESSING: " is 12 characters long. The carriage return goes to the line's start, ESC[12C
  // steps over those 12 columns and ESC[K erases the title, so the path lands right behind the
  // prefix.
  EXPECT_EQ(console,
            "PROCESSING: UTILITIES\r\x1b[12C\x1b[K"
            "C:\\Files\\Util\\ ........................ Files=00001 Bytes=000000010\n");
  EXPECT_EQ(run.Area.FilesBbsPath.str(), "C:\\FILES\\UTIL\\Files.Bbs");
  EXPECT_EQ(run.Area.DirBbsPath.str(), "C:\\FILES\\UTIL\\Dir.Bbs");
  EXPECT_EQ(run.Area.AreaDirectory.str(), "C:\\Files\\Util\\");
}

TEST_F(AreaLoopTest, RedirectedConsoleCarriesOnlyTheProgressLine) {
  host::SetConsoleTerminal(false);
  run.Areas.AreaIndex = 1;
  ProcessArea(run);
  EXPECT_EQ(console, "PROCESSING: C:\\Files\\Util\\ ........................ Files=00001 Bytes=000000010\n");
}

// "/" separates like "\": a path written with a trailing "/" ends in exactly
// one backslash, as one written with a trailing "\" does; of a doubled
// separator only the last one goes before the names are joined.
TEST_F(AreaLoopTest, TrailingSlashOfTheAreaPathCountsAsItsBackslash) {
  struct Case {
    const char* Path;
    const char* FilesBbs;
    const char* DirBbs;
  };
  const Case cases[] = {
      {"/files/util/", "/files/util\\Files.Bbs", "/files/util\\Dir.Bbs"},
      {"/files/util//", "/files/util/\\Files.Bbs", "/files/util/\\Dir.Bbs"},
      {"C:\\FILES\\UTIL\\\\", "C:\\FILES\\UTIL\\\\Files.Bbs", "C:\\FILES\\UTIL\\\\Dir.Bbs"},
  };
  host::SetConsoleTerminal(false);
  for (const Case& c : cases) {
    console.clear();
    run.Areas.Entries[0].Path = c.Path;
    run.Areas.AreaIndex = 1;
    ProcessArea(run);
    EXPECT_EQ(console, "PROCESSING: C:\\Files\\Util\\ ........................ Files=00001 Bytes=000000010\n")
        << c.Path;
    // The joined names keep the path's own spelling, while AreaDirectory is the expanded,
    // proper-cased form: "/files/util//" loses one "/", gains "\" and becomes
    // "/files/util/\Files.Bbs".
    EXPECT_EQ(run.Area.FilesBbsPath.str(), c.FilesBbs) << c.Path;
    EXPECT_EQ(run.Area.DirBbsPath.str(), c.DirBbs) << c.Path;
    EXPECT_EQ(run.Area.AreaDirectory.str(), "C:\\Files\\Util\\") << c.Path;
  }
}

TEST_F(AreaLoopTest, EmptyPathIsSkippedButItsCountersArePreset) {
  // Values that differ from both presets, so leftovers from an earlier area would be noticed.
  run.Counts.AreaNewFiles = 5;
  run.Counts.AreaFiles = 5;
  run.Areas.AreaIndex = 2;
  ProcessArea(run);
  EXPECT_EQ(console, "");
  EXPECT_EQ(run.Counts.AreaNewFiles, -1);
  EXPECT_EQ(run.Counts.AreaFiles, 0);
}

TEST_F(AreaLoopTest, NoAreaAtAllIsFatal) {
  run.Areas.AreaCount = 0;
  EXPECT_THROW(ProcessEveryArea(run), RunStop);
  EXPECT_EQ(console, "No File Area Directories were specified.\n");
}

}  // namespace
