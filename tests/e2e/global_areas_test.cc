// AREA lines in the global part of the configuration: listed first in every
// schedule, before the schedule's own, and tested in every schedule.
#include <filesystem>

#include "e2e/listing_fixture.h"

namespace {

// Checks that areas named before the first SCHED line act as if they stood at the head of every
// schedule. Config writes a configuration with two schedules: DAILY has an area of its own, WEEKLY
// has none, so whatever WEEKLY lists or reports comes from the global part. SetUp creates the two
// areas, and kUtil and kNew hold the rows expected for them, which the tests combine with headings
// and trailers into whole lists. The last test compares two spellings of the same configuration
// instead of fixed text.
class GlobalAreasRun : public EndToEndRun {
 protected:
  GlobalAreasRun() : EndToEndRun(UtcSeconds(1990, 1, 3, 21, 45, 0)) {}

  void SetUp() override {
    tree.MakeDir("LISTS");
    tree.Write("FILES/UTIL/ARC602.EXE", std::string(1000, 'x'));
    tree.SetTime("FILES/UTIL/ARC602.EXE", UtcSeconds(1989, 12, 30, 10));  // 4 days old: new
    tree.Write("FILES/UTIL/FILES.BBS", "ARC602.EXE ARC 6.02 archiver\r\n");
    tree.Write("FILES/NEW/TETRIS.ZIP", std::string(50, 'x'));
    tree.SetTime("FILES/NEW/TETRIS.ZIP", UtcSeconds(1989, 6, 1, 12));
    tree.Write("FILES/NEW/FILES.BBS", "TETRIS.ZIP Falling blocks\r\n");
  }

  void Config(const std::string& global) {
    // The argument goes in ahead of the first SCHED line, so its lines belong to the global part.
    tree.Write("VELLUMEX.CFG",
               "FLAGNEW 7\r\n"
               "BOXTYPE 1\r\n" +
                   global +
                   "SCHED DAILY\r\n"
                   "OUTFILE C:\\LISTS\\DAILY.LST\r\n"
                   "AREA C:\\FILES\\NEW New uploads\r\n"
                   "SCHED WEEKLY\r\n"
                   "OUTFILE C:\\LISTS\\WEEKLY.LST\r\n");
  }

  // The literals are split at the columns: name, size in seven places, date, flag and description.
  // With FLAGNEW 7 the 4-day-old file gets the asterisk, while the June file in kNew has a space
  // there.
  const std::vector<std::string> kUtil = {"", "ARC602.EXE   " "   1000" " 12-30-89" "* " "ARC 6.02 archiver", "",
                                          "> Total of 1 file (1000 bytes) in this Area"};
  const std::vector<std::string> kNew = {"", "TETRIS.ZIP   " "     50" " 06-01-89" "  " "Falling blocks", "",
                                         "> Total of 1 file (50 bytes) in this Area"};
};

TEST_F(GlobalAreasRun, EveryScheduleListsTheGlobalAreasFirst) {
  Config("AREA C:\\FILES\\UTIL Utilities\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // The trailer sums both areas: 2 files and 1000 + 50 = 1050 bytes.
  EXPECT_EQ(tree.Read("LISTS/Daily.Lst"), CrLfBlocks({MasterHeader(), Heading("UTILITIES"), kUtil,
                                                      Heading("NEW UPLOADS"), kNew, Trailer("    2", "     1050")}));
  EXPECT_EQ(tree.Read("LISTS/Weekly.Lst"),
            CrLfBlocks({MasterHeader(), Heading("UTILITIES"), kUtil, Trailer("    1", "     1000")}));
}

TEST_F(GlobalAreasRun, AMissingGlobalAreaIsTestedInTheScheduleRun) {
  Config("AREA C:\\FILES\\UTIL Utilities\r\nAREA C:\\FILES\\GONE Gone tonight\r\n");
  // WEEKLY has no AREA line, so the error can only come from the global one.
  RunResult result = Run({"-SWEEKLY"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Invalid Directory 'C:\\Files\\Gone' in AREA Statement.\n"), std::string::npos)
      << result.Output;
  EXPECT_FALSE(tree.Exists("LISTS/Weekly.Lst"));

  // SKIPMISSING after it in the global part lets it be missing in both.
  Config("AREA C:\\FILES\\UTIL Utilities\r\nAREA C:\\FILES\\GONE Gone tonight\r\nSKIPMISSING\r\n");
  result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::string skipped = "Area Directory 'C:\\Files\\Gone' is missing: listed as empty.\n";
  const std::size_t first = result.Output.find(skipped);
  ASSERT_NE(first, std::string::npos) << result.Output;
  // The second match proves that the directory is tested again for the other schedule, not once
  // for the whole run.
  EXPECT_NE(result.Output.find(skipped, first + 1), std::string::npos) << result.Output;
  // In the table order: the global areas, then the schedule's own.
  const std::string daily = tree.Read("LISTS/Daily.Lst");
  const std::size_t util = daily.find(CrLfLines(Heading("UTILITIES")));
  const std::size_t gone = daily.find(CrLfLines(Heading("GONE TONIGHT")));
  const std::size_t uploads = daily.find(CrLfLines(Heading("NEW UPLOADS")));
  // Checking only the last position is enough: npos is the largest value, so the two comparisons
  // below fail if either of the other headings is missing.
  ASSERT_NE(uploads, std::string::npos) << daily;
  EXPECT_LT(util, gone);
  EXPECT_LT(gone, uploads);
}

// The example BBS with its AREA lines shared in the global part lists
// exactly what it lists with the same lines written in each section.
TEST_F(GlobalAreasRun, TheExampleBbsListsTheSameWithItsAreasInEachSection) {
  namespace fs = std::filesystem;
  const std::string example = std::string(VELLUMEX_SOURCE_DIR) + "/examples/bbs";
  // Works on a copy, because the configuration, file times and lists are changed below.
  fs::copy(example, tree.Path("EX"), fs::copy_options::recursive);
  // Copied files carry the time of the copy, so all get a date four days before the test clock.
  // SetTime takes paths relative to the tree root, hence fs::relative.
  for (const auto& entry : fs::recursive_directory_iterator(tree.Path("EX/FILES")))
    if (entry.is_regular_file()) tree.SetTime(fs::relative(entry.path(), tree.Root()).string(), UtcSeconds(1989, 12, 30));

  // The shipped configuration, and the same with each global AREA line
  // moved behind every schedule line.
  std::vector<std::string> lines;
  const std::string text = ReadHostFile(example + "/VELLUMEX.CFG");
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    // A last line without a line end runs to the end of the text; start then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
  }
  std::string shared, areas, in_sections;
  bool global = true;
  for (const std::string& line : lines) {
    if (line.rfind("SCHED ", 0) == 0) global = false;
    // A pass of its own, since the complete set must be known before the first SCHED line is
    // written out below.
    if (global && line.rfind("AREA ", 0) == 0) areas += line + "\r\n";
  }
  // Without global AREA lines both configurations would be the same and the comparison would prove
  // nothing.
  ASSERT_FALSE(areas.empty());
  global = true;
  for (const std::string& line : lines) {
    shared += line + "\r\n";
    if (line.rfind("SCHED ", 0) == 0) global = false;
    // The line is already in shared; skipping it here removes it only from the other version.
    if (global && line.rfind("AREA ", 0) == 0) continue;
    in_sections += line + "\r\n";
    // Directly behind the SCHED line, so these areas still come before any the section names
    // itself.
    if (line.rfind("SCHED ", 0) == 0) in_sections += areas;
  }

  RunOptions options = Options();
  options.WorkingDirectory = tree.Path("EX");
  // Drive C: must be the copied example, not the tree root, for its own paths to resolve.
  options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Path("EX");
  std::vector<std::string> outputs;
  for (const std::string& config : {shared, in_sections}) {
    tree.Write("EX/VELLUMEX.CFG", config);
    // Starts each run with an empty directory, so lists left by the first run cannot pass for
    // results of the second.
    fs::remove_all(tree.Path("EX/LISTS"));
    tree.MakeDir("EX/LISTS");
    const RunResult result = RunProgram({"-SDAILY"}, options);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    outputs.push_back(tree.Read("EX/LISTS/Allfiles.Lst") + tree.Read("EX/LISTS/Newfiles.Lst") +
                      tree.Read("EX/LISTS/Allfiles.Htm"));
  }
  // Two empty results would also be equal, so the first must hold something.
  EXPECT_FALSE(outputs[0].empty());
  EXPECT_EQ(outputs[0], outputs[1]);
}

}  // namespace
