// Whole master and new-files lists of runs over areas with every kind of
// Files.Bbs line, compared byte for byte.
#include "e2e/listing_fixture.h"

namespace {

// One run is checked three ways: the master list, the new-files list made from the same areas, and
// the counters on the console. The figures have to agree, so a change to the fixture's files moves
// totals in each of them.
TEST_F(ListingRun, MasterAndNewFilesListsWithDates) {
  WriteConfig();
  // The runs that look for DEBUG-INFO lines pass this switch; the run without dates neither passes
  // it nor checks the console. In the report for UTIL, Directory = 9 is the 7 different listed
  // names plus 2 orphans, while Files = 8 counts ARC602.EXE twice. Orphans is not the number of
  // orphans: it reads 1 where two are included, and only Incl gives the 2. The 8 listed files and
  // 2 orphans make the Files=00010 of the progress line.
  const RunResult result = Run({"-!"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  // The literals are split at the columns: name 13, size 7, date 9, flag 2, then the description.
  // That leaves 48 characters of a 79-column line, where the description of LONGNAME.ZIP is cut.
  // An offline entry fills size and date with one text of 7 + 9 = 16 characters and adds nothing
  // to the totals. ARC602.EXE is listed twice and counted twice: 8 listed files with 9634 bytes
  // and orphans of 5 and 6 bytes give 10 files and 9645 bytes.
  EXPECT_EQ(Master(),
            CrLfBlocks({MasterHeader(), Heading("UTILITIES"),
                    {
                        "",
                        "--- Utilities for every day ---",
                        " Archivers:",
                        "ARC602.EXE   " "   1000" " 12-30-89" "* " "ARC 6.02 archiver",
                        "PKZ110.EXE   " "   2000" " 12-27-89" "  " "PKZIP 1.10",
                        "README.TXT   " "    980" " 01-01-90" "* " "No description given at upload",
                        "DOC1.ZIP     " "    111" " 12-31-88" "  " "Documentation, part one and two",
                        "DOC2.ZIP     " "    222" " 01-05-90" "* " "Documentation, part one and two",
                        "LONGNAME.ZIP " "   4321" " 11-15-89" "  " "123456789a123456789b123456789c123456789d12345678",
                        "ZERO.DAT     " "      0" " 01-02-90" "* " "Nothing inside",
                        "GONE.ZIP     " " STORED OFF-LINE" "  " "Removed last week",
                        "..\\OLD\\*.*   " " STORED OFF-LINE" "  " "Elsewhere",
                        "             " " STORED OFF-LINE" "  " "Continued on a tab-led line",
                        "ARC602.EXE   " "   1000" " 12-30-89" "* " "Listed a second time",
                        "",
                        "ORPHAN1.TXT  " "      5" " 01-03-90" "* " "Orphan",
                        "ORPHAN2.TXT  " "      6" " 06-01-89" "  " "Orphan",
                        "",
                        "> Total of 10 files (9645 bytes) in this Area",
                    },
                    Heading("EMPTY LIST"),
                    {"", "", "NEW.ZIP      " "     50" " 01-02-90" "* " "Orphan", "",
                     "> Total of 1 file (50 bytes) in this Area"},
                    Heading("C:\\FILES\\NONE\\"),
                    {"", "> No files in this area"},
                    Heading("OLD STUFF"),
                    {"", "OLD.ZIP      " "     10" " 01-01-85" "  " "Very old", "",
                     "> Total of 1 file (10 bytes) in this Area"},
                    Trailer("   12", "     9705")}));

  // Comments, offline entries and the blank line ahead of the orphans are left out, and the flag
  // column stays blank. The oldest date taken is 12-30-89, while 12-27-89 is already too old;
  // DOC1.ZIP of 12-31-88 shows that the year counts and not just month and day. The second
  // ARC602.EXE counts again: 1000 + 980 + 222 + 0 + 1000 + 5 = 3207 bytes in 6 files, and NEW.ZIP
  // brings the closing box to 7 files and 3257 bytes.
  EXPECT_EQ(NewFiles(),
            CrLfBlocks({kNewHeader, Heading("UTILITIES"),
                    {
                        "",
                        "ARC602.EXE   " "   1000" " 12-30-89" "  " "ARC 6.02 archiver",
                        "README.TXT   " "    980" " 01-01-90" "  " "No description given at upload",
                        "DOC2.ZIP     " "    222" " 01-05-90" "  " "Documentation, part one and two",
                        "ZERO.DAT     " "      0" " 01-02-90" "  " "Nothing inside",
                        "ARC602.EXE   " "   1000" " 12-30-89" "  " "Listed a second time",
                        "ORPHAN1.TXT  " "      5" " 01-03-90" "  " "Orphan",
                        "",
                        "> Total of 6 NEW files (3207 bytes) in this Area",
                    },
                    Heading("EMPTY LIST"),
                    {"", "NEW.ZIP      " "     50" " 01-02-90" "  " "Orphan", "",
                     "> Total of 1 NEW file (50 bytes) in this Area"},
                    Heading("C:\\FILES\\NONE\\"),
                    {"", "> No files in this area"},
                    Heading("OLD STUFF"),
                    {"", "> No NEW files in this area."},
                    Trailer("    7", "     3257")}));

  // The progress lines, each followed by the debug report of its counters.
  EXPECT_NE(result.Output.find(LfLines({
                "PROCESSING: C:\\Files\\Util\\ ........................ Files=00010 Bytes=000009645",
                "DEBUG-INFO: Directory =   9    Files =   8    Comments  =   3    Incl  =   3",
                "DEBUG-INFO: OffLine   =   3    Incl  =   3    Orphans   =   1    Incl  =   2",
                "",
                "PROCESSING: C:\\Files\\Empty\\ ....................... Files=00001 Bytes=000000050",
                "DEBUG-INFO: Directory =   1    Files =   0    Comments  =   1    Incl  =   1",
                "DEBUG-INFO: OffLine   =   0    Incl  =   0    Orphans   =   1    Incl  =   1",
                "",
                "PROCESSING: C:\\Files\\None\\ ........................ Files=00000 Bytes=000000000",
                "DEBUG-INFO: Directory =   1    Files =   0    Comments  =   0    Incl  =   0",
                "DEBUG-INFO: OffLine   =   0    Incl  =   0    Orphans   =   1    Incl  =   0",
                "",
                "PROCESSING: C:\\Files\\Old\\ ......................... Files=00001 Bytes=000000010",
                "DEBUG-INFO: Directory =   1    Files =   1    Comments  =   0    Incl  =   0",
                "DEBUG-INFO: OffLine   =   0    Incl  =   0    Orphans   =   0    Incl  =   0",
                "",
            })),
            std::string::npos)
      << result.Output;
}

// The same areas with NODATE: which files are listed, which are flagged and what they add up to
// must not change, only the columns and the sentence about the flag.
TEST_F(ListingRun, MasterAndNewFilesListsWithoutDates) {
  WriteConfig("NODATE\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  // The 9 columns of the date go to the description, so LONGNAME.ZIP now shows 57 characters
  // instead of 48 and the line still ends at column 79. The offline text shrinks to OFFLINE,
  // exactly the 7 columns of the size. The flag stands right behind the size, which is why the
  // header is asked for with FileSize.
  EXPECT_EQ(Master(),
            CrLfBlocks({MasterHeader("FileSize"),
                    Heading("UTILITIES"),
                    {
                        "",
                        "--- Utilities for every day ---",
                        " Archivers:",
                        "ARC602.EXE   " "   1000" "* " "ARC 6.02 archiver",
                        "PKZ110.EXE   " "   2000" "  " "PKZIP 1.10",
                        "README.TXT   " "    980" "* " "No description given at upload",
                        "DOC1.ZIP     " "    111" "  " "Documentation, part one and two",
                        "DOC2.ZIP     " "    222" "* " "Documentation, part one and two",
                        "LONGNAME.ZIP " "   4321" "  " "123456789a123456789b123456789c123456789d123456789e1234567",
                        "ZERO.DAT     " "      0" "* " "Nothing inside",
                        "GONE.ZIP     " "OFFLINE" "  " "Removed last week",
                        "..\\OLD\\*.*   " "OFFLINE" "  " "Elsewhere",
                        "             " "OFFLINE" "  " "Continued on a tab-led line",
                        "ARC602.EXE   " "   1000" "* " "Listed a second time",
                        "",
                        "ORPHAN1.TXT  " "      5" "* " "Orphan",
                        "ORPHAN2.TXT  " "      6" "  " "Orphan",
                        "",
                        "> Total of 10 files (9645 bytes) in this Area",
                    },
                    Heading("EMPTY LIST"),
                    {"", "", "NEW.ZIP      " "     50" "* " "Orphan", "", "> Total of 1 file (50 bytes) in this Area"},
                    Heading("C:\\FILES\\NONE\\"),
                    {"", "> No files in this area"},
                    Heading("OLD STUFF"),
                    {"", "OLD.ZIP      " "     10" "  " "Very old", "", "> Total of 1 file (10 bytes) in this Area"},
                    Trailer("   12", "     9705")}));

  // Files are still chosen by age although no date is printed, so the same 7 files with 3257 bytes
  // appear as in the run with dates. The heading block is the same constant in both runs, since
  // its text mentions no column.
  EXPECT_EQ(NewFiles(),
            CrLfBlocks({kNewHeader, Heading("UTILITIES"),
                    {
                        "",
                        "ARC602.EXE   " "   1000" "  " "ARC 6.02 archiver",
                        "README.TXT   " "    980" "  " "No description given at upload",
                        "DOC2.ZIP     " "    222" "  " "Documentation, part one and two",
                        "ZERO.DAT     " "      0" "  " "Nothing inside",
                        "ARC602.EXE   " "   1000" "  " "Listed a second time",
                        "ORPHAN1.TXT  " "      5" "  " "Orphan",
                        "",
                        "> Total of 6 NEW files (3207 bytes) in this Area",
                    },
                    Heading("EMPTY LIST"),
                    {"", "NEW.ZIP      " "     50" "  " "Orphan", "", "> Total of 1 NEW file (50 bytes) in this Area"},
                    Heading("C:\\FILES\\NONE\\"),
                    {"", "> No files in this area"},
                    Heading("OLD STUFF"),
                    {"", "> No NEW files in this area."},
                    Trailer("    7", "     3257")}));
}

// NOCOMMENTS and KILLOFFLINE drop the comment and offline lines; without
// SHOWORPHAN no orphan follows, and the empty Files.Bbs lists nothing.
TEST_F(ListingRun, NoCommentsKillOfflineAndNoOrphans) {
  // Written out here instead of through WriteConfig because this run must do without SHOWORPHAN
  // and NEWFILE. FLAGNEW stays, which shows that the master list marks new files even when no list
  // of new files is made.
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "FLAGNEW 7\r\n"
             "BOXTYPE 1\r\n"
             "NOCOMMENTS\r\n"
             "KILLOFFLINE\r\n"
             "AREA C:\\FILES\\UTIL Utilities\r\n"
             "AREA C:\\FILES\\EMPTY Empty list\r\n");
  const RunResult result = Run({"-!"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  // Without the orphans of 5 and 6 bytes UTIL falls from 10 files and 9645 bytes to 8 and 9634.
  // The blank line that stood before the orphans is gone too. EMPTY ends after the blank line
  // under its heading: it gets neither a total nor the notice that an area has no files, although
  // nothing in it is listed.
  EXPECT_EQ(Master(),
            CrLfBlocks({MasterHeader(), Heading("UTILITIES"),
                    {
                        "",
                        "ARC602.EXE   " "   1000" " 12-30-89" "* " "ARC 6.02 archiver",
                        "PKZ110.EXE   " "   2000" " 12-27-89" "  " "PKZIP 1.10",
                        "README.TXT   " "    980" " 01-01-90" "* " "No description given at upload",
                        "DOC1.ZIP     " "    111" " 12-31-88" "  " "Documentation, part one and two",
                        "DOC2.ZIP     " "    222" " 01-05-90" "* " "Documentation, part one and two",
                        "LONGNAME.ZIP " "   4321" " 11-15-89" "  " "123456789a123456789b123456789c123456789d12345678",
                        "ZERO.DAT     " "      0" " 01-02-90" "* " "Nothing inside",
                        "ARC602.EXE   " "   1000" " 12-30-89" "* " "Listed a second time",
                        "",
                        "> Total of 8 files (9634 bytes) in this Area",
                    },
                    Heading("EMPTY LIST"),
                    {""},
                    Trailer("    8", "     9634")}));
  // FLAGNEW alone must not create the second list; that takes a NEWFILE statement.
  EXPECT_FALSE(tree.Exists("LISTS/Newfiles.Lst"));

  // The options change what is included, not what is found: UTIL still reports 3 comments and 3
  // offline entries, each now with Incl = 0. NEW.ZIP is still seen in the directory of EMPTY, but
  // as an orphan it does not reach the progress line, which shows 0 files and 0 bytes.
  EXPECT_NE(result.Output.find(LfLines({
                "PROCESSING: C:\\Files\\Util\\ ........................ Files=00008 Bytes=000009634",
                "DEBUG-INFO: Directory =   9    Files =   8    Comments  =   3    Incl  =   0",
                "DEBUG-INFO: OffLine   =   3    Incl  =   0    Orphans   =   1    Incl  =   0",
                "",
                "PROCESSING: C:\\Files\\Empty\\ ....................... Files=00000 Bytes=000000000",
                "DEBUG-INFO: Directory =   1    Files =   0    Comments  =   1    Incl  =   0",
                "DEBUG-INFO: OffLine   =   0    Incl  =   0    Orphans   =   1    Incl  =   0",
                "",
            })),
            std::string::npos)
      << result.Output;
}

}  // namespace
