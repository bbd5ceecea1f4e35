// The area table: appending up to its size, clearing it, and the test of
// an area's directory.
#include "areas/area_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/host_test.h"

namespace {

using AreaTableTest = HostTest;

// Appending starts at entry 0, so the three hundredth area, C:\A300, lands in Entries[299]. The
// refused append must leave both the count and that last entry as they were.
TEST_F(AreaTableTest, AppendStopsAtThreeHundredEntriesAndClearingKeepsTheEntries) {
  for (int i = 1; i <= kAreaTableSize; ++i) ASSERT_TRUE(AppendArea(run.Areas, "C:\\A" + std::to_string(i), "d"));
  EXPECT_FALSE(AppendArea(run.Areas, "C:\\TOO.MANY", "x"));
  EXPECT_EQ(run.Areas.AreaCount, 300);
  EXPECT_EQ(run.Areas.AreaIndex, 0);
  EXPECT_EQ(run.Areas.Entries[299].Path, "C:\\A300");

  // Both fields get values that clearing must undo. Left at their starting values, the checks
  // after ClearAreaTable would pass even if it only reset AreaCount.
  run.Areas.AreaIndex = 7;
  run.Areas.OverflowReported = true;
  ClearAreaTable(run.Areas);
  EXPECT_EQ(run.Areas.AreaCount, 0);
  EXPECT_EQ(run.Areas.AreaIndex, 0);
  EXPECT_FALSE(run.Areas.OverflowReported);
  ASSERT_TRUE(AppendArea(run.Areas, "C:\\NEW", ""));
  EXPECT_EQ(run.Areas.Entries[0].Path, "C:\\NEW");
  EXPECT_EQ(run.Areas.Entries[1].Path, "C:\\A2");  // beyond AreaCount, never cleared
}

// The first character decides whether an entry is listed: a semicolon or a blank rules it out, as
// does an empty path. AreaDirectoryAsWritten takes either kind of slash off the end and changes
// nothing else.
TEST(AreaEntryTest, CommentedOrBlankLedEntriesAreSkippedAndOneTrailingSeparatorGoes) {
  EXPECT_TRUE(IsListedArea("C:\\FILES"));
  EXPECT_FALSE(IsListedArea(""));
  EXPECT_FALSE(IsListedArea(";C:\\OLD"));
  EXPECT_FALSE(IsListedArea(" C:\\FILES"));
  EXPECT_EQ(AreaDirectoryAsWritten("C:\\FILES\\"), "C:\\FILES");
  EXPECT_EQ(AreaDirectoryAsWritten("C:/FILES/"), "C:/FILES");
  EXPECT_EQ(AreaDirectoryAsWritten("C:\\FILES\\\\"), "C:\\FILES\\");  // one only
  EXPECT_EQ(AreaDirectoryAsWritten("FILES"), "FILES");
}

TEST_F(AreaTableTest, ADirectoryOrAPlainFileOrADriveExists) {
  tree.MakeDir("files/util");
  tree.Write("files/plain.txt", "x");
  EXPECT_TRUE(AreaDirectoryExists("C:\\FILES\\UTIL"));
  // The host directories were made in lower case, so the upper-case path above and this one must
  // both be matched without regard to case.
  EXPECT_TRUE(AreaDirectoryExists("c:\\files\\util"));
  EXPECT_TRUE(AreaDirectoryExists("C:\\FILES\\PLAIN.TXT"));
  EXPECT_TRUE(AreaDirectoryExists("Q:"));  // a drive root is not searched for
  EXPECT_FALSE(AreaDirectoryExists("C:\\FILES\\NONE"));
  EXPECT_FALSE(AreaDirectoryExists("Q:\\FILES"));
}

TEST_F(AreaTableTest, AMissingDirectoryIsAnErrorOrWithSkipMissingAnEmptyArea) {
  tree.MakeDir("files/util");
  CheckAreaDirectory(run, "C:\\FILES\\UTIL\\", "AREA Statement");
  EXPECT_EQ(console, "");
  EXPECT_FALSE(run.ErrorsSeen);

  CheckAreaDirectory(run, "C:\\FILES\\GONE\\", "SYSTEM3.BBS File");
  EXPECT_EQ(console, "Invalid Directory 'C:\\Files\\Gone' in SYSTEM3.BBS File.\n"
                     "Drive C: is the host directory '" + tree.Root() + "'.\n");
  EXPECT_TRUE(run.ErrorsSeen);

  // The failing check before this left text in console and set ErrorsSeen. Both are reset so that
  // the SkipMissing half shows only its own effect.
  console.clear();
  run.ErrorsSeen = false;
  run.Settings.SkipMissing = true;
  CheckAreaDirectory(run, "C:\\CDROM", "AREA Statement");
  EXPECT_EQ(console, "Area Directory 'C:\\Cdrom' is missing: listed as empty.\n");
  EXPECT_FALSE(run.ErrorsSeen);
}

}  // namespace
