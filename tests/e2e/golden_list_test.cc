// One whole run over a small BBS of three areas, its master list and
// new-files list compared byte for byte with lists written out by hand.
//
// The clock stands at Friday, January 4, 1991, 08:05 UTC and FLAGNEW is 10,
// so a file is new when its age is 9 days or less: today's day number is 4
// (369 for a file of 1990, which counts 365 more), and a 1990 file of
// 26 December (360) is 9 days old, one of 25 December (359) 10 days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/end_to_end.h"

namespace {

// BOXTYPE 2, the double-line boxes: corners 201 187 200 188, horizontal 205,
// vertical 186.
const std::string kTop = BoxLine('\xC9', '\xCD', '\xBB');
const std::string kBottom = BoxLine('\xC8', '\xCD', '\xBC');
const std::string kEmptyBoxLine = BoxLine('\xBA', ' ', '\xBA');

class GoldenListRun : public EndToEndRun {
 protected:
  GoldenListRun() : EndToEndRun(UtcSeconds(1991, 1, 4, 8, 5, 0)) {}

  void AddFile(const std::string& path, std::size_t size, int year, int month, int day, int hour = 12) {
    tree.Write(path, std::string(size, 'z'));
    tree.SetTime(path, UtcSeconds(year, month, day, hour));
  }

  void SetUp() override {
    tree.MakeDir("LISTS");
    tree.Write("TEXT/HEAD.TXT",
               "Welcome to The Vellum BBS - 1:234/567\r\n"
               "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345\r\n");
    tree.Write("TEXT/INFO.TXT", "Call us at 300-2400 baud.\r\n\r\n");

    // UTIL: comments, a tab separator, a name alone in lower case, a
    // wildcard, a 12-character name with a 60-character description, a
    // 0-byte file, an offline name, a file named twice, two orphans, and
    // files the listing never shows (a backup, a hidden file, a directory).
    AddFile("BBS/UTIL/ARC602.EXE", 31234, 1990, 12, 31, 10);  // 4 days: new
    AddFile("BBS/UTIL/pkz110.exe", 84512, 1990, 12, 25, 23);  // 10 days: not new
    AddFile("BBS/UTIL/README.TXT", 980, 1991, 1, 4, 0);       // today: new
    AddFile("BBS/UTIL/DOC1.TXT", 100, 1991, 1, 9);            // later this year: new
    AddFile("BBS/UTIL/DOC2.TXT", 200, 1990, 11, 30);          // 35 days: not new
    AddFile("BBS/UTIL/ABCDEFGH.ZIP", 1234567, 1989, 12, 31);  // two years back: not new
    AddFile("BBS/UTIL/EMPTY.DAT", 0, 1990, 12, 26);           // 9 days: new
    AddFile("BBS/UTIL/ORPHAN.COM", 5555, 1991, 1, 2);         // 2 days: new
    AddFile("BBS/UTIL/ZZTOP.EXE", 777, 1988, 6, 15);          // not new
    AddFile("BBS/UTIL/OLD.BAK", 33, 1991, 1, 3);
    AddFile("BBS/UTIL/.hidden", 44, 1991, 1, 3);
    tree.MakeDir("BBS/UTIL/SUBDIR");
    tree.Write("BBS/UTIL/FILES.BBS",
               "-------- Utilities --------\r\n"
               "\r\n"
               "ARC602.EXE  The ARC archiver, version 6.02\r\n"
               "PKZ110.EXE\tPKZIP 1.10 self-extracting\r\n"
               "readme.txt\r\n"
               "DOC?.TXT Documentation\r\n"
               "ABCDEFGH.ZIP Sixty characters exactly, and the last twelve are cut: GONE!\r\n"
               "EMPTY.DAT Zero bytes on purpose\r\n"
               " Indented comment line\r\n"
               "MISSING.ZIP Gone for good\r\n"
               "ARC602.EXE Named a second time\r\n");

    // GAMES: the title from the first line of Dir.Bbs (with a CP437 letter
    // that upper-casing leaves alone); Files.Bbs with LF line ends and a
    // Ctrl-Z after which nothing counts.
    AddFile("BBS/GAMES/TETRIS.ZIP", 45000, 1991, 1, 3);  // 1 day: new
    AddFile("BBS/GAMES/CHESS.ARJ", 120000, 1990, 10, 1);  // not new
    tree.Write("BBS/GAMES/dir.bbs", "Games and Amus\x82ments, Volume 2\r\nSecond line, never read\r\n");
    tree.Write("BBS/GAMES/files.bbs",
               "TETRIS.ZIP Falling blocks\n"
               "CHESS.ARJ Chess against the machine\n"
               "\x1a"
               "JUNK.ZIP Never listed\n");

    // MISC: no description and no Dir.Bbs, so the path is the title; an
    // offline name alone and one orphan, nothing new.
    AddFile("BBS/MISC/OLDSTUFF.TXT", 2048, 1989, 3, 15);
    tree.Write("BBS/MISC/FILES.BBS", "- Odds and ends\r\nNOTHERE.TXT\r\n");

    tree.Write("VELLUMEX.CFG",
               "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
               "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
               "FLAGNEW 10\r\n"
               "FLAGCHAR #\r\n"
               "BOXTYPE 2\r\n"
               "SHOWORPHAN\r\n"
               "HEADER C:\\TEXT\\HEAD.TXT\r\n"
               "EXTRA C:\\TEXT\\INFO.TXT\r\n"
               "AREA C:\\BBS\\UTIL Handy Utilities\r\n"
               "AREA C:\\BBS\\GAMES\r\n"
               "AREA C:\\BBS\\MISC\\\r\n");
  }
};

TEST_F(GoldenListRun, WholeMasterAndNewFilesLists) {
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  const std::vector<std::string> master = {
      "Welcome to The Vellum BBS - 1:234/567",
      "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
      kTop,
      "\xBA    Master List of ALL files in system on Friday, January 4, 1991 at 08:05   \xBA",
      kEmptyBoxLine,
      "\xBA    Files marked with # following the FileDate are less than 10 days old.    \xBA",
      kBottom,
      "Call us at 300-2400 baud.",
      "",
      // Area 1.
      "",
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
      "\xBA  HANDY UTILITIES  \xBA",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
      "",
      "-------- Utilities --------",
      "",
      "ARC602.EXE     31234 12-31-90# The ARC archiver, version 6.02",
      "PKZ110.EXE     84512 12-25-90  PKZIP 1.10 self-extracting",
      "README.TXT       980 01-04-91# No description given at upload",
      "DOC1.TXT         100 01-09-91# Documentation",
      "DOC2.TXT         200 11-30-90  Documentation",
      "ABCDEFGH.ZIP 1234567 12-31-89  Sixty characters exactly, and the last twelve ar",
      "EMPTY.DAT          0 12-26-90# Zero bytes on purpose",
      " Indented comment line",
      "MISSING.ZIP   STORED OFF-LINE  Gone for good",
      "ARC602.EXE     31234 12-31-90# Named a second time",
      "ORPHAN.COM      5555 01-02-91# Orphan",
      "ZZTOP.EXE        777 06-15-88  Orphan",
      "",
      "> Total of 10 files (1389159 bytes) in this Area",
      // Area 2.
      "",
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
      "\xBA  GAMES AND AMUS\x82" "MENTS, VOLUME 2  \xBA",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
      "",
      "TETRIS.ZIP     45000 01-03-91# Falling blocks",
      "CHESS.ARJ     120000 10-01-90  Chess against the machine",
      "",
      "> Total of 2 files (165000 bytes) in this Area",
      // Area 3.
      "",
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
      "\xBA  C:\\BBS\\MISC\\  \xBA",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
      "",
      "- Odds and ends",
      "NOTHERE.TXT   STORED OFF-LINE  No description given at upload",
      "OLDSTUFF.TXT    2048 03-15-89  Orphan",
      "",
      "> Total of 1 file (2048 bytes) in this Area",
      // Trailer.
      "",
      kTop,
      "\xBA Total number of files =    13             Total number of bytes =   1556207 \xBA",
      kEmptyBoxLine,
      "\xBA Compiled using Vellumex v1.50 - Freeware for the Sysops of Opus and FidoNet \xBA",
      kBottom,
  };
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), CrLfLines(master));

  const std::vector<std::string> new_files = {
      "Welcome to The Vellum BBS - 1:234/567",
      "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
      kTop,
      "\xBA    Master List of NEW files in system on Friday, January 4, 1991 at 08:05   \xBA",
      kEmptyBoxLine,
      "\xBA     This listing only contains the files that are less than 10 days old.    \xBA",
      kBottom,
      // Area 1.
      "",
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
      "\xBA  HANDY UTILITIES  \xBA",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
      "",
      "ARC602.EXE     31234 12-31-90  The ARC archiver, version 6.02",
      "README.TXT       980 01-04-91  No description given at upload",
      "DOC1.TXT         100 01-09-91  Documentation",
      "EMPTY.DAT          0 12-26-90  Zero bytes on purpose",
      "ARC602.EXE     31234 12-31-90  Named a second time",
      "ORPHAN.COM      5555 01-02-91  Orphan",
      "",
      "> Total of 6 NEW files (69103 bytes) in this Area",
      // Area 2.
      "",
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
      "\xBA  GAMES AND AMUS\x82" "MENTS, VOLUME 2  \xBA",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
      "",
      "TETRIS.ZIP     45000 01-03-91  Falling blocks",
      "",
      "> Total of 1 NEW file (45000 bytes) in this Area",
      // Area 3.
      "",
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
      "\xBA  C:\\BBS\\MISC\\  \xBA",
      "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
      "",
      "> No NEW files in this area.",
      // Trailer.
      "",
      kTop,
      "\xBA Total number of files =     7             Total number of bytes =    114103 \xBA",
      kEmptyBoxLine,
      "\xBA Compiled using Vellumex v1.50 - Freeware for the Sysops of Opus and FidoNet \xBA",
      kBottom,
  };
  EXPECT_EQ(tree.Read("LISTS/Newfiles.Lst"), CrLfLines(new_files));

  // The console (redirected, so without titles) carries the progress and
  // ORGANIZING lines, each 79 characters wide.
  for (const char* line : {
           "\nPROCESSING: C:\\Bbs\\Util\\ .......................... Files=00010 Bytes=001389159\n",
           "\nPROCESSING: C:\\Bbs\\Games\\ ......................... Files=00002 Bytes=000165000\n",
           "\nPROCESSING: C:\\Bbs\\Misc\\ .......................... Files=00001 Bytes=000002048\n",
           "\nORGANIZING: Master Files List ..................... Files=00013 Bytes=001556207\n",
           "\nORGANIZING: New Files List ........................ Files=00007 Bytes=000114103\n",
       }) {
    EXPECT_NE(result.Output.find(line), std::string::npos) << line << "\n" << result.Output;
  }
}

}  // namespace
