// End-to-end runs of the real program: the schedule loop, the area loop,
// the progress lines and the end of the run.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/end_to_end.h"

namespace {

// 2 December 1989, 23:05:09 UTC: a Saturday.
const std::int64_t kNow = UtcSeconds(1989, 12, 2, 23, 5, 9);

// Builds a small directory tree that serves as drive C:, writes a VELLUMEX.CFG into it, runs the
// program and compares exit code, console text, lists and log with literal expectations. SetUp
// gives each test one area holding a single 5-byte file, which is where the recurring Files=00001
// Bytes=000000005 comes from. A test writes its configuration, and any extra files, before it
// starts the program, because the results are read only after the run has ended. The base class
// gets kNow as the clock, so dates and times can be written out in the expected text.
class DriverTest : public EndToEndRun {
 protected:
  DriverTest() : EndToEndRun(kNow) {}

  void SetUp() override {
    tree.MakeDir("LISTS");
    tree.Write("FILES/A/ONE.TXT", "12345");
    tree.SetTime("FILES/A/ONE.TXT", kNow - 86400 * 30);
    tree.Write("FILES/A/FILES.BBS", "ONE.TXT Hello\r\n");
  }

  // The console lines after the banner, without their line ends.
  static std::vector<std::string> LinesAfterBanner(const std::string& output) {
    const std::size_t start = output.find("Reading Configuration File");
    // Without the marker substr would throw on npos; an empty vector lets the size checks of the
    // callers fail with the output printed instead.
    return start == std::string::npos ? std::vector<std::string>() : SplitLfLines(output.substr(start));
  }
};

TEST_F(DriverTest, ProgressLinesPadThePathWithDotsTo79Columns) {
  tree.MakeDir("FILES/ABCDEFGHIJKLMNOPQRSTUVWXYZA");   // path of 37 characters
  tree.MakeDir("FILES/ABCDEFGHIJKLMNOPQRSTUVWXYZAB");  // 38
  // This path has 44 characters with its closing backslash. It is not cut: both spaces stay and
  // the line grows to 85 columns, which is why only the first two sizes are checked against 79.
  tree.MakeDir("FILES/ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH");
  // The AREA lines also vary in spelling: with and without a closing backslash, and once relative
  // and in lower case. The progress lines must show all of them as full paths in the same
  // capitalization with one closing backslash.
  tree.Write("VELLUMEX.CFG",
              "OUTFILE C:\\LISTS\\ALL.LST\r\n"
              "AREA C:\\FILES\\A\r\n"
              "AREA C:\\FILES\\ABCDEFGHIJKLMNOPQRSTUVWXYZA\r\n"
              "AREA C:\\FILES\\ABCDEFGHIJKLMNOPQRSTUVWXYZAB\\\r\n"
              "AREA files\\abcdefghijklmnopqrstuvwxyzabcdefgh\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::vector<std::string> lines = LinesAfterBanner(result.Output);
  const std::vector<std::string> expected_progress = {
      "PROCESSING: C:\\Files\\A\\ ........................... Files=00001 Bytes=000000005",
      "PROCESSING: C:\\Files\\Abcdefghijklmnopqrstuvwxyza\\ . Files=00000 Bytes=000000000",
      "PROCESSING: C:\\Files\\Abcdefghijklmnopqrstuvwxyzab\\  Files=00000 Bytes=000000000",
      "PROCESSING: C:\\Files\\Abcdefghijklmnopqrstuvwxyzabcdefgh\\  Files=00000 Bytes=000000000",
  };
  std::vector<std::string> progress;
  // rfind with position 0 can match only at the start of the line, so this is a prefix test.
  for (const auto& line : lines)
    if (line.rfind("PROCESSING: ", 0) == 0) progress.push_back(line);
  EXPECT_EQ(progress, expected_progress);
  EXPECT_EQ(progress[0].size(), 79u);
  EXPECT_EQ(progress[1].size(), 79u);
}

TEST_F(DriverTest, ConsoleOfOneScheduleInOrder) {
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALL.LST\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::vector<std::string> lines = LinesAfterBanner(result.Output);
  // Stops here on a wrong count, since the checks below index up to lines[8].
  ASSERT_EQ(lines.size(), 9u) << result.Output;
  EXPECT_EQ(lines[0], "Reading Configuration File 'C:\\Vellumex.Cfg'...");
  EXPECT_EQ(lines[1], "");
  // The free space differs from host to host, so the pattern leaves its digits open and fixes
  // everything else.
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\* BEGIN Vellumex 1\.50 - Sat, Dec 2, 1989  23:05:09 - DiskSpace: [0-9]+b)")))
      << lines[2];
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "PROCESSING: C:\\Files\\A\\ ........................... Files=00001 Bytes=000000005");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "ORGANIZING: Master Files List ..................... Files=00001 Bytes=000000005");
  EXPECT_EQ(lines[7], "");
  // BEGIN and END show the same second and the run time is 0, because the program works with the
  // clock of the fixture and not that of the host.
  EXPECT_EQ(lines[8], "* END Vellumex 1.50 - Sat, Dec 2, 1989  23:05:09 - RunTime: 0 Seconds");
  // Redirected, every line ends in LF alone.
  EXPECT_EQ(result.Output.back(), '\n');
  EXPECT_EQ(result.Output.find('\r'), std::string::npos) << result.Output;
}

TEST_F(DriverTest, EntriesStartingWithSemicolonAreSkippedWithoutOutput) {
  tree.MakeDir(";OLD");
  // The directory really exists and has a listing, so an entry taken for an ordinary area would
  // bring SECRET.ZIP into the list instead of failing as an invalid directory.
  tree.Write(";OLD/FILES.BBS", "SECRET.ZIP Not listed\r\n");
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALL.LST\r\nAREA ;OLD\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(result.Output.find("OLD"), std::string::npos) << result.Output;
  const std::string list = tree.Read("LISTS/All.Lst");
  EXPECT_EQ(list.find("SECRET"), std::string::npos);
  // The area after the skipped entry must still be listed; otherwise an empty list would satisfy
  // the check above.
  EXPECT_NE(list.find("ONE.TXT"), std::string::npos);
}

TEST_F(DriverTest, DebugSwitchShowsTheCountersAfterEachArea) {
  tree.Write("FILES/A/TWO.TXT", "xy");
  tree.SetTime("FILES/A/TWO.TXT", kNow - 86400 * 30);
  // One line for each counter: ONE.TXT is described and present, the dashes start a comment, and
  // GONE.ZIP is described but not on disk. TWO.TXT has no line here and so becomes the orphan.
  tree.Write("FILES/A/FILES.BBS", "ONE.TXT Hello\r\n-- comment\r\nGONE.ZIP Missing\r\n");
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALL.LST\r\nSHOWORPHAN\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run({"-!"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // Directory counts ONE.TXT and TWO.TXT but not FILES.BBS. The area totals are the described file
  // plus the orphan, 5 + 2 = 7 bytes; the off-line entry adds neither a file nor bytes.
  EXPECT_NE(result.Output.find(
                "PROCESSING: C:\\Files\\A\\ ........................... Files=00002 Bytes=000000007\n"
                "DEBUG-INFO: Directory =   2    Files =   1    Comments  =   1    Incl  =   1\n"
                "DEBUG-INFO: OffLine   =   1    Incl  =   1    Orphans   =   1    Incl  =   1\n"
                "\n"),
            std::string::npos)
      << result.Output;
}

TEST_F(DriverTest, ErrorInSecondScheduleStopsAfterTheFirstListsAreComplete) {
  tree.Write("VELLUMEX.CFG",
              "LOGFILE C:\\LISTS\\RUN.LOG\r\n"
              "SCHED ONE\r\n"
              "OUTFILE C:\\LISTS\\ONE.LST\r\n"
              "AREA C:\\FILES\\A\r\n"
              "SCHED TWO\r\n"
              "OUTFILE C:\\LISTS\\TWO.LST\r\n"
              "AREA C:\\FILES\\MISSING\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  const std::vector<std::string> lines = LinesAfterBanner(result.Output);
  // The checks count back from the end, because the number of lines the first schedule prints is
  // not the point here.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4], "");  // the empty line that opens the second section
  EXPECT_EQ(lines[lines.size() - 3], "Invalid Directory 'C:\\Files\\Missing' in AREA Statement.");
  EXPECT_EQ(lines[lines.size() - 2], "  (line 7 of C:\\Vellumex.Cfg)");
  EXPECT_EQ(lines.back(), "Drive C: is the host directory '" + tree.Root() + "'.");
  EXPECT_EQ(result.Output.back(), '\n');
  EXPECT_EQ(result.Output.find("END Vellumex"), std::string::npos);

  // The first schedule's list is finished; the second one was never created.
  const std::string one = tree.Read("LISTS/One.Lst");
  EXPECT_NE(one.find("Compiled using Vellumex v1.50"), std::string::npos);
  EXPECT_FALSE(tree.Exists("LISTS/Two.Lst"));

  // The log holds one BEGIN line, the first schedule's lines and no END.
  const std::string log = tree.Read("LISTS/Run.Log");
  const std::string dashes(79, '-');
  // The opening rule is 83 characters: CR LF, 79 dashes, CR LF.
  EXPECT_EQ(log.substr(0, 83), "\r\n" + dashes + "\r\n");
  EXPECT_NE(log.find("* BEGIN Vellumex 1.50 - Sat, Dec 2, 1989  23:05:09 - DiskSpace: "), std::string::npos);
  // The log carries the same progress text as the console but with CR LF line ends.
  EXPECT_NE(log.find("\r\n\r\nPROCESSING: C:\\Files\\A\\ ........................... Files=00001 Bytes=000000005\r\n"
                     "\r\nORGANIZING: Master Files List ..................... Files=00001 Bytes=000000005\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("END"), std::string::npos);
  // The last run of dashes is the one at offset 2, right after the first CR LF, so no closing rule
  // was written.
  EXPECT_EQ(log.rfind(dashes), 2u);
  // Neither the error nor the hint after it reaches the open log.
  EXPECT_EQ(log.find("Invalid Directory"), std::string::npos);
  EXPECT_EQ(log.find("Drive C:"), std::string::npos);
}

TEST_F(DriverTest, EveryScheduleRunsInFileOrderWithOneBeginAndOneEnd) {
  tree.Write("VELLUMEX.CFG",
              "LOGFILE C:\\LISTS\\RUN.LOG\r\n"
              "SCHED ONE\r\nOUTFILE C:\\LISTS\\ONE.LST\r\nAREA C:\\FILES\\A\r\n"
              "SCHED TWO\r\nOUTFILE C:\\LISTS\\TWO.LST\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_TRUE(tree.Exists("LISTS/One.Lst"));
  EXPECT_TRUE(tree.Exists("LISTS/Two.Lst"));
  const std::string log = tree.Read("LISTS/Run.Log");
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    // Moving on by one character counts overlapping matches too: a run of 80 dashes would count as
    // two rules of 79, so a rule of the wrong length changes the result.
    for (std::size_t pos = log.find(what); pos != std::string::npos; pos = log.find(what, pos + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("* BEGIN"), 1u);
  EXPECT_EQ(count("* END"), 1u);
  EXPECT_EQ(count("PROCESSING: "), 2u);
  // One rule opens the log and one closes it; a second schedule adds none between them.
  EXPECT_EQ(count(std::string(79, '-')), 2u);
  EXPECT_EQ(log.substr(log.size() - 83), "\r\n" + std::string(79, '-') + "\r\n");

  // With -S only the tagged schedule runs.
  const RunResult tagged = Run({"-STWO"});
  EXPECT_EQ(tagged.ExitCode, 0) << tagged.Output;
  // Counted in the console output, since count searches the copy of the log read after the first
  // run.
  std::size_t processing = 0;
  for (std::size_t pos = tagged.Output.find("PROCESSING: "); pos != std::string::npos;
       pos = tagged.Output.find("PROCESSING: ", pos + 1))
    ++processing;
  EXPECT_EQ(processing, 1u);
}

TEST_F(DriverTest, MalformedDriveMappingStopsBeforeTheBanner) {
  // Calls RunProgram with its own options because the drive mapping has to be replaced. The
  // setting names drive C twice, and that makes it invalid even though each part is well formed.
  RunOptions options;
  options.WorkingDirectory = tree.Root();
  options.Env["VELLUMEX_DRIVES"] = "C=/tmp;C=/var";
  const RunResult result = RunProgram({}, options);
  EXPECT_EQ(result.ExitCode, 1);
  // Comparing the whole output shows that neither the banner nor the configuration line was
  // printed.
  EXPECT_EQ(result.Output, "Invalid VELLUMEX_DRIVES setting 'C=/tmp;C=/var'.\n");
}

}  // namespace
