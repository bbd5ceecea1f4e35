// EXITWARNINGS: a run that ends complete but warned ends with exit code 3,
// so that cron's "|| echo" and systemd see it; without the keyword the exit
// codes stay as they were.
#include <sys/stat.h>

#include "e2e/settings_run_fixture.h"

namespace {

using ExitWarnings = SettingsRun;

const char kSchedule[] = "SCHED ALL\r\nOUTFILE C:\\LISTS\\ALL.LST\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A\r\n";

// Each warning, with and without the keyword in the global part.
TEST_F(ExitWarnings, AWarningEndsTheCompleteRunWithThree) {
  tree.Write("fails.sh", "#!/bin/sh\nexit 3\n");
  chmod(tree.Path("fails.sh").c_str(), 0755);
  struct Case {
    const char* Name;
    std::string Global;   // before the keyword
    std::string Section;  // after the schedule's lines
    std::string ComSpec;
    int Warned;           // the exit code with EXITWARNINGS
  };
  const std::vector<Case> cases = {
      {"no warning", "", "", "", 0},
      {"an archiver that fails", "", "ARCHIVE ZIP\r\n", tree.Path("fails.sh"), 3},
      {"no interpreter", "", "ARCHIVE ZIP\r\n", "", 3},
      {"a log that cannot be opened", "LOGFILE C:\\NOSUCH\\RUN.LOG\r\n", "", "", 3},
      {"a missing area listed as empty", "SKIPMISSING\r\n", "AREA C:\\FILES\\GONE\r\n", "", 3},
      {"a schedule whose every area is missing", "SKIPMISSING\r\nSCHED NONE\r\nOUTFILE C:\\LISTS\\NONE.LST\r\n"
                                                  "AREA C:\\FILES\\GONE\r\n",
       "", "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RunOptions options = Options();
    options.Env["COMSPEC"] = c.ComSpec;
    for (const bool keyword : {false, true}) {
      // The keyword stands first: the global part ends at the first SCHED.
      Config(std::string(keyword ? "EXITWARNINGS\r\n" : "") + c.Global + kSchedule + c.Section);
      const RunResult result = RunProgram({}, options);
      EXPECT_EQ(result.ExitCode, keyword ? c.Warned : 0) << keyword << "\n" << result.Output;
      EXPECT_NE(result.Output.find("* END Vellumex"), std::string::npos);
    }
  }
}

// Only a complete run ends with 3: a run that stops keeps its code.
TEST_F(ExitWarnings, ARunThatStopsKeepsItsExitCode) {
  Config("EXITWARNINGS\r\nLOGFILE C:\\NOSUCH\\RUN.LOG\r\nSCHED ALL\r\nOUTFILE C:\\LISTS\\ALL.LST\r\nNOSPACECHECK\r\n"
         "AREA C:\\FILES\\A\r\nSCHED TWO\r\nOUTFILE C:\\NOSUCH\\TWO.LST\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A\r\n");
  EXPECT_EQ(Run().ExitCode, 1);
}

// Placed as LOGFILE is: the global part, or the one section of a file
// without schedule lines; its modifier is ignored.
TEST_F(ExitWarnings, TheKeywordBelongsToTheGlobalPart) {
  Config(std::string(kSchedule) + "EXITWARNINGS\r\n");
  RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, Console({kReading, "", "'EXITWARNINGS' must be a GLOBAL Configuration File keyword.",
                                    "  (line 5 of C:\\Vellumex.Cfg)"}));
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));

  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nLOGFILE C:\\NOSUCH\\RUN.LOG\r\nAREA C:\\FILES\\A\r\nNOSPACECHECK\r\n"
         "EXITWARNINGS whatever it says\r\n");
  result = Run();
  EXPECT_EQ(result.ExitCode, 3) << result.Output;
  EXPECT_TRUE(tree.Exists("LISTS/All.Lst"));
}

// The report's last line before its closing empty line, after the
// SKIPMISSING lines; none without the keyword.
TEST_F(ExitWarnings, TheSettingsReportSaysSo) {
  Config("EXITWARNINGS\r\nSKIPMISSING\r\n" + std::string(kSchedule) + "VERBOSE\r\n");
  RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(BlockFrom(result.Output, "Vellumex will report files/bytes"),
            LfLines({"Vellumex will report files/bytes totals for each area",
                     "Vellumex will list missing area directories as empty",
                     "Vellumex will end with exit code 3 after a warning", ""}));

  Config(std::string(kSchedule) + "VERBOSE\r\n");
  result = Run();
  EXPECT_EQ(BlockFrom(result.Output, "Vellumex will report files/bytes"),
            LfLines({"Vellumex will report files/bytes totals for each area", ""}));
}

}  // namespace
