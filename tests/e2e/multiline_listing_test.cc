// MULTILINE through the real program: the keyword in the configuration file,
// the further lines in both lists, the debug counters, and the web page's
// filter taking a file with all its further rows.
#include <algorithm>

#include "e2e/html_page_fixture.h"
#include "e2e/listing_fixture.h"

namespace {

// The utilities area's TAB-led line follows the offline line of ..\OLD\*.*:
// now a further line of it, no longer an offline line of its own.
TEST_F(ListingRun, MultiLineTakesTheTabLedLineWithTheOfflineLineAbove) {
  WriteConfig("MULTILINE\r\n");
  const RunResult result = Run({"-!"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::vector<std::string> master = SplitCrLfLines(Master());
  const std::vector<std::string> body = {
      "GONE.ZIP     " " STORED OFF-LINE" "  " "Removed last week",
      "..\\OLD\\*.*   " " STORED OFF-LINE" "  " "Elsewhere",
      std::string(31, ' ') + "Continued on a tab-led line",
      "ARC602.EXE   " "   1000" " 12-30-89" "* " "Listed a second time",
      "",
      "ORPHAN1.TXT  " "      5" " 01-03-90" "* " "Orphan",
  };
  const auto at = std::search(master.begin(), master.end(), body.begin(), body.end());
  EXPECT_NE(at, master.end()) << Master();
  EXPECT_NE(result.Output.find(LfLines({
                "PROCESSING: C:\\Files\\Util\\ ........................ Files=00010 Bytes=000009645",
                "DEBUG-INFO: Directory =   9    Files =   8    Comments  =   3    Incl  =   3",
                "DEBUG-INFO: OffLine   =   2    Incl  =   2    Orphans   =   1    Incl  =   2",
            })),
            std::string::npos)
      << result.Output;
  // The new-files list of the area is as without MULTILINE: no new file
  // has further lines.
  EXPECT_NE(NewFiles().find(CrLfLines({"ARC602.EXE   " "   1000" " 12-30-89" "  " "Listed a second time",
                                       "ORPHAN1.TXT  " "      5" " 01-03-90" "  " "Orphan"})),
            std::string::npos);
}

// An area of three described files, each with further lines; the offline
// one follows a new file. Today is 3 January 1990.
class MultiLineRun : public ListingRun {
 protected:
  void SetUp() override {
    ListingRun::SetUp();
    AddFile("FILES/GAMES/GAME1.ZIP", 100, UtcSeconds(1990, 1, 2, 12));  // new
    AddFile("FILES/GAMES/TOOL.ZIP", 200, UtcSeconds(1989, 6, 1, 12));
    tree.Write("FILES/GAMES/FILES.BBS", CrLfLines({"GAME1.ZIP Space game", "  | with lasers", "  | and asteroids",
                                                   "GONE.ZIP Gone game", "\t\tcomets only", "TOOL.ZIP A tool",
                                                   "\t| for disks"}));
    tree.SetTime("FILES/GAMES/FILES.BBS", UtcSeconds(1989, 12, 1, 8));
    tree.Write("VELLUMEX.CFG", ListingConfig("MULTILINE\r\nNOTOTAL\r\nHTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n",
                                             "AREA C:\\FILES\\GAMES Games\r\n"));
  }
};

TEST_F(MultiLineRun, BothListsCarryTheFurtherLines) {
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::string in(31, ' ');
  EXPECT_NE(Master().find(CrLfLines({"",
                                     "GAME1.ZIP    " "    100" " 01-02-90" "* " "Space game",
                                     in + "| with lasers",
                                     in + "| and asteroids",
                                     "GONE.ZIP     " " STORED OFF-LINE" "  " "Gone game",
                                     in + "comets only",
                                     "TOOL.ZIP     " "    200" " 06-01-89" "  " "A tool",
                                     in + "| for disks",
                                     ""})),
            std::string::npos)
      << Master();
  EXPECT_NE(NewFiles().find(CrLfLines({"",
                                       "GAME1.ZIP    " "    100" " 01-02-90" "  " "Space game",
                                       in + "| with lasers",
                                       in + "| and asteroids",
                                       ""})),
            std::string::npos)
      << NewFiles();
  EXPECT_EQ(NewFiles().find("for disks"), std::string::npos);
}

// The filter finds GAME1.ZIP by a word of its third line and shows its
// further rows with it; the offline GONE.ZIP and TOOL.ZIP are hidden with
// their further rows. "New files only" shows GAME1.ZIP with its further
// rows; the offline name after it is no new file, nor is its further row.
TEST_F(MultiLineRun, ThePageFilterTakesAFileWithItsFurtherRows) {
  SKIP_WITHOUT_CHROMIUM();
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const RunResult tidy = TidyPage(tree.Path("LISTS/Allfiles.Htm"));
  EXPECT_EQ(tidy.ExitCode, 0) << tidy.Output << tidy.Errors;
  PageProbe probe;
  ASSERT_EQ(LoadPageWithProbe(tree.Path("LISTS/Allfiles.Htm"), "asteroids", &probe), "");
  ASSERT_EQ(probe.All.Areas.size(), 1u);
  EXPECT_EQ(probe.All.Areas[0].Rows, 7);
  EXPECT_EQ(probe.All.Areas[0].Files, 2);
  EXPECT_EQ(probe.All.Areas[0].NewFiles, 3);  // GAME1.ZIP's row and its two further rows
  EXPECT_EQ(probe.All.Areas[0].Shown, std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(probe.Filtered.Areas.size(), 1u);
  EXPECT_EQ(probe.Filtered.Areas[0].Shown, std::vector<int>({0, 1, 2}));
  ASSERT_EQ(probe.NewOnly.Areas.size(), 1u);
  EXPECT_EQ(probe.NewOnly.Areas[0].Shown, std::vector<int>({0, 1, 2}));
}

// Sorting moves every row with its further rows, the offline name's too,
// which stays below the files.
TEST_F(MultiLineRun, ThePageSortMovesTheFurtherRowsWithTheirFile) {
  SKIP_WITHOUT_CHROMIUM();
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::string script = R"js(
note(rows(0));
press(0, "Size"); note(rows(0));
press(0, "Size"); note(rows(0));
finish();
)js";
  EXPECT_EQ(RunInPage(tree.Path("LISTS/Allfiles.Htm"), script),
            std::vector<std::string>({"GAME1.ZIP + + GONE.ZIP + TOOL.ZIP +", "GAME1.ZIP + + TOOL.ZIP + GONE.ZIP +",
                                      "TOOL.ZIP + GAME1.ZIP + + GONE.ZIP +"}));
}

}  // namespace
