// The drive mapping: parsing VELLUMEX_DRIVES and the current drive and
// directory it gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/host.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

namespace {

// Each test sets up its own mapping; the fixture leaves the table unmapped.
class DriveMapping : public HostTest {};

std::string CurrentDirectoryOf(char drive) {
  std::string directory = "unset";
  return host::CurrentDirectory(drive, &directory) ? directory : "<unmapped>";
}

TEST_F(DriveMapping, UnsetEmptyOrOnlyEmptyPiecesMeanCOnRoot) {
  for (const auto& [value, is_set] : {std::pair<std::string, bool>{"", false},
                                      {"", true},
                                      {";", true},
                                      {";;;", true}}) {
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives(value, is_set, "/usr/share", &bad)) << value;
    EXPECT_EQ(host::CurrentDrive(), 'C') << value;
    EXPECT_EQ(CurrentDirectoryOf('C'), "USR\\SHARE") << value;
    EXPECT_EQ(CurrentDirectoryOf('D'), "<unmapped>") << value;
  }
}

// What the hints after a missing drive or area tell: the host directory
// as the mapping keeps it, and whether it is the default C=/.
TEST_F(DriveMapping, HostDirectoryOfADriveAndWhetherItIsTheDefault) {
  struct Case {
    std::string Value;
    bool IsSet;
    char Letter;
    std::string Answer;
  };
  const Case cases[] = {
      {"", false, 'C', "/ default"},
      {";;", true, 'c', "/ default"},
      {";;", true, 'D', "<unmapped>"},
      {"C=/", true, 'C', "/"},
      {"c=srv//bbs/./files/..;D=/mnt/cdrom/", true, 'C', "/usr/share/srv/bbs"},
      {"c=srv//bbs/./files/..;D=/mnt/cdrom/", true, 'd', "/mnt/cdrom"},
      {"c=srv//bbs/./files/..;D=/mnt/cdrom/", true, 'E', "<unmapped>"},
      {"C=/srv", true, '1', "<unmapped>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value + " " + c.Letter);
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives(c.Value, c.IsSet, "/usr/share", &bad));
    std::string dir = "unset";
    bool is_default = false;
    const bool mapped = host::DriveHostDirectory(c.Letter, &dir, &is_default);
    EXPECT_EQ(mapped ? dir + (is_default ? " default" : "") : "<unmapped>", c.Answer);
  }
}

TEST_F(DriveMapping, MalformedValuesAreRefusedWithTheRawValue) {
  const char* const cases[] = {
      "C",              // no "="
      "C=/srv;D",       // second pair without "="
      "1=/srv",         // not a letter
      "CD=/srv",        // more than one letter
      "=/srv",          // no letter
      " C=/srv",        // blanks are not trimmed
      "C=/srv;c=/mnt",  // a letter twice, in either case
      "C=",             // empty host directory
      "C=/srv;D=",      // empty host directory later on
      "\xC4=/srv",      // a byte beyond the alphabet
  };
  for (const char* value : cases) {
    std::string bad;
    EXPECT_FALSE(host::ConfigureDrives(value, true, "/", &bad)) << value;
    EXPECT_EQ(bad, value);
  }
}

TEST_F(DriveMapping, LettersInEitherCaseAndEmptyPiecesSkipped) {
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives(";d=/mnt/cd;;C=/srv/bbs;", true, "/srv/bbs/files", &bad));
  EXPECT_EQ(host::CurrentDrive(), 'C');
  EXPECT_EQ(CurrentDirectoryOf('C'), "FILES");
  EXPECT_EQ(CurrentDirectoryOf('d'), "");
  EXPECT_EQ(CurrentDirectoryOf('D'), "");
  EXPECT_EQ(CurrentDirectoryOf('E'), "<unmapped>");
}

TEST_F(DriveMapping, RelativeHostDirectoriesComeFromTheWorkingDirectoryNormalised) {
  TempTree tree;
  tree.MakeDir("files/new/Sub");
  const std::string cwd = tree.Path("files/new/Sub");
  std::string bad;
  // From files/new/Sub: "..//../new/./Sub/../" is files/new.
  ASSERT_TRUE(host::ConfigureDrives("C=/nowhere;D=..//../new/./Sub/../", true, cwd, &bad));
  std::string host_path;
  ASSERT_TRUE(host::ResolveExisting("D:\\", &host_path));
  EXPECT_EQ(host_path, tree.Path("files/new"));
  EXPECT_EQ(host::CurrentDrive(), 'D');
  EXPECT_EQ(CurrentDirectoryOf('D'), "SUB");
  // "." alone is the working directory itself.
  ASSERT_TRUE(host::ConfigureDrives("E=.", true, cwd, &bad));
  ASSERT_TRUE(host::ResolveExisting("E:\\", &host_path));
  EXPECT_EQ(host_path, cwd);
  EXPECT_EQ(CurrentDirectoryOf('E'), "");
  // Symbolic links are kept as they stand.
  ASSERT_EQ(symlink(cwd.c_str(), tree.Path("link").c_str()), 0);
  ASSERT_TRUE(host::ConfigureDrives("F=link/.", true, tree.Root(), &bad));
  ASSERT_TRUE(host::ResolveExisting("F:\\", &host_path));
  EXPECT_EQ(host_path, tree.Path("link"));
}

TEST_F(DriveMapping, LinksAreResolvedOnBothSidesToFindTheCurrentDirectory) {
  // real/bbs/Files/Util is the BBS; bbs-link points at real/bbs, and
  // parent-link at real, so real/bbs is reached three ways.
  tree.MakeDir("real/bbs/Files/Util");
  ASSERT_EQ(symlink(tree.Path("real/bbs").c_str(), tree.Path("bbs-link").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("real").c_str(), tree.Path("parent-link").c_str()), 0);
  struct LinkCase {
    std::string HostDir;
    std::string WorkingDirectory;
  };
  const LinkCase cases[] = {
      {tree.Path("bbs-link"), tree.Path("real/bbs/Files/Util")},             // the drive is a link
      {tree.Path("real/bbs"), tree.Path("bbs-link/Files/Util")},             // the shell came by a link
      {tree.Path("real/bbs"), tree.Path("parent-link/bbs/Files/Util")},      // by a linked parent
      {tree.Path("parent-link/bbs"), tree.Path("bbs-link/Files/Util")},      // both
  };
  for (const LinkCase& c : cases) {
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=/nowhere;D=" + c.HostDir, true, c.WorkingDirectory, &bad));
    EXPECT_EQ(host::CurrentDrive(), 'D') << c.HostDir << " " << c.WorkingDirectory;
    EXPECT_EQ(CurrentDirectoryOf('D'), "FILES\\UTIL") << c.HostDir << " " << c.WorkingDirectory;
    // The drive's host directory itself is used as it was given.
    std::string host_path;
    ASSERT_TRUE(host::ResolveExisting("D:\\FILES", &host_path));
    EXPECT_EQ(host_path, c.HostDir + "/Files");
  }
  // The working directory at the linked drive's own root.
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives("C=/nowhere;E=" + tree.Path("bbs-link"), true, tree.Path("real/bbs"), &bad));
  EXPECT_EQ(host::CurrentDrive(), 'E');
  EXPECT_EQ(CurrentDirectoryOf('E'), "");
}

TEST_F(DriveMapping, AnUnconfiguredTableMapsNothing) {
  host::UnmapAllDrives();
  tree.Write("A.TXT", "x");
  for (char letter = 'A'; letter <= 'Z'; ++letter) EXPECT_EQ(CurrentDirectoryOf(letter), "<unmapped>");
  std::string host_path;
  EXPECT_FALSE(host::ResolveExisting("\\", &host_path));
  EXPECT_FALSE(host::ResolveExisting("C:\\", &host_path));
  EXPECT_FALSE(host::ResolveForCreate("C:\\NEW.TXT", &host_path));
  EXPECT_EQ(host::FreeSpace(3), -1);
  std::vector<host::DirEntry> found;
  EXPECT_EQ(host::SearchDirectory("*.*", host::kAttrArchive, &found), host::kDosPathNotFound);
}

TEST_F(DriveMapping, CurrentDriveHoldsTheWorkingDirectoryInTheLongestHostDirectory) {
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives("C=/;D=/srv/bbs;E=/srv", true, "/srv/bbs/Files/utIl", &bad));
  EXPECT_EQ(host::CurrentDrive(), 'D');
  EXPECT_EQ(CurrentDirectoryOf('D'), "FILES\\UTIL");  // a to z upper-cased
  EXPECT_EQ(CurrentDirectoryOf('C'), "");             // other drives: the root
  EXPECT_EQ(CurrentDirectoryOf('E'), "");
}

TEST_F(DriveMapping, HostDirectoriesMatchOnlyAtASlashBoundary) {
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives("C=/;D=/srv/bb", true, "/srv/bbs", &bad));
  EXPECT_EQ(host::CurrentDrive(), 'C');
  EXPECT_EQ(CurrentDirectoryOf('C'), "SRV\\BBS");
  EXPECT_EQ(CurrentDirectoryOf('D'), "");
}

TEST_F(DriveMapping, OnTheSameHostDirectoryTheLowerLetterWins) {
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives("F=/srv/;E=/srv", true, "/srv/a", &bad));
  EXPECT_EQ(host::CurrentDrive(), 'E');
  EXPECT_EQ(CurrentDirectoryOf('E'), "A");
  EXPECT_EQ(CurrentDirectoryOf('F'), "");
}

TEST_F(DriveMapping, NoDriveHoldingTheWorkingDirectoryGivesTheLowestLetterAtItsRoot) {
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives("Q=/mnt/q;G=/srv/g", true, "/home/sysop", &bad));
  EXPECT_EQ(host::CurrentDrive(), 'G');
  EXPECT_EQ(CurrentDirectoryOf('G'), "");
  EXPECT_EQ(CurrentDirectoryOf('Q'), "");
}

TEST_F(DriveMapping, UnmappedDrivesHaveNoFreeSpaceAndNothingOnThem) {
  TempTree tree;
  tree.Write("A.TXT", "x");
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root(), true, tree.Root(), &bad));
  EXPECT_EQ(host::FreeSpace(4), -1);   // D
  EXPECT_EQ(host::FreeSpace(0), -1);   // no drive
  EXPECT_EQ(host::FreeSpace(27), -1);  // no drive
  EXPECT_GE(host::FreeSpace(3), 0);    // C, a real file system
  std::string host_path;
  EXPECT_TRUE(host::ResolveExisting("C:\\A.TXT", &host_path));
  EXPECT_FALSE(host::ResolveExisting("D:\\A.TXT", &host_path));
  EXPECT_FALSE(host::ResolveForCreate("D:\\NEW.TXT", &host_path));
  std::vector<host::DirEntry> found;
  EXPECT_EQ(host::SearchDirectory("D:\\*.*", host::kAttrArchive, &found), host::kDosPathNotFound);
  host::TextWriter writer;
  EXPECT_FALSE(host::CreateText("D:\\NEW.TXT", &writer));
  EXPECT_FALSE(host::DeleteFile("D:\\A.TXT"));
}

TEST_F(DriveMapping, FreeSpaceOverrideAnswersForMappedDrivesOnly) {
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives("C=/", true, "/", &bad));
  host::SetFreeSpaceOverride(5000000000LL);
  EXPECT_EQ(host::FreeSpace(3), 5000000000LL);
  EXPECT_EQ(host::FreeSpace(4), -1);
  host::SetFreeSpaceOverride(std::nullopt);
  EXPECT_NE(host::FreeSpace(3), 5000000000LL);
}

TEST_F(DriveMapping, InitDrivesReadsTheEnvironment) {
  std::string bad;
  setenv("VELLUMEX_DRIVES", "C=/srv;C=/mnt", 1);
  EXPECT_FALSE(host::InitDrives(&bad));
  EXPECT_EQ(bad, "C=/srv;C=/mnt");
  setenv("VELLUMEX_DRIVES", "K=/", 1);
  EXPECT_TRUE(host::InitDrives(&bad));
  EXPECT_EQ(host::CurrentDrive(), 'K');
  unsetenv("VELLUMEX_DRIVES");
  EXPECT_TRUE(host::InitDrives(&bad));
  EXPECT_EQ(host::CurrentDrive(), 'C');
}

}  // namespace
