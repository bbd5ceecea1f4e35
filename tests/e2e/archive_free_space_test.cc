// End-to-end runs of the free-space check on the master list's drive.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/end_to_end.h"

namespace {

// The instant every run here is given as its time; the begin-line pattern in the last test spells
// it out again, so the two change together.
const std::int64_t kNow = UtcSeconds(1989, 12, 2, 23, 5, 9);

class FreeSpaceRunTest : public EndToEndRun {
 protected:
  FreeSpaceRunTest() : EndToEndRun(kNow) {}

  void SetUp() override {
    tree.MakeDir("LISTS");
    tree.Write("FILES/A/ONE.TXT", "12345");
    tree.Write("FILES/A/FILES.BBS", "ONE.TXT Hello\r\n");
  }

  // The AREA line is appended to `config` as it stands, so `config` has to end in CR LF; otherwise
  // AREA would run on from its last option.
  RunResult RunWith(const std::string& config) {
    tree.Write("VELLUMEX.CFG", config + "AREA C:\\FILES\\A\r\n");
    return Run();
  }

  // The size test has to come first: with a tail longer than the text the unsigned subtraction
  // would wrap, and compare would throw out_of_range for a start past the end.
  static bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }
};

// The message must be the last thing on the console, so nothing may be listed or archived after
// it. It names the character before the colon, even where that is a digit, as in 1:\ALLFILES.LST.
TEST_F(FreeSpaceRunTest, AMasterListOnNoDriveStopsWithExitCode2) {
  struct Case {
    const char* OutFile;
    char Letter;
  };
  const Case cases[] = {{"Q:\\ALLFILES.LST", 'Q'}, {"1:\\ALLFILES.LST", '1'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.OutFile);
    const RunResult result = RunWith(std::string("OUTFILE ") + c.OutFile + "\r\nLOGFILE C:\\V.LOG\r\n");
    EXPECT_EQ(result.ExitCode, 2) << result.Output;
    EXPECT_TRUE(EndsWith(result.Output, std::string("Not Enough Disk Space (Less than 250K Free on Drive ") +
                                            c.Letter + ").\n"))
        << result.Output;
    // C:\V.LOG appears on the host as V.Log, the spelling the last test reads back. Its absence
    // shows that a run stopped by the check leaves no log behind.
    EXPECT_FALSE(tree.Exists("V.Log"));
  }
}

// With the check off, the same unmapped drive is met only when the list is written: the exit code
// is 1 instead of 2, and a second line gives the host-side reason.
TEST_F(FreeSpaceRunTest, NoSpaceCheckGoesOnUntilTheListCannotBeWritten) {
  const RunResult result = RunWith("OUTFILE Q:\\ALLFILES.LST\r\nNOSPACECHECK\r\n");
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  EXPECT_EQ(result.Output.find("Not Enough Disk Space"), std::string::npos);
  EXPECT_TRUE(EndsWith(result.Output, "Unable to Write to selected Master File List 'Q:\\Allfiles.Lst'.\n"
                                      "  drive Q: is not mapped in VELLUMEX_DRIVES\n"))
      << result.Output;
}

TEST_F(FreeSpaceRunTest, TheBeginLineShowsTheWholeFreeSpace) {
  const RunResult result = RunWith("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nLOGFILE C:\\V.LOG\r\n");
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // Only digits may stand between "DiskSpace: " and the "b", so a number shortened to K or broken
  // up by separators would not match.
  const std::regex begin("\\* BEGIN Vellumex 1\\.50 - Sat, Dec 2, 1989  23:05:09 - DiskSpace: ([0-9]+)b\r\n");
  std::smatch match;
  const std::string log = tree.Read("V.Log");
  ASSERT_TRUE(std::regex_search(log, match, begin)) << log;
  // The bound takes 250K as 250000 bytes and asks for one more, so a shown value of exactly 250000
  // would fail.
  EXPECT_GE(std::stoll(match[1]), 250001);
  // The console shows the same line, ending in LF.
  const std::string line = match[0].str();
  // The pattern ends in CR LF, so the cut removes exactly that pair before LF is put in its place.
  EXPECT_NE(result.Output.find(line.substr(0, line.size() - 2) + "\n"), std::string::npos);
}

}  // namespace
