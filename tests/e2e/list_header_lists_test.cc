// Whole master and new-files lists of a complete run: header file, title
// boxes, extra file, area headings, area totals and the closing box.
#include "e2e/list_header_fixture.h"

namespace {

// The three areas cover three title sources and three endings: UTIL has a description and a new
// file, GAMES takes its title from Dir.Bbs and has only an old file, EMPTY has nothing but its
// path. Both lists are compared whole, so a shifted column or a lost blank line fails the test.
TEST_F(ListDocumentRun, MasterAndNewFilesListsReadAsDesigned) {
  // Longer than a header line may be: the lists keep the first 80 of these 100 letters and drop
  // the rest without wrapping.
  const std::string long_line(100, 'L');
  tree.Write("BBS/HEADER.TXT", "Welcome to The Opus Board\r\n" + long_line + "\r\n");
  // This line ends in a bare LF, yet it is expected in the list with the same line ending as the
  // lines around it.
  tree.Write("BBS/EXTRA.TXT", "Uploads get 2 downloads each.\n");
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
             "FLAGNEW 14\r\n"
             "BOXTYPE 1\r\n"
             "HEADER C:\\BBS\\HEADER.TXT\r\n"
             "EXTRA C:\\BBS\\EXTRA.TXT\r\n"
             "AREA C:\\FILES\\UTIL Utilities\r\n"
             "AREA C:\\FILES\\GAMES\r\n"
             "AREA C:\\FILES\\EMPTY\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  const std::string header = CrLfLines({"Welcome to The Opus Board", std::string(80, 'L')});
  // The bar is the title plus two blanks on each side: UTILITIES has 9 letters, so 9 + 4 = 13
  // between the corners. The AREA description is shown in capitals.
  const std::string util_box = CrLfLines({"", "\xDA" + std::string(13, '\xC4') + "\xBF",
                                          "\xB3  UTILITIES  \xB3", "\xC0" + std::string(13, '\xC4') + "\xD9"});
  // Only the first line of Dir.Bbs becomes the title, 13 characters and so a bar of 17; its second
  // line must not appear.
  const std::string games_box = CrLfLines({"", "\xDA" + std::string(17, '\xC4') + "\xBF",
                                           "\xB3  THE GAME ROOM  \xB3", "\xC0" + std::string(17, '\xC4') + "\xD9"});
  // With no description and no Dir.Bbs the path itself is the title, closing backslash included:
  // 15 + 4 = 19.
  const std::string empty_box = CrLfLines({"", "\xDA" + std::string(19, '\xC4') + "\xBF",
                                           "\xB3  C:\\FILES\\EMPTY\\  \xB3", "\xC0" + std::string(19, '\xC4') + "\xD9"});

  // The extra file follows the header box directly, before the first area. PKZIP.EXE is under 14
  // days old and gets the asterisk; the other files keep a blank in that column so the
  // descriptions stay aligned. The closing box adds up the areas: 2 + 1 + 0 files and 1234 + 5 + 0
  // bytes.
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"),
            header +
                CrLfLines({kSingleTop,
                           "\xB3      Master List of ALL files in system on Friday, May 5, 1989 at 09:30     \xB3",
                           kSingleEmpty,
                           "\xB3    Files marked with * following the FileDate are less than 14 days old.    \xB3",
                           kSingleBottom, "Uploads get 2 downloads each."}) +
                util_box +
                CrLfLines({"", "PKZIP.EXE       1000 05-03-89* Zip archiver",
                           "OLD.ZIP          234 01-10-89  An old file", "",
                           "> Total of 2 files (1234 bytes) in this Area"}) +
                games_box +
                CrLfLines({"", "TETRIS.ZIP         5 12-25-88  Falling blocks", "",
                           "> Total of 1 file (5 bytes) in this Area"}) +
                empty_box + CrLfLines({"", "> No files in this area"}) +
                CrLfLines({"", kSingleTop,
                           "\xB3 Total number of files =     3             Total number of bytes =      1239 \xB3",
                           kSingleEmpty, kSingleTrailer, kSingleBottom}));

  // The new-files list repeats the header file but not the extra file, and carries no asterisk
  // since each file in it is new. GAMES and EMPTY keep their headings with different notices: one
  // has files but no new ones, the other has no files at all, and only the first notice ends in a
  // full stop.
  EXPECT_EQ(tree.Read("LISTS/Newfiles.Lst"),
            header +
                CrLfLines({kSingleTop,
                           "\xB3      Master List of NEW files in system on Friday, May 5, 1989 at 09:30     \xB3",
                           kSingleEmpty,
                           "\xB3     This listing only contains the files that are less than 14 days old.    \xB3",
                           kSingleBottom}) +
                util_box +
                CrLfLines({"", "PKZIP.EXE       1000 05-03-89  Zip archiver", "",
                           "> Total of 1 NEW file (1000 bytes) in this Area"}) +
                games_box + CrLfLines({"", "> No NEW files in this area."}) +
                empty_box + CrLfLines({"", "> No files in this area"}) +
                CrLfLines({"", kSingleTop,
                           "\xB3 Total number of files =     1             Total number of bytes =      1000 \xB3",
                           kSingleEmpty, kSingleTrailer, kSingleBottom}));

  // Redirected output carries no area title, only the progress lines.
  EXPECT_NE(result.Output.find(
                "PROCESSING: C:\\Files\\Util\\ ........................ Files=00002 Bytes=000001234\n"
                "PROCESSING: C:\\Files\\Games\\ ....................... Files=00001 Bytes=000000005\n"
                "PROCESSING: C:\\Files\\Empty\\ ....................... Files=00000 Bytes=000000000\n"
                "\n"
                "ORGANIZING: Master Files List ..................... Files=00003 Bytes=000001239\n"
                "ORGANIZING: New Files List ........................ Files=00001 Bytes=000001000\n"),
            std::string::npos)
      << result.Output;
  // The progress line spells the area as its path, C:\Files\Util\, so this word could only come
  // from a printed title.
  EXPECT_EQ(result.Output.find("UTILITIES"), std::string::npos);
}

TEST_F(ListDocumentRun, EveryBoxTypeFramesTheHeaderAndTheTrailer) {
  // Code page 437 frame characters. Type 0 has hyphens for corners and bars but blanks at the
  // sides, type 1 is single and type 2 double; type 3 pairs double sides with single bars, type 4
  // the reverse.
  struct Style {
    const char* Type;
    char TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical;
  } styles[] = {
      {"0", '-', '-', '-', '-', '-', ' '},
      {"1", '\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},
      {"2", '\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},
      {"3", '\xD6', '\xB7', '\xD3', '\xBD', '\xC4', '\xBA'},
      {"4", '\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'},
  };
  for (const Style& s : styles) {
    SCOPED_TRACE(s.Type);
    // Each pass replaces the configuration and the list of the pass before. Without FLAGNEW the
    // header box holds its title line alone.
    tree.Write("VELLUMEX.CFG", std::string("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nBOXTYPE ") + s.Type +
                                   "\r\nAREA C:\\FILES\\GAMES\r\n");
    const RunResult result = Run();
    // This leaves the whole test, so later styles are not tried after a failed run; a list that
    // merely differs lets the loop go on.
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const std::string top = s.TopLeft + std::string(77, s.Horizontal) + s.TopRight;
    const std::string bottom = s.BottomLeft + std::string(77, s.Horizontal) + s.BottomRight;
    // The area box is drawn in the same style: THE GAME ROOM has 13 characters, plus 4 blanks.
    const std::string bar(17, s.Horizontal);
    // The std::string wrappers are needed: a char added to a plain literal would move the pointer
    // instead of joining text.
    EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"),
              CrLfLines({top,
                         s.Vertical +
                             std::string("      Master List of ALL files in system on Friday, May 5, 1989 at 09:30     ") +
                             s.Vertical,
                         bottom, "", s.TopLeft + bar + s.TopRight,
                         s.Vertical + std::string("  THE GAME ROOM  ") + s.Vertical,
                         s.BottomLeft + bar + s.BottomRight, "",
                         "TETRIS.ZIP         5 12-25-88  Falling blocks", "",
                         "> Total of 1 file (5 bytes) in this Area", "", top,
                         s.Vertical +
                             std::string(" Total number of files =     1             Total number of bytes =         5 ") +
                             s.Vertical,
                         s.Vertical + std::string(77, ' ') + s.Vertical,
                         s.Vertical +
                             std::string(" Compiled using Vellumex v1.50 - Freeware for the Sysops of Opus and FidoNet ") +
                             s.Vertical,
                         bottom}));
  }
}

}  // namespace
