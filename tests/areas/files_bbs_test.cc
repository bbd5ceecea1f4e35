/*
 * Lists a small DOS file area and checks the two text lists and the counters that come out. A test
 * puts files with fixed dates into a temporary tree, writes a Files.Bbs with WriteFilesBbs,
 * adjusts run.Settings and calls ListFilesBbs, which takes its input from run and leaves its
 * results there. Master() and NewFiles() then give the text of the lists for comparison with
 * hand-worked lines. UtilityAreaTest shares one rich area among tests that each change a setting
 * or the line ends, while the ListingTest cases build their own small areas. A test that lists
 * twice and compares the whole master list must create that list again in between.
 */
#include "areas/files_bbs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "areas/area_listing_fixture.h"

namespace {

// An area with every kind of Files.Bbs line. Today is 10 June 1989, FLAGNEW
// 7 days, SHOWORPHAN, the new-files list written.
class UtilityAreaTest : public ListingTest {
 protected:
  // The dates are chosen around the FLAGNEW limit: 7 days before 10 June is 3 June, so ORPHAN.DAT
  // of 5 June counts as new and OLD.BAK of 1 June does not. Changing a date or size here changes
  // the expected lines and the byte sums below.
  void SetUp() override {
    ListingTest::SetUp();
    AddFile("ARC602.EXE", 1000, 1989, 5, 1);
    AddFile("PKZ110.EXE", 2000, 1989, 6, 8);
    // Lower case on disk, but the lists show README.TXT, so this also covers the upper-casing of
    // names found in the directory.
    AddFile("readme.txt", 980, 1989, 6, 9);
    AddFile("DOC1.ZIP", 111, 1989, 1, 1);
    AddFile("DOC2.ZIP", 222, 1989, 6, 10);
    AddFile("ORPHAN.DAT", 5, 1989, 6, 5);
    AddFile("UNLISTED.TXT", 12345678, 1988, 6, 1);
    AddFile("ZERO.DAT", 0, 1988, 12, 31);
    AddFile("OLD.BAK", 7, 1989, 6, 1);
    ASSERT_EQ(mkfifo(tree.Path(area + "/FIFO.DAT").c_str(), 0644), 0);  // no ordinary file
    // A sub-directory with a file in it: neither SUBDIR nor INNER.ZIP may turn up among the
    // orphans.
    tree.Write(area + "/SUBDIR/INNER.ZIP", "x");
    // Gives the "..\A\X.ZIP" line a real file to point at, so its offline line shows that the path
    // is not followed rather than that the file is absent.
    tree.Write("bbs/a/X.ZIP", "another directory's file");
    // The first three lines are comments: one led by "-", one by a blank, one empty. The rest are
    // file lines, whose name ends at a blank or a tab. A tab in front is no comment mark, so
    // "\tTab-led line" is a file line with an empty name.
    WriteFilesBbs(CrLfLines({
        "-- Utilities --",
        " Indented comment",
        "",
        "ARC602.EXE  Archive utility",
        "pkz110.exe\tPKZIP 1.10",
        "README.TXT",
        "DOC?.ZIP Documentation",
        "MISSING.ZIP Not here any more",
        "\tTab-led line",
        "..\\A\\X.ZIP Other directory",
        "ARC602.EXE Listed again",
        "OLD.BAK Backup named",
        "FIFO.DAT Named fifo",
    }));
  }

  // Hand-worked lines of the area, with dates.
  const std::string kArc = "ARC602.EXE   " "   1000" " 05-01-89" "  " "Archive utility";
  // The literals are split by column: 13 characters of name, 7 of size, 9 of date, 2 for the
  // new-file flag, then the description. That makes 31 characters before the description. The flag
  // is "* " when the file is new.
  const std::string kPkz = "PKZ110.EXE   " "   2000" " 06-08-89" "* " "PKZIP 1.10";
  // A line with a name but no description gets this standard text.
  const std::string kReadme = "README.TXT   " "    980" " 06-09-89" "* " "No description given at upload";
  const std::string kDoc1 = "DOC1.ZIP     " "    111" " 01-01-89" "  " "Documentation";
  const std::string kDoc2 = "DOC2.ZIP     " "    222" " 06-10-89" "* " "Documentation";
  // " STORED OFF-LINE" is 16 characters, just the width of the size and date columns together (7 +
  // 9), so descriptions stay aligned.
  const std::string kMissing = "MISSING.ZIP  " " STORED OFF-LINE" "  " "Not here any more";
  const std::string kTabLed = "             " " STORED OFF-LINE" "  " "Tab-led line";
  // The name column shows the path as written in Files.Bbs.
  const std::string kOther = "..\\A\\X.ZIP   " " STORED OFF-LINE" "  " "Other directory";
  const std::string kArcAgain = "ARC602.EXE   " "   1000" " 05-01-89" "  " "Listed again";
  const std::string kOldBak = "OLD.BAK      " "      7" " 06-01-89" "  " "Backup named";
  // The name exists in the directory, but a fifo is not an ordinary file, so the line is offline
  // as if nothing were there.
  const std::string kFifo = "FIFO.DAT     " " STORED OFF-LINE" "  " "Named fifo";
  const std::string kOrphan = "ORPHAN.DAT   " "      5" " 06-05-89" "* " "Orphan";
  // Eight digits overrun the 7-character size column. The size is not cut, and the rest of the
  // line moves one place to the right.
  const std::string kUnlisted = "UNLISTED.TXT " "12345678" " 06-01-88" "  " "Orphan";
  const std::string kZero = "ZERO.DAT     " "      0" " 12-31-88" "  " "Orphan";

  // Found and written counts are passed separately because KILLOFFLINE and NOCOMMENTS suppress
  // output without changing what was counted.
  void ExpectCounters(long listed, long comments, long comments_written, long offline, long offline_written,
                      long orphans_written) const {
    // The same in every caller, since no setting used here changes which files are in the table.
    // SetUp adds nine ordinary files with AddFile, so one of them is not counted, and neither are
    // files.bbs, the fifo and SUBDIR.
    EXPECT_EQ(run.Files.DirCount, 8);
    EXPECT_EQ(run.Listing.ListedCount, listed);
    EXPECT_EQ(run.Listing.CommentCount, comments);
    EXPECT_EQ(run.Listing.CommentsWritten, comments_written);
    EXPECT_EQ(run.Listing.OfflineCount, offline);
    EXPECT_EQ(run.Listing.OfflineWritten, offline_written);
    EXPECT_EQ(run.Listing.OrphansWritten, orphans_written);
  }
};

TEST_F(UtilityAreaTest, EveryKindOfLineWithDates) {
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", "-- Utilities --", " Indented comment", "", kArc, kPkz, kReadme, kDoc1, kDoc2,
                                 kMissing, kTabLed, kOther, kArcAgain, kOldBak, kFifo,
                                 // ListedCount 7 is below DirCount 8, so every file that no
                                 // line listed follows, in directory order.
                                 kOrphan, kUnlisted, kZero}));
  // The new-files list leaves the flag column blank, as its entries are all new. They come in the
  // order of the master list, with the new orphan last.
  EXPECT_EQ(NewFiles(), CrLfLines({
                            "",
                            "PKZ110.EXE   " "   2000" " 06-08-89" "  " "PKZIP 1.10",
                            "README.TXT   " "    980" " 06-09-89" "  " "No description given at upload",
                            "DOC2.ZIP     " "    222" " 06-10-89" "  " "Documentation",
                            "ORPHAN.DAT   " "      5" " 06-05-89" "  " "Orphan",
                        }));
  // ListedCount counts entries, not different files: ARC602.EXE twice, PKZ110.EXE, README.TXT, two
  // files for DOC?.ZIP and OLD.BAK make 7. The 4 offline lines are the missing file, the tab-led
  // line, the path and the fifo.
  ExpectCounters(7, 3, 3, 4, 4, 3);
  // 7 listed entries and 3 orphans. Offline lines add nothing.
  EXPECT_EQ(run.Counts.AreaFiles, 10);
  // The 1000 bytes of ARC602.EXE stand in the sum twice, once for each line that names it.
  EXPECT_EQ(run.Counts.AreaBytes, 1000 + 2000 + 980 + 111 + 222 + 1000 + 7 + 5 + 12345678 + 0);
  EXPECT_EQ(run.Counts.AreaNewFiles, 4);
  EXPECT_EQ(run.Counts.AreaNewBytes, 2000 + 980 + 222 + 5);
  EXPECT_EQ(run.Counts.TotalFiles, 10);
  EXPECT_EQ(console, "");
}

// Without the date column the offline mark shrinks to "OFFLINE", the 7 characters of the size
// column, so descriptions still line up. New files keep their flag, as it depends on the file's
// date and not on whether the date is shown.
TEST_F(UtilityAreaTest, EveryKindOfLineWithoutDates) {
  run.Settings.NoDate = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({
                          "",
                          "-- Utilities --",
                          " Indented comment",
                          "",
                          "ARC602.EXE   " "   1000" "  " "Archive utility",
                          "PKZ110.EXE   " "   2000" "* " "PKZIP 1.10",
                          "README.TXT   " "    980" "* " "No description given at upload",
                          "DOC1.ZIP     " "    111" "  " "Documentation",
                          "DOC2.ZIP     " "    222" "* " "Documentation",
                          "MISSING.ZIP  " "OFFLINE" "  " "Not here any more",
                          "             " "OFFLINE" "  " "Tab-led line",
                          "..\\A\\X.ZIP   " "OFFLINE" "  " "Other directory",
                          "ARC602.EXE   " "   1000" "  " "Listed again",
                          "OLD.BAK      " "      7" "  " "Backup named",
                          "FIFO.DAT     " "OFFLINE" "  " "Named fifo",
                          "ORPHAN.DAT   " "      5" "* " "Orphan",
                          "UNLISTED.TXT " "12345678" "  " "Orphan",
                          "ZERO.DAT     " "      0" "  " "Orphan",
                      }));
  EXPECT_EQ(NewFiles(), CrLfLines({
                            "",
                            "PKZ110.EXE   " "   2000" "  " "PKZIP 1.10",
                            "README.TXT   " "    980" "  " "No description given at upload",
                            "DOC2.ZIP     " "    222" "  " "Documentation",
                            "ORPHAN.DAT   " "      5" "  " "Orphan",
                        }));
}

TEST_F(UtilityAreaTest, KillOfflineDropsOfflineLinesButCountsThem) {
  run.Settings.KillOffline = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", "-- Utilities --", " Indented comment", "", kArc, kPkz, kReadme, kDoc1, kDoc2,
                                 kArcAgain, kOldBak, kOrphan, kUnlisted, kZero}));
  // Four offline lines are found and none written, and the orphans are unaffected.
  ExpectCounters(7, 3, 3, 4, 0, 3);
}

// The empty line that opens the area's list is not a comment from Files.Bbs, so it stays when
// comments are dropped.
TEST_F(UtilityAreaTest, NoCommentsDropsCommentLinesButCountsThem) {
  run.Settings.NoComments = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", kArc, kPkz, kReadme, kDoc1, kDoc2, kMissing, kTabLed, kOther, kArcAgain,
                                 kOldBak, kFifo, kOrphan, kUnlisted, kZero}));
  ExpectCounters(7, 3, 0, 4, 4, 3);
}

TEST_F(UtilityAreaTest, WithoutShowOrphanNoOrphanIsListed) {
  run.Settings.ShowOrphan = false;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", "-- Utilities --", " Indented comment", "", kArc, kPkz, kReadme, kDoc1, kDoc2,
                                 kMissing, kTabLed, kOther, kArcAgain, kOldBak, kFifo}));
  ExpectCounters(7, 3, 3, 4, 4, 0);
}

// An untouched list is an empty file, without even the opening empty line that an area normally
// writes. The new files are still counted.
TEST_F(UtilityAreaTest, WithoutTheNewFilesListItIsNotTouched) {
  run.Settings.NewFile = false;
  ListFilesBbs(run);
  // One opening line, 3 comments, 11 file entries (DOC?.ZIP gives two) and 3 orphans make 18.
  EXPECT_EQ(ListLines(Master()).size(), 18u);
  EXPECT_EQ(NewFiles(), "");
  EXPECT_EQ(run.Counts.AreaNewFiles, 4);
}

// With nothing flagged as new, the new-files list still gets its opening line for the area, and
// the new counts are 0 rather than -1.
TEST_F(UtilityAreaTest, WithoutFlagNewTheNewFilesListGetsOnlyTheEmptyLine) {
  run.Settings.FlagNew = false;
  ListFilesBbs(run);
  for (const std::string& line : ListLines(Master())) EXPECT_EQ(line.find("* "), std::string::npos) << line;
  EXPECT_EQ(NewFiles(), CrLfLines({""}));
  EXPECT_EQ(run.Counts.AreaNewFiles, 0);
  EXPECT_EQ(run.Counts.AreaNewBytes, 0);
}

// The CR LF text from SetUp is the reference. It is split into lines and joined again with bare
// LF, then bare CR, and each must give the same master list.
TEST_F(UtilityAreaTest, LineEndsOfEveryKindGiveTheSameList) {
  ListFilesBbs(run);
  const std::string expected = Master();
  const std::string crlf = tree.Read(area + "/files.bbs");
  for (const std::string& line_end : {std::string("\n"), std::string("\r")}) {
    std::string text;
    for (const std::string& line : ListLines(crlf)) text += line + line_end;
    WriteFilesBbs(text);
    // Starts the master list afresh, so that Master() holds this pass alone. The new-files list is
    // not created again and so is not compared.
    ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &run.Lists.Master));
    ListFilesBbs(run);
    EXPECT_EQ(Master(), expected) << (line_end == "\n" ? "LF" : "CR");
  }
}

// Without a Files.Bbs the directory is still read (DirCount 2), but its files are not listed as
// orphans, although both would count as new by date. Both lists get the notice instead.
TEST_F(ListingTest, NoFilesBbsListsNothingOfTheArea) {
  AddFile("A.ZIP", 1, 1989, 6, 10);
  AddFile("B.ZIP", 1, 1989, 6, 10);
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", "> No files in this area"}));
  EXPECT_EQ(NewFiles(), CrLfLines({"", "> No files in this area"}));
  // -1 marks an area without a Files.Bbs, as distinct from 0, an area that was listed but has no
  // new files.
  EXPECT_EQ(run.Counts.AreaNewFiles, -1);
  EXPECT_EQ(run.Counts.AreaFiles, 0);
  EXPECT_EQ(run.Files.DirCount, 2);
  EXPECT_EQ(run.Listing.OrphansWritten, 0);
}

// A missing directory gives the same notice and the same -1 as a missing Files.Bbs, and with
// NewFile off the new-files list stays empty.
TEST_F(ListingTest, NoAreaDirectoryAndNoNewFilesList) {
  run.Settings.NewFile = false;
  run.Area.AreaDirectory = "C:\\Nowhere\\";
  run.Area.FilesBbsPath = "C:\\Nowhere\\Files.Bbs";
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", "> No files in this area"}));
  EXPECT_EQ(NewFiles(), "");
  EXPECT_EQ(run.Counts.AreaNewFiles, -1);
  EXPECT_EQ(run.Files.DirCount, 0);
}

// A file of no bytes is read as one empty line, which is a comment. The master list therefore
// begins with two empty lines: the area's opening line and that comment. Nothing is listed by
// name, so both files follow as orphans.
TEST_F(ListingTest, EmptyFilesBbsIsOneEmptyComment) {
  AddFile("A.ZIP", 10, 1989, 6, 10);
  AddFile("B.ZIP", 20, 1989, 1, 1);
  WriteFilesBbs("");
  ListFilesBbs(run);
  const std::string a = "A.ZIP        " "     10" " 06-10-89" "* " "Orphan";
  const std::string b = "B.ZIP        " "     20" " 01-01-89" "  " "Orphan";
  EXPECT_EQ(Master(), CrLfLines({"", "", a, b}));
  EXPECT_EQ(NewFiles(), CrLfLines({"", "A.ZIP        " "     10" " 06-10-89" "  " "Orphan"}));
  EXPECT_EQ(run.Listing.CommentCount, 1);
  EXPECT_EQ(run.Listing.CommentsWritten, 1);
  EXPECT_EQ(run.Listing.OrphansWritten, 2);
  EXPECT_EQ(run.Counts.AreaNewFiles, 1);
}

TEST_F(ListingTest, EmptyFilesBbsWithNoComments) {
  AddFile("A.ZIP", 10, 1989, 6, 10);
  WriteFilesBbs("");
  run.Settings.NoComments = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", "A.ZIP        " "     10" " 06-10-89" "* " "Orphan"}));
  EXPECT_EQ(run.Listing.CommentCount, 1);
  EXPECT_EQ(run.Listing.CommentsWritten, 0);
}

// A Files.Bbs that yields no output is not a missing one: the notice does not appear and
// AreaNewFiles is 0, not -1.
TEST_F(ListingTest, CommentsOnlyWithNoCommentsListsNothing) {
  WriteFilesBbs(CrLfLines({"-- one", " two", "", "-- four"}));
  run.Settings.NoComments = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({""}));
  EXPECT_EQ(NewFiles(), CrLfLines({""}));
  EXPECT_EQ(run.Listing.CommentCount, 4);
  EXPECT_EQ(run.Counts.AreaNewFiles, 0);
}

// The comment is 1 + 78 characters plus "CUT OFF", so just the tail goes. The LONG.ZIP line is
// exactly 79 (9 + 70) and is read whole. Its description is cut on output instead: without dates
// 22 characters stand before it, leaving 79 - 22 = 57.
TEST_F(ListingTest, LinesAreCutAt79AndCtrlZEndsTheFile) {
  AddFile("LONG.ZIP", 1, 1989, 1, 1);
  const std::string comment = " " + std::string(78, 'c') + "CUT OFF";
  WriteFilesBbs(comment + "\r\n" + "LONG.ZIP " + std::string(70, 'd') + "\r\nLAST.ZIP Before the end\r\n\x1A" +
                "AFTER.ZIP Never read\r\n");
  run.Settings.NoDate = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", " " + std::string(78, 'c'),
                                 "LONG.ZIP     " "      1" "  " + std::string(57, 'd'),
                                 "LAST.ZIP     " "OFFLINE" "  " "Before the end"}));
  // LAST.ZIP alone. A count of 2 would mean that the line after Ctrl-Z was read.
  EXPECT_EQ(run.Listing.OfflineCount, 1);
}

// With dates 31 characters stand before the description, so 79 - 31 = 48 of the 60 remain. The
// digits and letters show where the cut falls, and the offline line is cut at the same place.
TEST_F(ListingTest, DescriptionOfSixtyCharacters) {
  const std::string sixty = "123456789a123456789b123456789c123456789d123456789e123456789f";
  AddFile("LONG.ZIP", 1, 1989, 1, 1);
  WriteFilesBbs(CrLfLines({"LONG.ZIP " + sixty, "GONE.ZIP " + sixty}));
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"",
                                 "LONG.ZIP     " "      1" " 01-01-89" "  "
                                 "123456789a123456789b123456789c123456789d12345678",
                                 "GONE.ZIP     " " STORED OFF-LINE" "  "
                                 "123456789a123456789b123456789c123456789d12345678"}));
}

// A "?" also matches no character at the end of a name, so "a?.txt" takes A.TXT. "*" without a dot
// takes names without an extension, and LONGFILENAME is cut to its first eight characters. Matches
// come in name order, and a file may appear again under each later pattern that fits it.
TEST_F(ListingTest, WildcardsMatchByDosRules) {
  for (const char* name : {"A.TXT", "AB.TXT", "ABC.TXT", "LONGFILE", "NOEXT", "DOC.ZIP"})
    AddFile(name, 1, 1989, 1, 1);
  // FILES.BBS is listed with its own size, 156 bytes, so a change to the text of any line here
  // also changes the expected lists.
  WriteFilesBbs(CrLfLines({
      "a?.txt Up to two letters",
      "* No extension",
      "LONGFILENAME Cut to eight",
      "*.bbs Own file",
      "*.ARJ Nothing",
      "?B*.TXT Second letter B",
      "*.T?T Any T?T",
      "*.* Everything",
  }));
  tree.SetTime(area + "/files.bbs", UtcSeconds(1989, 1, 1, 12));
  run.Settings.NoDate = true;
  run.Settings.FlagNew = false;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({
                          "",
                          "A.TXT        " "      1" "  " "Up to two letters",
                          "AB.TXT       " "      1" "  " "Up to two letters",
                          "LONGFILE     " "      1" "  " "No extension",
                          "NOEXT        " "      1" "  " "No extension",
                          "LONGFILE     " "      1" "  " "Cut to eight",
                          "FILES.BBS    " "    156" "  " "Own file",
                          "*.ARJ        " "OFFLINE" "  " "Nothing",
                          "AB.TXT       " "      1" "  " "Second letter B",
                          "ABC.TXT      " "      1" "  " "Second letter B",
                          "A.TXT        " "      1" "  " "Any T?T",
                          "AB.TXT       " "      1" "  " "Any T?T",
                          "ABC.TXT      " "      1" "  " "Any T?T",
                          "A.TXT        " "      1" "  " "Everything",
                          "AB.TXT       " "      1" "  " "Everything",
                          "ABC.TXT      " "      1" "  " "Everything",
                          "DOC.ZIP      " "      1" "  " "Everything",
                          "FILES.BBS    " "    156" "  " "Everything",
                          "LONGFILE     " "      1" "  " "Everything",
                          "NOEXT        " "      1" "  " "Everything",
                      }));
  EXPECT_EQ(run.Files.DirCount, 6);
  // 2 + 2 + 1 + 1 + 2 + 3 + 7 matches. *.ARJ matches nothing and is the one offline line.
  // FILES.BBS counts here though it is not among the 6 files of DirCount.
  EXPECT_EQ(run.Listing.ListedCount, 18);
  EXPECT_EQ(run.Listing.OfflineCount, 1);
}

// Three files, two never listed; a file named twice and FILES.BBS (outside
// the table) bring ListedCount to DirCount, so no orphan is listed.
TEST_F(ListingTest, OrphansOnlyWhileListedCountIsBelowDirCount) {
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) AddFile(name, 1, 1989, 1, 1);
  // The text is 46 bytes with its line ends, the size expected for FILES.BBS below. The lower-case
  // "a.zip" matches A.ZIP.
  WriteFilesBbs(CrLfLines({"A.ZIP First", "FILES.BBS Own list", "a.zip Again"}));
  run.Settings.NoDate = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", "A.ZIP        " "      1" "  " "First",
                                 "FILES.BBS    " "     46" "  " "Own list",
                                 "A.ZIP        " "      1" "  " "Again"}));
  EXPECT_EQ(run.Listing.ListedCount, 3);
  EXPECT_EQ(run.Files.DirCount, 3);
  EXPECT_EQ(run.Listing.OrphansWritten, 0);
}

// A Files.Bbs name is a name in the area's own directory: whatever path it
// holds, it lists no file of another directory and becomes an offline line.
TEST_F(ListingTest, NamesWithAPathListNoOtherDirectorysFiles) {
  // Copies of X.ZIP outside the area, so that a path that was followed would find a file. The copy
  // in the area itself must be listed by the plain name alone.
  tree.Write("bbs/a/X.ZIP", "x");
  tree.Write("X.ZIP", "x");
  tree.Write(area + "/X.ZIP", "x");
  tree.SetTime(area + "/X.ZIP", UtcSeconds(1989, 1, 1, 12));
  WriteFilesBbs(CrLfLines({"..\\A\\X.ZIP Up and over", "../A/X.ZIP Slashes", "C:X.ZIP Drive", "\\X.ZIP Root",
                           "C:\\X.ZIP Drive root", "..\\A\\*.* Wildcard", "/X.ZIP Slash root", "X.ZIP Here"}));
  run.Settings.NoDate = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({
                          "",
                          "..\\A\\X.ZIP   " "OFFLINE" "  " "Up and over",
                          "../A/X.ZIP   " "OFFLINE" "  " "Slashes",
                          "C:X.ZIP      " "OFFLINE" "  " "Drive",
                          "\\X.ZIP       " "OFFLINE" "  " "Root",
                          "C:\\X.ZIP     " "OFFLINE" "  " "Drive root",
                          "..\\A\\*.*     " "OFFLINE" "  " "Wildcard",
                          "/X.ZIP       " "OFFLINE" "  " "Slash root",
                          "X.ZIP        " "      1" "  " "Here",
                      }));
  EXPECT_EQ(run.Listing.OfflineCount, 7);
  EXPECT_EQ(run.Listing.ListedCount, 1);
}

// The first area leaves one listed file, one offline line and one comment. If they carried over,
// the second would show OfflineCount 2 instead of 1. TotalFiles runs across areas and keeps the 1
// of the first.
TEST_F(ListingTest, EachAreaStartsItsCountersAfresh) {
  AddFile("A.ZIP", 1, 1989, 1, 1);
  WriteFilesBbs(CrLfLines({"A.ZIP x", "B.ZIP y", "-- c"}));
  ListFilesBbs(run);
  // Must come before the next WriteFilesBbs, so that the text goes to the second area and not over
  // the first.
  UseArea("bbs/two", "C:\\Bbs\\Two\\");
  WriteFilesBbs(CrLfLines({"C.ZIP z"}));
  ListFilesBbs(run);
  EXPECT_EQ(run.Files.DirCount, 0);
  EXPECT_EQ(run.Listing.ListedCount, 0);
  EXPECT_EQ(run.Listing.CommentCount, 0);
  EXPECT_EQ(run.Listing.OfflineCount, 1);
  EXPECT_EQ(run.Counts.AreaNewFiles, 0);
  EXPECT_EQ(run.Counts.TotalFiles, 1);
}

// F names exist and are listed, G names are missing and go offline, H names exist without a line
// and become orphans. The 1200 listed stay below DirCount 1900 (1200 + 700), so the orphans are
// listed.
TEST_F(ListingTest, NoCapOnLinesOrListedNames) {
  std::string files_bbs;
  for (int i = 0; i < 1200; ++i) {
    const std::string name = "F" + std::to_string(10000 + i) + ".ZIP";
    tree.Write(area + "/" + name, "");
    files_bbs += name + " File\r\n" + "G" + std::to_string(10000 + i) + ".ZIP Gone\r\n";
  }
  for (int i = 0; i < 700; ++i) tree.Write(area + "/H" + std::to_string(10000 + i) + ".ZIP", "");
  WriteFilesBbs(files_bbs);
  // Dates are set just for the two files whose whole lines are compared. FlagNew is turned off so
  // that no flag depends on the dates of the rest.
  tree.SetTime(area + "/F11199.ZIP", UtcSeconds(1989, 1, 1, 12));
  tree.SetTime(area + "/H10699.ZIP", UtcSeconds(1989, 1, 1, 12));
  run.Settings.FlagNew = false;
  ListFilesBbs(run);
  EXPECT_EQ(run.Files.DirCount, 1900);
  EXPECT_EQ(run.Listing.ListedCount, 1200);
  EXPECT_EQ(run.Listing.OfflineCount, 1200);
  EXPECT_EQ(run.Listing.OrphansWritten, 700);
  const std::vector<std::string> lines = ListLines(Master());
  ASSERT_EQ(lines.size(), 1u + 2400u + 700u);
  // Index 0 is the opening empty line and each F line is followed by its G line, so file i stands
  // at 1 + 2 * i: 1199 gives 2399.
  EXPECT_EQ(lines[2399], "F11199.ZIP   " "      0" " 01-01-89" "  " "File");
  EXPECT_EQ(lines.back(), "H10699.ZIP   " "      0" " 01-01-89" "  " "Orphan");
}

}  // namespace
