#include "run/dos_path.h"

#include <gtest/gtest.h>

#include "platform/host.h"
#include "support/temp_tree.h"

namespace {

class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.MakeDir("BBS");
    std::string bad;
    // Drive C is the tree, the working directory its BBS folder; D is mapped too.
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree_.Root() + ";D=" + tree_.Root(), true,
                                      tree_.Path("BBS"), &bad));
  }
  void TearDown() override {
    host::UnmapAllDrives();
  }
  TempTree tree_;
};

TEST_F(DosPathTest, ExpandPathGivesFullUpperCasePaths) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"FILES.TXT", "C:\\BBS\\FILES.TXT"},
      {"files.txt", "C:\\BBS\\FILES.TXT"},
      {"", "C:\\BBS\\"},
      {"C:", "C:\\BBS\\"},
      {"..\\LISTS\\", "C:\\LISTS\\"},
      {"C:\\..", "C:\\"},
      {"a:\\x\\.\\y", "A:\\X\\Y"},
      {"C:\\A\\B\\..\\C", "C:\\A\\C"},
      {"C:\\A\\B\\..", "C:\\A"},
      {"C:\\A\\..", "C:\\"},
      {"C:\\A\\B\\..\\", "C:\\A\\"},
      {"C:\\LISTS\\", "C:\\LISTS\\"},
      {"\\ROOT.TXT", "C:\\ROOT.TXT"},
      {".", "C:\\BBS"},
      {".\\X", "C:\\BBS\\X"},
      {"..\\..\\..\\X", "C:\\X"},
      // The other drive's current directory is its root.
      {"D:NEW.LST", "D:\\NEW.LST"},
      // "/" is a second separator, written as "\".
      {"/srv/bbs/files/util", "C:\\SRV\\BBS\\FILES\\UTIL"},
      {"c:/lists/all.lst", "C:\\LISTS\\ALL.LST"},
      {"sub/dir/", "C:\\BBS\\SUB\\DIR\\"},
      // An unmapped drive has no current directory: only "\" goes in front.
      {"Q:FOO", "Q:\\FOO"},
      {"q:", "Q:\\"},
      // Accented CP437 letters are not upper-cased.
      {"\x82t\x82", "C:\\BBS\\\x82T\x82"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandPath(c.input), c.expected) << "input: " << c.input;
}

TEST_F(DosPathTest, ExpandPathEndsAtNulByte) {
  EXPECT_EQ(ExpandPath(std::string("C:\\AB\0CD\\EF", 11)), "C:\\AB");
  EXPECT_EQ(ExpandPath(std::string("\0C:\\X", 5)), "C:\\BBS\\");
  // A NUL in the drive letter's place ends the path before the drive: the
  // drive and colon are taken first, then the NUL cuts the whole.
  EXPECT_EQ(ExpandPath(std::string("\0:\\X", 4)), "");
  EXPECT_EQ(ExpandPath(std::string("\0:X", 3)), "");
}

TEST(ProperCaseTest, WordsStartUpperCase) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"C:\\BBS\\FILES.TXT", "C:\\Bbs\\Files.Txt"},
      {"O'BRIEN", "O'Brien"},
      {"FILE2GO", "File2go"},
      {"", ""},
      {"X", "X"},
      {"x", "X"},
      {"1ST", "1st"},
      {"ONE\tTWO", "One\ttwo"},           // a tab does not start a word
      {"ONE TWO", "One Two"},
      {"A~B{C}D|E", "A~B{C}D|E"},         // every ASCII punctuation is a separator
      {"\x8E" "BC", "\x8E" "bc"},         // bytes above 127 are not separators
      {"a_b-c@d", "A_B-C@D"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProperCase(c.input), c.expected) << "input: " << c.input;
}

TEST(SplitPathTest, DirectoryNameAndExtension) {
  const struct {
    const char* input;
    const char* directory;
    const char* name;
    const char* extension;
  } cases[] = {
      {"C:\\BBS\\FILES.TXT", "C:\\BBS\\", "FILES", ".TXT"},
      {"C:\\BBS\\", "C:\\BBS\\", "", ""},
      {"A.B.C", "", "A", ".B.C"},
      {"C:\\BBS\\ABCDEFGHI.TXT", "C:\\BBS\\", "ABCDEFGH", ".TXT"},
      {"C:FILE", "C:", "FILE", ""},
      {"NAME.LONGEXT", "", "NAME", ".LON"},
  };
  for (const auto& c : cases) {
    const PathParts parts = SplitPath(c.input);
    EXPECT_EQ(parts.Directory.str(), c.directory) << c.input;
    EXPECT_EQ(parts.Name.str(), c.name) << c.input;
    EXPECT_EQ(parts.Extension.str(), c.extension) << c.input;
  }
}

TEST(SplitPathTest, LongDirectoryIsKeptWhole) {
  const std::string directory = "C:\\" + std::string(120, 'D') + "\\";
  EXPECT_EQ(SplitPath(directory + "ALL.LST").Directory.str(), directory);
}

}  // namespace
