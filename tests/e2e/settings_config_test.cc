// The configuration file read by the real program: keywords, schedule
// sections, AREA statements, the checks, and bad input.
#include <filesystem>

#include "e2e/settings_run_fixture.h"

namespace {

using SettingsConfig = SettingsRun;

// The console line after a message about line `number` of the file.
std::string LineHint(int number) { return "  (line " + std::to_string(number) + " of C:\\Vellumex.Cfg)"; }

// The fixture's SetUp writes no Vellumex.Cfg, so a run without Config() meets an empty root. The
// whole output is compared, which also shows that the "Reading Configuration File" line does not
// appear when the open fails.
TEST_F(SettingsConfig, MissingConfigurationFile) {
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  // The fault is told three ways: the DOS name, the host path with the system's reason, and the
  // drive mapping. The root is a temporary directory, so it has to come from tree.Root().
  EXPECT_EQ(result.Output, Console({"Unable to Open Configuration File 'C:\\Vellumex.Cfg'.",
                                    "  host file '" + tree.Root() + "/Vellumex.Cfg': No such file or directory",
                                    "Drive C: is the host directory '" + tree.Root() + "'."}));
}

// One file holds faults of several kinds, and good lines between them that must stay silent, such
// as NOTOTAL with a trailing blank. The hints count physical lines from 1, blank ones and remarks
// included, so a line added or removed above a fault shifts the LineHint numbers after it.
TEST_F(SettingsConfig, KeywordFaultsAreAllShownThenTheRunStops) {
  // The list of the WEEKLY section exists beforehand, so the read at the end can tell an untouched
  // file from one that was opened for writing and emptied.
  tree.Write("LISTS/W.LST", "last week's list\r\n");
  Config(
      "NOSPACECHECK\r\n"
      "OUTFILE C:\\LISTS\\G.LST\r\n"
      "LOGFILE C:\\G.LOG\r\n"
      "SCHED\tODD\r\n"
      "NODATE\r\n"
      "SCHED WEEKLY remark\r\n"
      "OUTFILE C:\\LISTS\\W.LST\r\n"
      "AREA C:\\FILES\\A\r\n"
      "  ; indented remark\r\n"
      "\t \t\r\n"
      "BOXTYPE\r\n"
      "FLAGNEW 7 \r\n"
      "ARCHIVE PKZIP\r\n"
      "LOGFILE C:\\S.LOG\r\n"
      "NOTOTAL \r\n"
      "AREA C:\\FILES\\NONE\\ Not there\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, Console({kReading,
                                    "'OUTFILE' is an invalid GLOBAL Configuration File keyword.",
                                    LineHint(2),
                                    "",
                                    "';' is an invalid Configuration File keyword.",
                                    LineHint(9),
                                    "'' is an invalid Configuration File keyword.",
                                    LineHint(10),
                                    "'LOGFILE' must be a GLOBAL Configuration File keyword.",
                                    LineHint(14),
                                    "Invalid Directory 'C:\\Files\\None' in AREA Statement.",
                                    LineHint(16),
                                    "Drive C: is the host directory '" + tree.Root() + "'.",
                                    "The ARCHIVE keyword modifier 'PKZIP' is invalid.",
                                    LineHint(13),
                                    "  ARCHIVE takes ARC, ARCA, DWC, LHARC, PAK, PKARC, PKPAK, ZIP or ZOO.",
                                    "The FLAGNEW keyword was modified, but not with a valid interger.",
                                    LineHint(12),
                                    "The BOXTYPE keyword modifier '' is out of range.",
                                    LineHint(11)}));
  // Nothing of the sysop's files changed, nothing was created.
  EXPECT_EQ(tree.Read("LISTS/W.LST"), "last week's list\r\n");
  EXPECT_FALSE(tree.Exists("LISTS/G.LST"));
  // G.LOG comes from a LOGFILE line that is legal in the global part, yet the log must not be
  // created when other lines are at fault.
  EXPECT_FALSE(tree.Exists("G.LOG"));
  EXPECT_FALSE(tree.Exists("S.LOG"));
}

// The line hints name the file as the reading line shows it; the switches'
// own checks have none.
TEST_F(SettingsConfig, LineHintsNameTheFileReadAndSwitchesHaveNone) {
  tree.Write("CONFIGS/NIGHT.CFG",
             "OUTFILE C:\\LISTS\\ALL.LST\r\n"
             "AREA C:\\FILES\\A\r\n"
             "FROBNICATE\r\n");
  const RunResult result = Run({"-Cconfigs\\night.cfg", "-L", "-N"});
  EXPECT_EQ(result.ExitCode, 1);
  // The keyword fault comes first, then the switches. The bare -N draws two messages, one for the
  // missing FLAGNEW and one for the missing name, because the first does not end the checks.
  EXPECT_EQ(result.Output, Console({"Reading Configuration File 'C:\\Configs\\Night.Cfg'...", "",
                                    "'FROBNICATE' is an invalid Configuration File keyword.",
                                    "  (line 3 of C:\\Configs\\Night.Cfg)",
                                    "The -L switch MUST be followed by a Legal FileName.",
                                    "The -N Parameter was selected without the presence of the FLAGNEW keyword.",
                                    "You MUST Provide an Output FileName following the -N Switch."}));
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
}

// From the second schedule on too, with the file named by a relative -C;
// and the report names the log expanded in every schedule.
TEST_F(SettingsConfig, TheSecondScheduleNamesTheFileAndTheLogAsTheFirstDoes) {
  const std::string config = "AREA C:\\FILES\\A\r\nLOGFILE lists\\run.log\r\nNOSPACECHECK\r\n"
                             "SCHED ONE\r\nOUTFILE C:\\LISTS\\ONE.LST\r\n"
                             "SCHED TWO\r\nOUTFILE C:\\LISTS\\TWO.LST\r\n";
  tree.Write("CONFIGS/NIGHT.CFG", config);
  RunResult result = Run({"-Cconfigs\\night.cfg", "-V"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string report = "Vellumex will keep a LogFile of activity (C:\\Lists\\Run.Log).\n";
  // The report is printed once for each schedule. The second search starts one character after the
  // first hit, so it can succeed only on another copy of the line. ASSERT is needed here because a
  // failed search would make first + 1 wrap to 0.
  const std::size_t first = result.Output.find(report);
  ASSERT_NE(first, std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find(report, first + 1), std::string::npos) << result.Output;

  tree.Write("CONFIGS/NIGHT.CFG", config + "FROBNICATE\r\n");
  result = Run({"-Cconfigs\\night.cfg"});
  EXPECT_EQ(result.ExitCode, 1);
  // A search is used instead of comparing the whole output, since schedule ONE has already printed
  // its own lines. Keyword message and hint are one string, so they must be adjacent.
  EXPECT_NE(result.Output.find("'FROBNICATE' is an invalid Configuration File keyword.\n"
                               "  (line 8 of C:\\Configs\\Night.Cfg)\n"),
            std::string::npos)
      << result.Output;
}

// Modifiers that are longer than needed or in lower case are adapted, not refused: BOXTYPE 12 is
// reported as 1, FLAGNEW 100 as 10 days, FLAGCHAR a as 'A', ARCHIVE lharc as LHARC. Compare the
// KeywordFaults test, where "7 " with its trailing blank is a fault.
TEST_F(SettingsConfig, AcceptedModifiersShowInTheReport) {
  Config(
      "OUTFILE C:\\LISTS\\ALL.LST\r\n"
      "AREA C:\\FILES\\A\r\n"
      "NOSPACECHECK\r\n"
      "BOXTYPE 12\r\n"
      "FLAGNEW 100\r\n"
      "FLAGCHAR a\r\n"
      "ARCHIVE lharc\r\n"
      "NOTOTAL \r\n"
      "LOGFILE c:\\run.log\r\n");
  const RunResult result = Run({"-V"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The block runs to the first empty line, so the closing "" in the list stands for that line and
  // must stay. Since the whole block is compared, a new report line has to be added here too.
  EXPECT_EQ(BlockFrom(result.Output, "Vellumex will create"),
            LfLines({"Vellumex will create header blocks using BoxType 1",
                       "Vellumex will keep a LogFile of activity (C:\\Run.Log).",
                       "Vellumex will NOT create a NewFile list",
                       "Vellumex will use LHARC for archiving",
                       "Vellumex will NOT delete the original after archiving",
                       "Vellumex will include files.bbs comments in master list",
                       "Vellumex will include file dates in master list",
                       "Vellumex will flag files less than 10 days old",
                       "Vellumex will use the 'A' character to mark New Files",
                       "Vellumex will include missing or offline files in master list",
                       "Vellumex will NOT include Orphan files in final lists",
                       "Vellumex will NOT report files/bytes totals for each area", ""}));
  // LOGFILE is accepted in a file without schedule lines.
  EXPECT_TRUE(tree.Exists("Run.Log"));
  // The list must exist as well, which shows that the accepted settings went through a full run
  // and not merely through the report.
  EXPECT_TRUE(tree.Exists("LISTS/All.Lst"));
}

// A tag passes two different tests. First some SCHED line must hold exactly the tag in columns 7
// to 18; then the section search takes the first section whose tag begins with it. The three runs
// with -S each show one way in which the two tests disagree.
TEST_F(SettingsConfig, ScheduleTagsAndTheSectionSearch) {
  Config(
      "NOSPACECHECK\r\n"
      "SCHED\tODD\r\n"
      "OUTFILE C:\\LISTS\\ODD.LST\r\n"
      "AREA C:\\FILES\\A\r\n"
      "SCHED WEEKLY remark\r\n"
      "OUTFILE C:\\LISTS\\WEEKLY.LST\r\n"
      "AREA C:\\FILES\\A\r\n"
      "SCHED WEEK\r\n"
      "OUTFILE C:\\LISTS\\WEEK.LST\r\n"
      "AREA C:\\FILES\\A\r\n");

  // WEEKLY with a remark does not fill columns 7 to 18 exactly.
  RunResult result = Run({"-SWEEKLY"});
  // Columns 7 to 18 of "SCHED WEEKLY remark" hold "WEEKLY remar", which is not "WEEKLY", so the
  // first test already fails.
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, Console({kReading, "Unable to Locate Schedule 'Weekly' in Configuration File."}));

  // ODD is counted as found, but a line with a TAB after SCHED opens no section.
  result = Run({"-Sodd"});
  EXPECT_EQ(result.ExitCode, 1);
  // The empty line before the message sets this failure apart from the one above: the tag passed
  // the first test and the run got further before it found no section to open.
  EXPECT_EQ(result.Output, Console({kReading, "", "Unable to Locate Schedule 'Odd' in Configuration File."}));
  EXPECT_FALSE(tree.Exists("LISTS/Odd.Lst"));

  // WEEK begins WEEKLY, the earlier section.
  result = Run({"-SWEEK"});
  // The line "SCHED WEEK" lets the tag pass the first test, but the section search stops earlier,
  // at "SCHED WEEKLY remark", and so the list of the wrong-looking name is the expected one.
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_TRUE(tree.Exists("LISTS/Weekly.Lst"));
  EXPECT_FALSE(tree.Exists("LISTS/Week.Lst"));

  // All schedules: the two schedule lines, in file order; ODD never runs.
  std::filesystem::remove(tree.Path("LISTS/Weekly.Lst"));
  // The list left by the -SWEEK run was deleted just before, so Weekly.Lst can only come from this
  // run.
  result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_TRUE(tree.Exists("LISTS/Weekly.Lst"));
  EXPECT_TRUE(tree.Exists("LISTS/Week.Lst"));
  // The TAB line opens no section but still ends the global part: its OUTFILE line draws no
  // message here, while an OUTFILE in the global part is a fault.
  EXPECT_FALSE(tree.Exists("LISTS/Odd.Lst"));
}

TEST_F(SettingsConfig, FaultInTheSecondScheduleStopsTheRunThere) {
  Config(
      "NOSPACECHECK\r\n"
      "SCHED ONE\r\nOUTFILE C:\\LISTS\\ONE.LST\r\nAREA C:\\FILES\\A\r\n"
      "SCHED TWO\r\nOUTFILE C:\\LISTS\\TWO.LST\r\nAREA C:\\FILES\\A\r\nFLAGCHAR\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  const std::string tail =
      LfLines({"", "The FLAGCHAR keyword MUST be modified with a vaild ASCII character.", LineHint(8)});
  // The sizes are unsigned: with output shorter than the tail the subtraction would wrap and
  // substr would throw. ASSERT stops the test first.
  ASSERT_GE(result.Output.size(), tail.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - tail.size()), tail);
  // The work of the first schedule is kept; a later fault does not undo it.
  EXPECT_TRUE(tree.Exists("LISTS/One.Lst"));
  EXPECT_FALSE(tree.Exists("LISTS/Two.Lst"));
}

// These checks look at the finished settings instead of single lines, so their messages carry no
// line hint.
TEST_F(SettingsConfig, DriverChecksOnTheSettings) {
  struct Case {
    std::string Config;
    std::string Message;
  };
  // In the second case the two lists lie in different directories, C:\LISTS and C:\, and are
  // refused all the same: the file name alone, ALL.LST, decides.
  const Case cases[] = {
      {"OUTFILE C:\\LISTS\\ALL.LST\r\nNOSPACECHECK\r\n", "No File Area Directories were specified."},
      {"OUTFILE C:\\LISTS\\ALL.LST\r\nNEWFILE C:\\ALL.LST\r\nFLAGNEW\r\nAREA C:\\FILES\\A\r\nNOSPACECHECK\r\n",
       "OutFile and NewFile names cannot be the same."},
  };
  for (const Case& c : cases) {
    Config(c.Config);
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Output, Console({kReading, "", c.Message}));
  }
  // Checked once after the loop, for both cases: neither run may leave a list under either name.
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
  EXPECT_FALSE(tree.Exists("All.Lst"));
}

TEST_F(SettingsConfig, MoreThanThreeHundredAreaStatements) {
  std::string config = "OUTFILE C:\\LISTS\\ALL.LST\r\nNOSPACECHECK\r\n";
  // The same directory is repeated, so duplicates count towards the limit like any other
  // statement.
  for (int i = 0; i < 305; ++i) config += "AREA C:\\FILES\\A\r\n";
  Config(config);
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, Console({kReading, "", "Too Many AREA Statements (the Limit is 300).", LineHint(303)}));
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
}

// Damaged input must give ordinary keyword faults with right line numbers, and must leave the old
// list alone.
TEST_F(SettingsConfig, BinaryConfigurationIsReadByTheSameRules) {
  tree.Write("LISTS/ALL.LST", "the old list\r\n");
  std::string config = "NOSPACECHECK\r\nOUTFILE C:\\LISTS\\ALL.LST\r\nAREA C:\\FILES\\A\r\n";
  // The length 9 is required: without it the string would end at the NUL and the line would be
  // just "NO". Keep it in step with the text.
  config += std::string("NO\0DATE\r\n", 9);
  // This line ends in a bare LF and must still count as one line, or the hint for the next one
  // would be off.
  config += std::string(10000, 'z') + "\n";
  config += "\x80\xff\x01 junk\r\n";
  // The escape \x1a ends at the V because V is no hex digit. A word starting with A to F in its
  // place would be swallowed into the escape.
  config += "NOTOTAL\x1aVERBOSE\r\nBOXTYPE 9";  // after the Ctrl-Z nothing counts
  Config(config);
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  // A faulty keyword is shown in capitals, cut to 30 characters and ended at the first blank, so
  // "junk" is missing. The bytes 00 and 01 become '?', while 80 and FF pass through unchanged.
  EXPECT_EQ(result.Output, Console({kReading, "",
                                    "'NO?DATE' is an invalid Configuration File keyword.",
                                    LineHint(4),
                                    "'" + std::string(30, 'Z') + "' is an invalid Configuration File keyword.",
                                    LineHint(5),
                                    "'\x80\xff?' is an invalid Configuration File keyword.",
                                    LineHint(6)}));
  EXPECT_EQ(tree.Read("LISTS/ALL.LST"), "the old list\r\n");

  // The same without a final line end and with an end-of-file mark: no crash.
  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nAREA C:\\FILES\\A\r\nNOSPACECHECK\r\nFLAGCHAR");
  const RunResult last = Run();
  EXPECT_EQ(last.ExitCode, 1);
  EXPECT_EQ(last.Output,
            Console({kReading, "", "The FLAGCHAR keyword MUST be modified with a vaild ASCII character.", LineHint(4)}));
}

}  // namespace
