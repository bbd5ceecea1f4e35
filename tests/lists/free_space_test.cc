// The free-space check of the master list's drive, with the platform's
// free-space figure fixed by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "lists/free_space.h"
#include "platform/host.h"
#include "run/run_state.h"
#include "support/temp_tree.h"

namespace {

// C and D share one temporary directory, so with a fixed figure only the drive letter in OutFile
// and the settings decide the outcome.
class FreeSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root() + ";D=" + tree.Root(), true, tree.Root(), &bad));
    host::SetConsoleCapture(&console);
    run.Settings.OutFile = "C:\\Lists\\Allfiles.Lst";
  }
  void TearDown() override {
    host::SetFreeSpaceOverride(std::nullopt);
    // The capture points at a member of this fixture, so it is cleared before the fixture is
    // destroyed.
    host::SetConsoleCapture(nullptr);
  }

  // The exit code of the stop, or -1 when the check returned.
  int Check() {
    try {
      CheckFreeSpace(run);
    } catch (const RunStop& stop) {
      return stop.ExitCode;
    }
    return -1;
  }

  TempTree tree;
  RunState run;
  std::string console;
};

// The limit itself stops the run: 250000 gives exit code 2, 250001 goes on. With NoSpaceCheck even
// 12 goes on, and the figure is still stored as text.
TEST_F(FreeSpaceTest, StopsAtTheThresholdAndGoesOnAboveIt) {
  struct Case {
    std::int64_t Free;
    bool NoSpaceCheck;
    int ExitCode;
    std::string Text;
  };
  const Case cases[] = {
      {250000, false, 2, ""},
      {0, false, 2, ""},
      {250001, false, -1, "250001"},
      {5000000000LL, false, -1, "5000000000"},  // more than 9 digits: whole
      {250000, true, -1, "250000"},
      {12, true, -1, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Free);
    console.clear();
    // A marker that outlives a stop, which shows that the text is written only when the run goes
    // on.
    run.DiskSpaceText = "unset";
    run.Settings.NoSpaceCheck = c.NoSpaceCheck;
    host::SetFreeSpaceOverride(c.Free);
    EXPECT_EQ(Check(), c.ExitCode);
    if (c.ExitCode == 2) {
      EXPECT_EQ(console, "Not Enough Disk Space (Less than 250K Free on Drive C).\n");
      EXPECT_EQ(run.DiskSpaceText, "unset");
    } else {
      EXPECT_EQ(console, "");
      EXPECT_EQ(run.DiskSpaceText, c.Text);
    }
  }
}

TEST_F(FreeSpaceTest, OnlyTheMasterListsDriveIsAsked) {
  host::SetFreeSpaceOverride(300000);
  run.Settings.OutFile = "D:\\Allfiles.Lst";
  run.Settings.NewFileName = "Q:\\Newfiles.Lst";  // no such drive: plays no part
  // Had Q been asked, the run would have stopped with 2, as the next test shows for an unmapped
  // drive.
  EXPECT_EQ(Check(), -1);
  EXPECT_EQ(run.DiskSpaceText, "300000");
}

TEST_F(FreeSpaceTest, ADriveThatIsNotMappedHasNoSpace) {
  host::SetFreeSpaceOverride(10000000);
  run.Settings.OutFile = "Q:\\Lists\\Allfiles.Lst";
  EXPECT_EQ(Check(), 2);
  EXPECT_EQ(console, "Not Enough Disk Space (Less than 250K Free on Drive Q).\n");

  // Turning the check off reveals the figure behind the stop: -1, despite the override. It is
  // unrelated to the -1 that Check returns for "no stop".
  run.Settings.NoSpaceCheck = true;
  EXPECT_EQ(Check(), -1);
  EXPECT_EQ(run.DiskSpaceText, "-1");
}

TEST_F(FreeSpaceTest, APathWithoutADriveLetterHasNoSpace) {
  host::SetFreeSpaceOverride(10000000);
  run.Settings.OutFile = "1:\\Allfiles.Lst";
  EXPECT_EQ(Check(), 2);
  // The message names the first character of the path even when it is not a letter.
  EXPECT_EQ(console, "Not Enough Disk Space (Less than 250K Free on Drive 1).\n");

  run.Settings.NoSpaceCheck = true;
  EXPECT_EQ(Check(), -1);
  EXPECT_EQ(run.DiskSpaceText, "-1");
}

TEST_F(FreeSpaceTest, TheRealFigureOfAMappedDriveIsTaken) {
  // No override is set here, so the figure comes from the host; with the check off, a nearly full
  // disk cannot stop the test.
  run.Settings.NoSpaceCheck = true;
  EXPECT_EQ(Check(), -1);
  EXPECT_GE(std::stoll(run.DiskSpaceText), 0);
}

}  // namespace
