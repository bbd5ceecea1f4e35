// The directory search on a real tree: which entries it sees, their names,
// order and attributes, and its error codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

namespace {

constexpr std::uint8_t kListing = host::kAttrReadOnly | host::kAttrArchive;
constexpr std::uint8_t kWithDirs = kListing | host::kAttrDirectory;

class DirectorySearchTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree_.Root(), true, tree_.Root(), &bad));
  }

  // The names a search returns, joined by blanks; the code after a "|".
  std::string Names(const std::string& pattern, std::uint8_t mask) {
    std::vector<host::DirEntry> found;
    int code = host::SearchDirectory(pattern, mask, &found);
    std::string names;
    for (const host::DirEntry& entry : found) names += entry.Name + " ";
    return names + "|" + std::to_string(code);
  }

  const host::DirEntry* Find(const std::vector<host::DirEntry>& found, const std::string& name) {
    for (const host::DirEntry& entry : found) {
      if (entry.Name == name) return &entry;
    }
    return nullptr;
  }

  TempTree tree_;
};

TEST_F(DirectorySearchTest, SeesOnlyValidEightThreeNamesUpperCased) {
  const char* const seen[] = {"pkzip.exe", "Readme", "A.B", "12345678.123", "\x84HNLICH.TXT",
                              "!#$%&'()", "-_@^`{}~.~"};
  const char* const unseen[] = {
      ".profile", "Long File Name.text", "TOOLONGNAME", "NAME.LONG", "A.B.C", "X.",
      "WITH BLANK", "PLUS+", "COMMA,", "SEMI;", "EQ=", "LT<", "GT>", "BR[", "KET]", "BAR|",
      "Q\"", "CTRL\x01", "DEL\x7F"};
  for (const char* name : seen) tree_.Write(std::string("dir/") + name, "x");
  for (const char* name : unseen) tree_.Write(std::string("dir/") + name, "x");
  EXPECT_EQ(Names("C:\\DIR\\*.*", kListing),
            "!#$%&'() -_@^`{}~.~ 12345678.123 A.B PKZIP.EXE README \x84HNLICH.TXT |0");
}

TEST_F(DirectorySearchTest, LongNamesStillResolveAsPaths) {
  tree_.Write("Long Directory Name/FILE.ZIP", "zip");
  EXPECT_EQ(Names("C:\\LONG DIRECTORY NAME\\*.*", kListing), "FILE.ZIP |0");
  EXPECT_EQ(Names("C:\\*.*", kWithDirs), "|18");  // the long name itself is not seen
}

TEST_F(DirectorySearchTest, NamesDifferingOnlyInCaseAreSeenOnce) {
  // "FILE.TXT" sorts first by its host bytes; it is the one seen, with its
  // own size.
  tree_.Write("dup/file.txt", "lower case");
  tree_.Write("dup/FILE.TXT", "upper");
  tree_.Write("dup/File.Txt", "mixed case");
  std::vector<host::DirEntry> found;
  ASSERT_EQ(host::SearchDirectory("C:\\DUP\\*.*", kListing, &found), host::kDosOk);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Name, "FILE.TXT");
  EXPECT_EQ(found[0].Size, 5);
}

TEST_F(DirectorySearchTest, TheFirstByHostBytesIsSettledBeforeItsType) {
  // "SUB" is a directory and hides the file "sub" even from a listing,
  // which then returns nothing of that name.
  tree_.MakeDir("tie/SUB");
  tree_.Write("tie/sub", "file");
  tree_.Write("tie/OTHER", "x");
  EXPECT_EQ(Names("C:\\TIE\\*.*", kListing), "OTHER |0");
  EXPECT_EQ(Names("C:\\TIE\\*.*", kWithDirs), "OTHER SUB |0");
}

TEST_F(DirectorySearchTest, SortedByTheReturnedNameBytes) {
  for (const char* name : {"b.zip", "A.ZIP", "c", "_X", "a1", "Z.Z", "\xE0.TXT", "0"}) {
    tree_.Write(std::string("order/") + name, "x");
  }
  EXPECT_EQ(Names("C:\\ORDER\\*.*", kListing), "0 A.ZIP A1 B.ZIP C Z.Z _X \xE0.TXT |0");
}

// A directory of thousands of names is put in order by their first eight
// characters before the rest: names that share them (one base with several
// extensions), case twins among them and bytes above 127 keep the order
// and the twin that a small directory gives.
TEST_F(DirectorySearchTest, ALargeDirectoryKeepsTheOrderAndTheTwinOfASmallOne) {
  std::set<std::string> expected;
  for (int i = 0; i < 1700; ++i) {
    const std::string digits = std::to_string(1000000 + (i * 7919) % 1000000);
    const std::string base = "B" + digits.substr(digits.size() - 7);
    for (const char* extension : {".ZIP", ".AR", ""}) {
      tree_.Write("big/" + base + extension, "x");
      expected.insert(base + extension);
    }
    if (i % 100 == 0) tree_.Write("big/b" + base.substr(1) + ".zip", "lower case");
  }
  for (const char* name : {"A", "Z9", "\xE0\xE1.TXT", "\xE0", "B.ZIP", "B0"}) {
    tree_.Write(std::string("big/") + name, "x");
    expected.insert(name);
  }
  std::string names;
  for (const std::string& name : expected) names += name + " ";
  EXPECT_EQ(Names("C:\\BIG\\*.*", kListing), names + "|0");
  std::vector<host::DirEntry> found;
  ASSERT_EQ(host::SearchDirectory("C:\\BIG\\B1000000.ZIP", kListing, &found), host::kDosOk);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Size, 1);  // the upper-case twin, first by its host bytes
}

TEST_F(DirectorySearchTest, AttributesSizesAndTimes) {
  tree_.Write("attr/PLAIN.TXT", "12345");
  tree_.Write("attr/LOCKED.TXT", "1");
  tree_.MakeDir("attr/SUBDIR");
  tree_.Write("attr/target.dat", "0123456789");
  ASSERT_EQ(symlink("target.dat", tree_.Path("attr/TOFILE").c_str()), 0);
  ASSERT_EQ(symlink("SUBDIR", tree_.Path("attr/TODIR").c_str()), 0);
  ASSERT_EQ(symlink("missing", tree_.Path("attr/DANGLING").c_str()), 0);
  ASSERT_EQ(mkfifo(tree_.Path("attr/FIFO").c_str(), 0644), 0);
  ASSERT_EQ(chmod(tree_.Path("attr/LOCKED.TXT").c_str(), 0444), 0);
  tree_.SetTime("attr/PLAIN.TXT", UtcSeconds(1994, 7, 15, 13, 45, 31));

  EXPECT_EQ(Names("C:\\ATTR\\*.*", kListing), "LOCKED.TXT PLAIN.TXT TARGET.DAT TOFILE |0");
  std::vector<host::DirEntry> found;
  ASSERT_EQ(host::SearchDirectory("C:\\ATTR\\*.*", kWithDirs, &found), host::kDosOk);
  ASSERT_EQ(found.size(), 6u);
  EXPECT_EQ(found[0].Name, "LOCKED.TXT");
  EXPECT_EQ(found[0].Attr, host::kAttrArchive | host::kAttrReadOnly);
  EXPECT_EQ(found[1].Name, "PLAIN.TXT");
  EXPECT_EQ(found[1].Attr, host::kAttrArchive);
  EXPECT_EQ(found[1].Size, 5);
  const host::DosDateTime t = host::UnpackTime(found[1].Time);
  EXPECT_EQ(std::vector<int>({t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second}),
            std::vector<int>({1994, 7, 15, 13, 45, 30}));
  EXPECT_EQ(found[2].Name, "SUBDIR");
  EXPECT_EQ(found[2].Attr, host::kAttrDirectory);
  EXPECT_EQ(found[3].Name, "TARGET.DAT");
  EXPECT_EQ(found[4].Name, "TODIR");  // a link to a directory is a directory
  EXPECT_EQ(found[4].Attr, host::kAttrDirectory);
  EXPECT_EQ(found[5].Name, "TOFILE");  // a link to a file is that file
  EXPECT_EQ(found[5].Attr, host::kAttrArchive);
  EXPECT_EQ(found[5].Size, 10);
}

TEST_F(DirectorySearchTest, PatternsSelectByDosMatching) {
  for (const char* name : {"A.TXT", "AB.TXT", "ABC.TXT", "README", "LONGFILE", "PKZIP.EXE"}) {
    tree_.Write(std::string("pat/") + name, "x");
  }
  EXPECT_EQ(Names("C:\\PAT\\A?.TXT", kListing), "A.TXT AB.TXT |0");
  EXPECT_EQ(Names("C:\\PAT\\*", kListing), "LONGFILE README |0");
  EXPECT_EQ(Names("C:\\PAT\\longfilename", kListing), "LONGFILE |0");
  EXPECT_EQ(Names("C:/pat/pkzip.exe", kListing), "PKZIP.EXE |0");
  EXPECT_EQ(Names("C:\\PAT\\*.ZIP", kListing), "|18");
  EXPECT_EQ(Names("C:\\PAT\\", kListing), "|18");  // an empty pattern matches nothing
}

TEST_F(DirectorySearchTest, RelativePatternsUseTheCurrentDirectory) {
  tree_.Write("area/ONE.ZIP", "x");
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives("C=" + tree_.Root(), true, tree_.Path("area"), &bad));
  EXPECT_EQ(Names("*.*", kListing), "ONE.ZIP |0");
  EXPECT_EQ(Names("C:*.ZIP", kListing), "ONE.ZIP |0");
  EXPECT_EQ(Names("..\\AREA\\*.*", kListing), "ONE.ZIP |0");
}

TEST_F(DirectorySearchTest, AnUnresolvableDirectoryIsErrorThree) {
  tree_.Write("FILE.TXT", "x");
  EXPECT_EQ(Names("C:\\MISSING\\*.*", kListing), "|3");
  EXPECT_EQ(Names("C:\\FILE.TXT\\*.*", kListing), "|3");  // a file is no directory
  EXPECT_EQ(Names("Q:\\*.*", kListing), "|3");             // an unmapped drive
  EXPECT_EQ(Names("C:\\*.*", kListing), "FILE.TXT |0");
}

TEST_F(DirectorySearchTest, AnUnreadableDirectoryIsErrorThree) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  tree_.Write("closed/FILE.TXT", "x");
  ASSERT_EQ(chmod(tree_.Path("closed").c_str(), 0), 0);
  EXPECT_EQ(Names("C:\\CLOSED\\*.*", kListing), "|3");
}

}  // namespace
