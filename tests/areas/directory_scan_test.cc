/*
 * Runs ScanDirectory over a real temporary directory and checks what it leaves in run.Files: the
 * reading in Directory, and the table in Entries, which holds positions in that reading. DirCount
 * goes with the table, not with the longer reading. The tests create files, scan, and look at the
 * result through the fixture's helpers. The directory scanned is run.Area.AreaDirectory, so
 * changing area means setting that field, directly or through UseArea, before the next scan.
 */
#include "areas/directory_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "areas/area_listing_fixture.h"

namespace {

class DirectoryScanTest : public ListingTest {
 protected:
  // The table's entries, each its position's entry of the reading.
  std::vector<host::DirEntry> TableEntries() const {
    std::vector<host::DirEntry> entries;
    // A position outside the reading makes at() throw, which fails the test instead of reading
    // past the end.
    for (const std::uint32_t position : run.Files.Entries) entries.push_back(run.Files.Directory.at(position));
    return entries;
  }
  std::vector<std::string> TableNames() const {
    std::vector<std::string> names;
    for (const host::DirEntry& entry : TableEntries()) names.push_back(entry.Name);
    return names;
  }
  std::vector<std::string> ReadingNames() const {
    std::vector<std::string> names;
    for (const host::DirEntry& entry : run.Files.Directory) names.push_back(entry.Name);
    return names;
  }
};

TEST_F(DirectoryScanTest, LeavesOutBookkeepingBackupAndTemporaryFiles) {
  // Eight names to leave out are mixed with eight to keep, some of them near misses: ARCBAK goes
  // without a dot before BAK while BAK.TXT stays, and ~AB goes while A~B stays.
  for (const char* name : {"FILES.BBS", "dir.bbs", "OLD.BAK", "TEMP.$$$", "ARCBAK", "SETUP.~MP", "~", "~AB",
                           "README.TXT", "A.B", "X", "BAK.TXT", "A", "AB", "A~B", "BBS.TXT"})
    AddFile(name, 1, 1989, 6, 1);
  ScanDirectory(run);
  // The order is by character code, not by creation: the dot sorts before letters and the tilde
  // after them, hence A.B, AB, A~B.
  EXPECT_EQ(TableNames(),
            (std::vector<std::string>{"A", "A.B", "AB", "A~B", "BAK.TXT", "BBS.TXT", "README.TXT", "X"}));
  EXPECT_EQ(run.Files.DirCount, 8);
  // The reading keeps every ordinary file: a Files.Bbs line may still name
  // the ones the table leaves out.
  EXPECT_EQ(ReadingNames().size(), 16u);
}

TEST_F(DirectoryScanTest, KeepsNameSizeAndPackedTimeInSearchOrder) {
  // Creation order, dates and sizes all disagree with name order, so only sorting by name gives
  // the expected result. Names come back in upper case.
  AddFile("zeta.zip", 300, 1989, 5, 1);
  AddFile("ALPHA.ZIP", 100, 1988, 12, 31);
  AddFile("Mid.Txt", 0, 1989, 6, 10);
  ScanDirectory(run);
  ASSERT_EQ(run.Files.DirCount, 3);
  const std::vector<host::DirEntry> e = TableEntries();
  EXPECT_EQ(e[0].Name, "ALPHA.ZIP");
  EXPECT_EQ(e[0].Size, 100);
  EXPECT_EQ(e[0].Time, host::PackTime(UtcSeconds(1988, 12, 31, 12)));
  EXPECT_EQ(e[1].Name, "MID.TXT");
  EXPECT_EQ(e[1].Size, 0);
  EXPECT_EQ(e[2].Name, "ZETA.ZIP");
  EXPECT_EQ(e[2].Time, host::PackTime(UtcSeconds(1989, 5, 1, 12)));
}

TEST_F(DirectoryScanTest, OrdinaryFilesOnly) {
  AddFile("KEEP.ZIP", 1, 1989, 6, 1);
  AddFile("LOCKED.ZIP", 1, 1989, 6, 1);
  // A read-only file is still an ordinary one and stays listed.
  chmod(tree.Path(area + "/LOCKED.ZIP").c_str(), 0444);
  tree.MakeDir(area + "/SUBDIR");
  tree.Write(area + "/SUBDIR/INNER.ZIP", "x");
  // SUBDIR and PIPE.DAT have names that fit DOS, so it is their kind that keeps them out. The two
  // files after them are plain files whose names do not fit.
  ASSERT_EQ(mkfifo(tree.Path(area + "/PIPE.DAT").c_str(), 0644), 0);
  tree.Write(area + "/.hidden", "x");
  tree.Write(area + "/long file name.zip", "x");
  ScanDirectory(run);
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"KEEP.ZIP", "LOCKED.ZIP"}));
  EXPECT_EQ(ReadingNames(), (std::vector<std::string>{"KEEP.ZIP", "LOCKED.ZIP"}));
}

TEST_F(DirectoryScanTest, EmptyOrMissingDirectoryGivesNoEntries) {
  ScanDirectory(run);
  EXPECT_EQ(run.Files.DirCount, 0);
  EXPECT_TRUE(run.Files.Entries.empty());

  AddFile("FILES.BBS", 10, 1989, 6, 1);
  AddFile("DIR.BBS", 10, 1989, 6, 1);
  AddFile("FILES.BAK", 10, 1989, 6, 1);
  ScanDirectory(run);
  EXPECT_EQ(run.Files.DirCount, 0);
  EXPECT_EQ(run.Files.Directory.size(), 3u);

  // Directory still holds three files from the scan before, so finding it empty shows that a
  // missing directory clears the old reading.
  run.Area.AreaDirectory = "C:\\Nowhere\\";
  ScanDirectory(run);
  EXPECT_EQ(run.Files.DirCount, 0);
  EXPECT_TRUE(run.Files.Directory.empty());

  run.Area.AreaDirectory = "Q:\\Unmapped\\";
  ScanDirectory(run);
  EXPECT_EQ(run.Files.DirCount, 0);
}

TEST_F(DirectoryScanTest, EachAreaStartsAfresh) {
  for (const char* name : {"A1", "A2", "A3", "A4", "A5"}) AddFile(name, 1, 1989, 6, 1);
  ScanDirectory(run);
  EXPECT_EQ(run.Files.DirCount, 5);
  // The second area has fewer files than the first, so anything left of A3 to A5 would show.
  UseArea("bbs/two", "C:\\Bbs\\Two\\");
  AddFile("B1", 1, 1989, 6, 1);
  AddFile("B2", 1, 1989, 6, 1);
  ScanDirectory(run);
  EXPECT_EQ(TableNames(), (std::vector<std::string>{"B1", "B2"}));
  EXPECT_EQ(run.Files.DirCount, 2);
}

TEST_F(DirectoryScanTest, TableGrowsPastFiveHundredTwelve) {
  // Numbering from 10000 keeps the names equally long, so name order is number order and the last
  // is 10000 + 1499.
  for (int i = 0; i < 1500; ++i) tree.Write(area + "/F" + std::to_string(10000 + i) + ".ZIP", "");
  ScanDirectory(run);
  EXPECT_EQ(run.Files.DirCount, 1500);
  EXPECT_EQ(TableEntries().back().Name, "F11499.ZIP");
}

}  // namespace
