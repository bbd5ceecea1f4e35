// Whole lists under the options that change the list documents: NOTOTAL,
// NOBIGTITLE, NODATE, FLAGCHAR, an empty header file, a missing extra file,
// and SYSTEMBBS taking every area title from Dir.Bbs or the path.
#include "e2e/list_header_fixture.h"
#include "support/opus_area_file.h"

namespace {

// Most options here take something away, so the test also pins what has to stay: the notices of
// areas without files to list, and the grand totals in the closing box.
TEST_F(ListDocumentRun, HyphenBoxesWithoutTotalsBigTitlesOrDates) {
  tree.Write("BBS/EMPTY.HDR", "");
  // FLAGNEW has no number here, and the lists then speak of 7 days. MISSING.EXI is never written:
  // the run must still succeed and leave nothing in its place.
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
             "BOXTYPE 0\r\n"
             "FLAGNEW\r\n"
             "FLAGCHAR +\r\n"
             "NODATE\r\n"
             "NOTOTAL\r\n"
             "NOBIGTITLE\r\n"
             "HEADER C:\\BBS\\EMPTY.HDR\r\n"
             "EXTRA C:\\BBS\\MISSING.EXI\r\n"
             "AREA C:\\FILES\\UTIL Utilities for DOS\r\n"
             "AREA C:\\FILES\\GAMES\r\n"
             "AREA c:\\files\\empty\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  // With type 0 the corners are hyphens too, so a rule is 1 + 77 + 1 = 79 characters without a
  // break.
  const std::string rule(79, '-');
  const std::string blank(79, ' ');
  // The side characters are blanks, which makes three blanks on each side of the title: 17 + 6 =
  // 23. NOBIGTITLE keeps the description in its own case.
  const std::string util_box = CrLfLines({"", std::string(23, '-'), "   Utilities for DOS   ", std::string(23, '-')});
  const std::string games_box = CrLfLines({"", std::string(19, '-'), "   The game room   ", std::string(19, '-')});
  // The lower-case path of the AREA statement comes out as C:\Files\Empty\, not as it was typed
  // and not in capitals.
  const std::string empty_box = CrLfLines({"", std::string(21, '-'), "   C:\\Files\\Empty\\   ", std::string(21, '-')});
  const std::string trailer_line =
      "  Compiled using Vellumex v1.50 - Freeware for the Sysops of Opus and FidoNet  ";

  // The empty header file still yields one blank line above the box. Without dates the flag moves
  // up behind the size, and the sentence in the box names FileSize instead of FileDate. NOTOTAL
  // removes the area totals together with the blank line before them.
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"),
            CrLfLines({"", rule,
                       "       Master List of ALL files in system on Friday, May 5, 1989 at 09:30      ", blank,
                       "     Files marked with + following the FileSize are less than  7 days old.     ", rule}) +
                util_box +
                CrLfLines({"", "PKZIP.EXE       1000+ Zip archiver", "OLD.ZIP          234  An old file"}) +
                games_box + CrLfLines({"", "TETRIS.ZIP         5  Falling blocks"}) + empty_box +
                CrLfLines({"", "> No files in this area"}) +
                CrLfLines({"", rule,
                           "  Total number of files =     3             Total number of bytes =      1239  ",
                           blank, trailer_line, rule}));

  // PKZIP.EXE is within the 7 days as well, but shows no plus sign here: the flag belongs to the
  // master list.
  EXPECT_EQ(tree.Read("LISTS/Newfiles.Lst"),
            CrLfLines({"", rule,
                       "       Master List of NEW files in system on Friday, May 5, 1989 at 09:30      ", blank,
                       "      This listing only contains the files that are less than  7 days old.     ", rule}) +
                util_box + CrLfLines({"", "PKZIP.EXE       1000  Zip archiver"}) + games_box +
                CrLfLines({"", "> No NEW files in this area."}) + empty_box +
                CrLfLines({"", "> No files in this area"}) +
                CrLfLines({"", rule,
                           "  Total number of files =     1             Total number of bytes =      1000  ",
                           blank, trailer_line, rule}));
}

TEST_F(ListDocumentRun, SystemBbsTakesEveryTitleFromDirBbsOrThePath) {
  tree.Write("OPUS/SYSTEM.BBS", "Opus system file");
  // One area path ends in a backslash and the other does not; both forms must lead to their area.
  tree.Write("OPUS/SYSTEM1.BBS", OpusAreaFile("C:\\FILES\\UTIL\\", 20));
  tree.Write("OPUS/SYSTEM2.BBS", OpusAreaFile("C:\\FILES\\GAMES", 20));
  // UTIL is named here and in SYSTEM1.BBS but must be listed once, or the closing box would count
  // 5 files instead of 3.
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "BOXTYPE 1\r\n"
             "SYSTEMBBS C:\\OPUS\r\n"
             "AREA C:\\FILES\\UTIL Utilities\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // UTIL has no Dir.Bbs, so its title is the path: 14 characters plus 4 blanks give the bar of 18.
  // EMPTY is named by neither source and does not appear. PKZIP.EXE is recent but unmarked, as
  // FLAGNEW is not set.
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"),
            CrLfLines({kSingleTop,
                       "\xB3      Master List of ALL files in system on Friday, May 5, 1989 at 09:30     \xB3",
                       kSingleBottom,
                       // The description of the AREA statement is not used.
                       "", "\xDA" + std::string(18, '\xC4') + "\xBF", "\xB3  C:\\FILES\\UTIL\\  \xB3",
                       "\xC0" + std::string(18, '\xC4') + "\xD9", "",
                       "PKZIP.EXE       1000 05-03-89  Zip archiver", "OLD.ZIP          234 01-10-89  An old file",
                       "", "> Total of 2 files (1234 bytes) in this Area",
                       "", "\xDA" + std::string(17, '\xC4') + "\xBF", "\xB3  THE GAME ROOM  \xB3",
                       "\xC0" + std::string(17, '\xC4') + "\xD9", "",
                       "TETRIS.ZIP         5 12-25-88  Falling blocks", "",
                       "> Total of 1 file (5 bytes) in this Area",
                       "", kSingleTop,
                       "\xB3 Total number of files =     3             Total number of bytes =      1239 \xB3",
                       kSingleEmpty, kSingleTrailer, kSingleBottom}));
}

}  // namespace
