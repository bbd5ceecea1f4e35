// DOS paths on the host: separators, relative paths, "." and "..", and the
// case-blind match of each component.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/host.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

namespace {

// Sets up two drives over one temporary tree: C is the tree's root and D its subdirectory "other",
// so other/x can be reached through both. Host names are in mixed case, which lets a test tell the
// host's spelling from the one in the DOS path.
class PathsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    tree.MakeDir("Bbs/Files/Util");
    tree.Write("Bbs/Files/Util/Pkzip.Exe", "z");
    tree.Write("Bbs/Long File Name.text", "l");
    tree.Write("other/x", "x");
    std::string bad;
    // The third argument is the host directory where relative paths on C begin. A failure here is
    // fatal, so no test body runs without its drives.
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root() + ";D=" + tree.Path("other"), true,
                                      tree.Path("Bbs/Files"), &bad));
  }

  std::string Resolve(const std::string& dos_path) {
    std::string host_path;
    return host::ResolveExisting(dos_path, &host_path) ? host_path : "<none>";
  }

  std::string ForCreate(const std::string& dos_path) {
    std::string host_path;
    return host::ResolveForCreate(dos_path, &host_path) ? host_path : "<none>";
  }

};

TEST_F(PathsTest, ComponentsMatchWithoutRegardToCase) {
  const std::string util = tree.Path("Bbs/Files/Util");
  EXPECT_EQ(Resolve("C:\\BBS\\FILES\\UTIL\\PKZIP.EXE"), util + "/Pkzip.Exe");
  EXPECT_EQ(Resolve("c:\\bbs\\files\\util\\pkzip.exe"), util + "/Pkzip.Exe");
  EXPECT_EQ(Resolve("C:\\BBS\\LONG FILE NAME.TEXT"), tree.Path("Bbs/Long File Name.text"));
  EXPECT_EQ(Resolve("C:\\BBS\\NOPE"), "<none>");
  EXPECT_EQ(Resolve("C:\\BBS\\FILES\\UTIL\\PKZIP.EXE\\X"), "<none>");  // a file is no directory
}

// A path with a leading separator but no drive letter starts at the root of the current drive,
// here C. A separator at the end adds only an empty component, so the path still names the
// directory before it.
TEST_F(PathsTest, SlashIsASecondSeparatorAndEmptyComponentsAreSkipped) {
  const std::string zip = tree.Path("Bbs/Files/Util/Pkzip.Exe");
  EXPECT_EQ(Resolve("C:/bbs/files/util/pkzip.exe"), zip);
  EXPECT_EQ(Resolve("/BBS\\\\FILES//UTIL\\PKZIP.EXE"), zip);
  EXPECT_EQ(Resolve("C:\\BBS\\FILES\\UTIL\\"), tree.Path("Bbs/Files/Util"));
  EXPECT_EQ(Resolve("C:\\"), tree.Root());
  EXPECT_EQ(Resolve("D:\\"), tree.Path("other"));
}

TEST_F(PathsTest, RelativePathsStartAtTheDrivesCurrentDirectory) {
  const std::string zip = tree.Path("Bbs/Files/Util/Pkzip.Exe");
  EXPECT_EQ(Resolve("UTIL\\PKZIP.EXE"), zip);
  // No separator follows the colon, so this is relative to C's current directory, Bbs/Files, and
  // not to its root.
  EXPECT_EQ(Resolve("C:UTIL\\PKZIP.EXE"), zip);
  EXPECT_EQ(Resolve(".\\UTIL\\.\\PKZIP.EXE"), zip);
  EXPECT_EQ(Resolve("..\\FILES\\UTIL\\PKZIP.EXE"), zip);
  EXPECT_EQ(Resolve("D:X"), tree.Path("other/x"));  // D's current directory is its root
  // A bare name is looked up on C, in Bbs/Files; the only x is in "other".
  EXPECT_EQ(Resolve("X"), "<none>");
}

TEST_F(PathsTest, DotDotAtTheRootStaysAtTheRoot) {
  EXPECT_EQ(Resolve("C:\\..\\..\\BBS\\FILES\\UTIL\\PKZIP.EXE"),
            tree.Path("Bbs/Files/Util/Pkzip.Exe"));
  // D's root is "other" on the host. Were ".." to climb out of it, X would be sought in the tree's
  // root, where there is none.
  EXPECT_EQ(Resolve("D:..\\X"), tree.Path("other/x"));
}

TEST_F(PathsTest, OnACaseTieTheFirstByHostNameBytesIsTakenWhateverItsType) {
  tree.Write("tie/README", "upper");
  tree.Write("tie/ReadMe", "mixed");
  tree.Write("tie/readme", "lower");
  // 'E' (0x45) sorts before 'e' (0x65) and 'R' before 'r', so the order is README, ReadMe, readme.
  // The first wins even though the path spells the third exactly.
  EXPECT_EQ(Resolve("C:\\TIE\\readme"), tree.Path("tie/README"));
  // "DOCS" (a file) sorts before "docs" (a directory): the path through it
  // does not resolve.
  tree.Write("tie/DOCS", "file");
  tree.Write("tie/docs/inner.txt", "inner");
  EXPECT_EQ(Resolve("C:\\TIE\\DOCS"), tree.Path("tie/DOCS"));
  // The lookup settles on the file DOCS for this component and does not go back to try the
  // directory docs, although inner.txt is there.
  EXPECT_EQ(Resolve("C:\\TIE\\docs\\INNER.TXT"), "<none>");
}

TEST_F(PathsTest, OnlyAToZAreMatchedWithoutCase) {
  tree.Write("cp/\x84.TXT", "a-umlaut");  // CP437 a umlaut
  // The extension matches without case, while the byte 0x84 has to be the same on both sides.
  EXPECT_EQ(Resolve("C:\\CP\\\x84.txt"), tree.Path("cp/\x84.TXT"));
  EXPECT_EQ(Resolve("C:\\CP\\\x8E.TXT"), "<none>");  // A umlaut is another byte
}

TEST_F(PathsTest, HighBytesAlsoFindTheUtf8SpellingOfTheirCharacters) {
  // CAFÉ and Caf\xC3\xA9 (é) in UTF-8 on the host; É is CP437 144, é 130.
  tree.Write("utf/CAF\xC3\x89/FILES.BBS", "f");
  tree.Write("utf/caf\xC3\xA9.txt", "t");
  tree.Write("utf/\xE2\x96\x91\xE2\x96\x91.ART", "a");  // ░░
  EXPECT_EQ(Resolve("C:\\UTF\\CAF\x90\\FILES.BBS"), tree.Path("utf/CAF\xC3\x89/FILES.BBS"));
  EXPECT_EQ(Resolve("C:\\utf\\caf\x90"), tree.Path("utf/CAF\xC3\x89"));  // a to z without case
  EXPECT_EQ(Resolve("C:\\UTF\\CAF\x82.TXT"), tree.Path("utf/caf\xC3\xA9.txt"));
  EXPECT_EQ(Resolve("C:\\UTF\\CAF\x82"), "<none>");  // é is not É
  // Each byte 0xB0 stands for three UTF-8 bytes on the host, so two bytes in the path match six in
  // the entry's name.
  EXPECT_EQ(Resolve("C:\\UTF\\\xB0\xB0.ART"), tree.Path("utf/\xE2\x96\x91\xE2\x96\x91.ART"));
  EXPECT_EQ(Resolve("C:\\UTF\\\xB0.ART"), "<none>");  // whole names only
  // Creation reuses the file found under its UTF-8 spelling, so no second file with the CP437 byte
  // appears beside it.
  EXPECT_EQ(ForCreate("C:\\UTF\\CAF\x82.TXT"), tree.Path("utf/caf\xC3\xA9.txt"));
  // An entry with the component's own bytes comes first.
  tree.Write("utf/CAF\x90", "own bytes");
  // Until the write above, this component led to the directory spelled in UTF-8; now the file with
  // byte 0x90 itself hides it.
  EXPECT_EQ(Resolve("C:\\UTF\\CAF\x90"), tree.Path("utf/CAF\x90"));
  // The directory search matches names by their own bytes only.
  std::vector<host::DirEntry> found;
  EXPECT_EQ(host::SearchDirectory("C:\\UTF\\CAF\x82.TXT", host::kAttrArchive, &found), host::kDosNoMoreFiles);
}

TEST_F(PathsTest, CreationKeepsAnExistingHostNameOrTakesTheSpellingGiven) {
  EXPECT_EQ(ForCreate("C:\\BBS\\FILES\\UTIL\\PKZIP.EXE"), tree.Path("Bbs/Files/Util/Pkzip.Exe"));
  // Only the new last component keeps the spelling given; the existing directory BBS becomes the
  // host's Bbs.
  EXPECT_EQ(ForCreate("C:\\BBS\\Allfiles.Lst"), tree.Path("Bbs/Allfiles.Lst"));
  EXPECT_EQ(ForCreate("c:/bbs/files/New.Lst"), tree.Path("Bbs/Files/New.Lst"));
  // Resolving for creation makes no file: had the line above left New.Lst on the host, this would
  // find it and give that spelling.
  EXPECT_EQ(ForCreate("NEW.LST"), tree.Path("Bbs/Files/NEW.LST"));
  // Only the last component may be missing; its directory has to exist.
  EXPECT_EQ(ForCreate("C:\\NODIR\\A.LST"), "<none>");
  // A path that ends in a separator or in "." gives no name for a new file, so it fails even
  // though the directory exists.
  EXPECT_EQ(ForCreate("C:\\BBS\\"), "<none>");
  EXPECT_EQ(ForCreate("C:\\BBS\\."), "<none>");
  EXPECT_EQ(ForCreate(""), "<none>");
}

TEST_F(PathsTest, BlanksAtTheEndOfAComponentAreNoPartOfIt) {
  const std::string util = tree.Path("Bbs/Files/Util");
  struct BlankCase {
    const char* Path;
    std::string Existing;  // what ResolveExisting finds
    std::string Created;   // what ResolveForCreate gives
  };
  const BlankCase cases[] = {
      {"C:\\BBS\\FILES\\UTIL\\PKZIP.EXE ", util + "/Pkzip.Exe", util + "/Pkzip.Exe"},
      {"C:\\BBS  \\FILES \\UTIL   \\PKZIP.EXE", util + "/Pkzip.Exe", util + "/Pkzip.Exe"},
      {"UTIL \\PKZIP.EXE  ", util + "/Pkzip.Exe", util + "/Pkzip.Exe"},  // from C:\BBS\FILES
      {"C:\\BBS\\FILES\\UTIL\\NEW.LST  ", "<none>", util + "/NEW.LST"},
      {"C:\\BBS\\FILES\\UTIL \\", util, "<none>"},
      {"C:\\BBS\\LONG FILE NAME.TEXT ", tree.Path("Bbs/Long File Name.text"),
       tree.Path("Bbs/Long File Name.text")},
      // Only byte 32 pads a name: a TAB or a leading blank is part of it.
      {"C:\\BBS\\FILES\\UTIL\\PKZIP.EXE\t", "<none>", util + "/PKZIP.EXE\t"},
      {"C:\\BBS\\FILES\\UTIL\\ PKZIP.EXE", "<none>", util + "/ PKZIP.EXE"},
      // A component of blanks alone names nothing.
      {"C:\\BBS\\   \\X.TXT", "<none>", "<none>"},
      {"C:\\BBS\\  ", "<none>", "<none>"},
  };
  for (const BlankCase& c : cases) {
    EXPECT_EQ(Resolve(c.Path), c.Existing) << "'" << c.Path << "'";
    EXPECT_EQ(ForCreate(c.Path), c.Created) << "'" << c.Path << "'";
  }
  EXPECT_TRUE(host::DirectoryOrFileExists("C:\\BBS \\FILES "));
}

// This compares two bare names as text, with no lookup on the host. Trailing blanks are ignored on
// both sides, whatever their number; everything else has to be equal byte for byte.
TEST_F(PathsTest, NamesThatDifferOnlyInTrailingBlanksNameOneFile) {
  EXPECT_TRUE(host::SameFileName("ALL.LST", "ALL.LST"));
  EXPECT_TRUE(host::SameFileName("ALL.LST", "ALL.LST  "));
  EXPECT_TRUE(host::SameFileName("ALL.LST ", "ALL.LST   "));
  EXPECT_FALSE(host::SameFileName("ALL.LST", "ALL.LST\t"));
  EXPECT_FALSE(host::SameFileName("ALL.LST", " ALL.LST"));
  EXPECT_FALSE(host::SameFileName("ALL.LST", "ALL.LS"));
  EXPECT_FALSE(host::SameFileName("ALL.LST", "All.Lst"));  // the names compared are spelled alike
}

TEST_F(PathsTest, TwoPathsNameOneFileWhenTheyMapToOneHostEntry) {
  EXPECT_TRUE(host::SameFile("C:\\BBS\\ALL.LST", "c:\\bbs\\all.lst"));  // alike in text
  EXPECT_TRUE(host::SameFile("C:\\BBS\\FILES\\UTIL\\PKZIP.EXE", "UTIL/pkzip.exe"));
  // NEW.LST need not exist: both paths lead to the same name in the same existing directory.
  EXPECT_TRUE(host::SameFile("C:\\BBS\\FILES\\NEW.LST", "C:\\BBS\\FILES\\..\\FILES\\NEW.LST"));
  EXPECT_TRUE(host::SameFile("D:\\X", "C:\\OTHER\\X"));  // through two drives
  EXPECT_FALSE(host::SameFile("C:\\BBS\\ALL.LST", "C:\\BBS\\ALL.ARC"));
  // With no directory NONE neither path maps to a host entry, and the texts differ by the "."
  // component, so nothing shows them to be one file.
  EXPECT_FALSE(host::SameFile("C:\\NONE\\ALL.LST", "C:\\NONE\\.\\ALL.LST"));  // no directory
}

TEST_F(PathsTest, AnEntrysHostNameIsSpelledAsTheHostKeepsIt) {
  std::string name;
  // Just the last component is given, without its directory.
  ASSERT_TRUE(host::HostEntryName("C:\\BBS\\FILES\\UTIL\\PKZIP.EXE", &name));
  EXPECT_EQ(name, "Pkzip.Exe");
  ASSERT_TRUE(host::HostEntryName("c:\\bbs\\long file name.text", &name));
  EXPECT_EQ(name, "Long File Name.text");
  EXPECT_FALSE(host::HostEntryName("C:\\BBS\\MISSING", &name));
}

TEST_F(PathsTest, ANulByteNeverReachesTheHost) {
  EXPECT_EQ(Resolve(std::string("C:\\BBS\0\\X", 9)), "<none>");
  EXPECT_EQ(ForCreate(std::string("C:\\BBS\\A\0B", 10)), "<none>");
}

TEST_F(PathsTest, TheExistenceTestPassesForDirectoriesAndOrdinaryFiles) {
  EXPECT_TRUE(host::DirectoryOrFileExists("C:\\BBS\\FILES\\UTIL"));
  EXPECT_TRUE(host::DirectoryOrFileExists("C:\\BBS\\FILES\\UTIL\\"));
  EXPECT_TRUE(host::DirectoryOrFileExists("C:\\BBS\\FILES\\UTIL\\PKZIP.EXE"));
  EXPECT_TRUE(host::DirectoryOrFileExists("C:\\BBS\\LONG FILE NAME.TEXT"));
  EXPECT_TRUE(host::DirectoryOrFileExists("C:\\"));
  EXPECT_FALSE(host::DirectoryOrFileExists("C:\\BBS\\MISSING"));
  ASSERT_EQ(mkfifo(tree.Path("Bbs/pipe").c_str(), 0644), 0);
  // The name does match the entry "pipe"; it is the FIFO's type that makes the test fail.
  EXPECT_FALSE(host::DirectoryOrFileExists("C:\\BBS\\PIPE"));
  ASSERT_EQ(symlink("nowhere", tree.Path("Bbs/dangling").c_str()), 0);
  // The link itself is in the directory, but its target does not exist, and the target is what
  // counts.
  EXPECT_FALSE(host::DirectoryOrFileExists("C:\\BBS\\DANGLING"));
}

}  // namespace
