#include "run/run_driver.h"

#include <gtest/gtest.h>

#include "platform/host.h"
#include "run/run_state.h"
#include "support/temp_tree.h"

namespace {

class AreaLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree_.Root(), true, tree_.Root(), &bad));
    host::SetFixedClock(UtcSeconds(2026, 12, 22, 10, 0, 0));
    host::SetConsoleCapture(&console_);
    tree_.Write("FILES/UTIL/FILES.BBS", "TOOL.ZIP A tool\r\n");
    tree_.Write("FILES/UTIL/TOOL.ZIP", "1234567890");
    ASSERT_TRUE(host::CreateText("C:\\ALL.LST", &run_.Lists.Master));
    run_.Settings.OutFile = "C:\\All.Lst";
    run_.Areas.Entries[0].Path = "C:\\FILES\\UTIL\\";
    run_.Areas.Entries[0].Description = "Utilities";
    run_.Areas.Entries[1].Path = "";
    run_.Areas.AreaCount = 2;
  }
  void TearDown() override {
    host::SetConsoleCapture(nullptr);
    host::SetConsoleTerminal(std::nullopt);
    host::SetFixedClock(std::nullopt);
    std::string bad;
    host::ConfigureDrives("", false, "/", &bad);
  }
  TempTree tree_;
  RunState run_;
  std::string console_;
};

TEST_F(AreaLoopTest, TerminalShowsTheTitleThenWipesItWithTheProgressLine) {
  host::SetConsoleTerminal(true);
  run_.Areas.AreaIndex = 1;
  ListOneArea(run_);
  EXPECT_EQ(console_,
            "PROCESSING: UTILITIES\r\x1b[12C\x1b[K"
            "C:\\Files\\Util\\ ........................ Files=00001 Bytes=000000010\r\n");
  EXPECT_EQ(run_.Area.FilesBbsPath.str(), "C:\\FILES\\UTIL\\Files.Bbs");
  EXPECT_EQ(run_.Area.DirBbsPath.str(), "C:\\FILES\\UTIL\\Dir.Bbs");
  EXPECT_EQ(run_.Area.AreaDirectory.str(), "C:\\Files\\Util\\");
}

TEST_F(AreaLoopTest, RedirectedConsoleCarriesOnlyTheProgressLine) {
  host::SetConsoleTerminal(false);
  run_.Areas.AreaIndex = 1;
  ListOneArea(run_);
  EXPECT_EQ(console_, "PROCESSING: C:\\Files\\Util\\ ........................ Files=00001 Bytes=000000010\r\n");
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
    console_.clear();
    run_.Areas.Entries[0].Path = c.Path;
    run_.Areas.AreaIndex = 1;
    ListOneArea(run_);
    EXPECT_EQ(console_, "PROCESSING: C:\\Files\\Util\\ ........................ Files=00001 Bytes=000000010\r\n")
        << c.Path;
    EXPECT_EQ(run_.Area.FilesBbsPath.str(), c.FilesBbs) << c.Path;
    EXPECT_EQ(run_.Area.DirBbsPath.str(), c.DirBbs) << c.Path;
    EXPECT_EQ(run_.Area.AreaDirectory.str(), "C:\\Files\\Util\\") << c.Path;
  }
}

TEST_F(AreaLoopTest, EmptyPathIsSkippedButItsCountersArePreset) {
  run_.Counts.AreaNewFiles = 5;
  run_.Counts.AreaFiles = 5;
  run_.Areas.AreaIndex = 2;
  ListOneArea(run_);
  EXPECT_EQ(console_, "");
  EXPECT_EQ(run_.Counts.AreaNewFiles, -1);
  EXPECT_EQ(run_.Counts.AreaFiles, 0);
}

TEST_F(AreaLoopTest, NoAreaAtAllIsFatal) {
  run_.Areas.AreaCount = 0;
  EXPECT_THROW(ListAreas(run_), RunStop);
  EXPECT_EQ(console_, "No File Area Directories were specified.\r\n");
}

}  // namespace
