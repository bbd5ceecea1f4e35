#include "areas/opus_areas.h"

#include <gtest/gtest.h>

#include "areas/area_table.h"
#include "settings/settings_fixture.h"
#include "support/opus_area_file.h"

namespace {

class OpusAreasTest : public SettingsFixture {
 protected:
  // googletest calls only the most derived SetUp, so the base fixture's has to be called by hand.
  void SetUp() override {
    SettingsFixture::SetUp();
    tree.MakeDir("opus");
    run.Settings.SystemBbsPath = "C:\\OPUS\\";
  }
  void Opus(int n, const std::string& bytes) { tree.Write("opus/System" + std::to_string(n) + ".Bbs", bytes); }
};

// The first call finds an empty directory and stops with code 1. The second is given the path
// without its final backslash and must add it, since file names are appended to this setting. The
// console is cleared between them so that the last check sees the second call alone.
TEST_F(OpusAreasTest, SystemBbsCheck) {
  EXPECT_EQ(StopCode([&] { CheckSystemBbs(run); }), 1);
  EXPECT_EQ(console, "Unable to Find or Read from Opus System.Bbs files.\n");
  console.clear();
  tree.Write("opus/SYSTEM.BBS", "");
  run.Settings.SystemBbsPath = "C:\\OPUS";
  CheckSystemBbs(run);
  EXPECT_EQ(run.Settings.SystemBbsPath, "C:\\OPUS\\");
  EXPECT_EQ(console, "");
}

TEST_F(OpusAreasTest, ScanEndsAtTheFirstMissingFile) {
  tree.MakeDir("files/new");
  tree.MakeDir("files/old");
  Opus(1, OpusAreaFile("C:\\FILES\\NEW\\"));
  Opus(2, OpusAreaFile("c:\\files\\old"));
  Opus(4, OpusAreaFile("C:\\FILES\\NEW\\"));
  ReadOpusAreas(run);
  EXPECT_EQ(run.Areas.AreaCount, 2);
  EXPECT_EQ(run.Areas.AreaIndex, 0);
  EXPECT_EQ(run.Areas.Entries[0].Path, "C:\\FILES\\NEW\\");
  EXPECT_EQ(run.Areas.Entries[1].Path, "C:\\FILES\\OLD");
  EXPECT_EQ(console, "");
}

// Only files 4 and 8 are usable, and they land in entries 0 and 1: the six others neither end the
// scan nor leave holes in the table.
TEST_F(OpusAreasTest, UnusableFieldsAndShortFilesArePassedOver) {
  tree.MakeDir("files/a");
  tree.MakeDir("files/b");
  Opus(1, OpusAreaFile("\\FILES\\A"));                     // no drive letter
  Opus(2, OpusAreaFile(""));                               // first byte NUL
  Opus(3, std::string(164, 'x') + "C:\\FILES\\A");     // too short for the whole field
  Opus(4, OpusAreaFile("C:\\FILES\\A"));
  Opus(5, std::string(100, 'x'));                      // ends before the field
  Opus(6, OpusAreaFile("C"));                              // one byte, then NUL
  // The length of 9 is needed: without it the string would end at the NUL and the bytes after it
  // would never reach the file.
  Opus(7, OpusAreaFile(std::string("C\0:\\FILES", 9)));   // the text ends before the colon
  Opus(8, OpusAreaFile("C:\\FILES\\B"));
  ReadOpusAreas(run);
  ASSERT_EQ(run.Areas.AreaCount, 2);
  EXPECT_EQ(run.Areas.Entries[0].Path, "C:\\FILES\\A");
  EXPECT_EQ(run.Areas.Entries[1].Path, "C:\\FILES\\B");
  EXPECT_EQ(console, "");
}

// 3 characters of drive and root plus 37 of name make exactly 40, so "tail" starts at the first
// byte past the field and must not show up in the path.
TEST_F(OpusAreasTest, FieldWithoutNulUsesAllFortyBytes) {
  const std::string path = "C:\\" + std::string(37, 'D');
  tree.MakeDir(std::string(37, 'd'));
  Opus(1, std::string(164, 'x') + path + "tail");
  ReadOpusAreas(run);
  ASSERT_EQ(run.Areas.AreaCount, 1);
  EXPECT_EQ(run.Areas.Entries[0].Path, path);
  EXPECT_EQ(console, "");
}

TEST_F(OpusAreasTest, InvalidDirectoryIsReportedAndKept) {
  tree.MakeDir("files/a");
  Opus(1, OpusAreaFile("C:\\FILES\\A\\"));
  Opus(2, OpusAreaFile("C:\\FILES\\GONE\\"));
  Opus(3, OpusAreaFile("D:\\"));  // a drive root passes without a search
  Opus(4, OpusAreaFile("q:\\dl\\x"));
  ReadOpusAreas(run);
  EXPECT_EQ(console,
            "Invalid Directory 'C:\\Files\\Gone' in SYSTEM2.BBS File.\n"
            "Drive C: is the host directory '" + tree.Root() + "'.\n"
            "Invalid Directory 'Q:\\Dl\\X' in SYSTEM4.BBS File.\n"
            "Drive Q: is not mapped in VELLUMEX_DRIVES.\n");
  ASSERT_EQ(run.Areas.AreaCount, 4);
  EXPECT_EQ(run.Areas.Entries[1].Path, "C:\\FILES\\GONE\\");
  EXPECT_EQ(run.Areas.Entries[2].Path, "D:\\");
  EXPECT_EQ(run.Areas.Entries[3].Path, "Q:\\DL\\X");
  EXPECT_TRUE(run.ErrorsSeen);
}

TEST_F(OpusAreasTest, ScanReplacesTheAreaStatementsButKeepsTheirDescriptions) {
  tree.MakeDir("files/a");
  for (int i = 1; i <= 4; ++i) AppendArea(run.Areas, "C:\\OLD" + std::to_string(i), "Old " + std::to_string(i));
  Opus(1, OpusAreaFile("C:\\FILES\\A"));
  Opus(2, OpusAreaFile("C:\\"));
  ReadOpusAreas(run);
  EXPECT_EQ(run.Areas.AreaCount, 2);
  EXPECT_EQ(run.Areas.Entries[0].Path, "C:\\FILES\\A");
  EXPECT_EQ(run.Areas.Entries[0].Description, "Old 1");
  EXPECT_EQ(run.Areas.Entries[1].Path, "C:\\");
  EXPECT_EQ(run.Areas.Entries[2].Path, "C:\\OLD3");  // beyond AreaCount, never cleared
}

TEST_F(OpusAreasTest, NoFirstFileGivesAnEmptyTable) {
  tree.Write("opus/System.Bbs", "");
  Opus(2, OpusAreaFile("C:\\"));
  ReadOpusAreas(run);
  EXPECT_EQ(run.Areas.AreaCount, 0);
}

// The hundredth file exists, so it is the limit and not a gap that ends the scan.
TEST_F(OpusAreasTest, AtMostNinetyNineFilesAreRead) {
  for (int n = 1; n <= 100; ++n) Opus(n, OpusAreaFile("C:\\"));
  ReadOpusAreas(run);
  EXPECT_EQ(run.Areas.AreaCount, 99);
}

TEST_F(OpusAreasTest, UnreadableNumberedFileEndsTheScan) {
  Opus(1, OpusAreaFile("C:\\"));
  tree.MakeDir("opus/System2.Bbs");  // a directory cannot be opened as a file
  Opus(3, OpusAreaFile("C:\\"));
  ReadOpusAreas(run);
  EXPECT_EQ(run.Areas.AreaCount, 1);
}

}  // namespace
