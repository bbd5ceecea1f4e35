/*
 * Checks the two passes over the command line, PreScanSwitches and ParseSwitches, by setting
 * run.Arguments directly and looking at run.Settings, run.ErrorsSeen and the captured console. The
 * pre-scan takes up the configuration file and the schedule tag; the parse handles the whole table
 * of switches and then checks the resulting settings. Most expectations compare the complete
 * console text, so the wording and the order of the messages both count. The console keeps growing
 * from call to call, which is why a test clears it before the second pass when the first has
 * printed something.
 */
#include "settings/switches.h"

#include <gtest/gtest.h>

#include "settings/settings_fixture.h"

namespace {

class SwitchesTest : public SettingsFixture {
 protected:
  // Settings as a section with an OUTFILE leaves them.
  void SetUp() override {
    SettingsFixture::SetUp();
    // The parse complains about an empty OutFile whenever there are arguments, so without this
    // name the tests of other switches would see an extra -O line.
    run.Settings.OutFile = "ALL.LST";
  }
  void Args(std::vector<std::string> words) { run.Arguments = std::move(words); }
};

const std::string kUsage =
    "Syntax/Usage: Vellumex <Switches>\n"
    "\n"
    "Switches:\n"
    "\n"
    " -?         Display this Syntax Screen, then Exit with nothing done.\n"
    " -Cconfig   Use this Configuration File instead of VELLUMEX.CFG.\n"
    " -Efilespec Use this 'Extra Info' file instead of VELLUMEX.EXI.\n"
    " -Hfilespec Use this 'Header' file instead of VELLUMEX.HDR.\n"
    " -Llogfile  Log Activity to this LogFile. Overrides Config File.\n"
    " -Noutfile  Override NewFile list from the Configuration File.\n"
    " -Ooutfile  Override Master list from the Configuration File.\n"
    " -Stag      Schedule Tag to execute.  If not specified, all Tags execute.\n"
    " -V         Causes Vellumex to run off at the mouth, display settings.\n";

// The pre-scan passes over the unknown -X in silence and stops at /?, while the parse reports -X
// first and then shows the same screen.
TEST_F(SwitchesTest, UsageScreenEndsTheRunWithCodeZero) {
  Args({"-X", "/?"});
  EXPECT_EQ(StopCode([&] { PreScanSwitches(run); }), 0);
  EXPECT_EQ(console, kUsage);
  console.clear();
  EXPECT_EQ(StopCode([&] { ParseSwitches(run); }), 0);
  EXPECT_EQ(console, "'-X' is an invalid Command Line Option.\n" + kUsage);
}

TEST_F(SwitchesTest, UsageLinesPutEveryDescriptionInColumnThirteen) {
  Args({"-?"});
  StopCode([&] { PreScanSwitches(run); });
  std::size_t start = 0;
  int switch_lines = 0;
  // Each turn takes the text up to the next line end. Headings and empty lines fall out below,
  // because a switch line starts with a blank.
  for (std::size_t end; (end = console.find("\n", start)) != std::string::npos; start = end + 1) {
    const std::string line = console.substr(start, end - start);
    if (line.size() < 2 || line[0] != ' ') continue;
    ++switch_lines;
    EXPECT_EQ(line[1], '-') << line;
    // Column thirteen is index 12, so a shorter line must end the test before the two lookups that
    // follow.
    ASSERT_GT(line.size(), 12u) << line;
    EXPECT_EQ(line[11], ' ') << line;
    EXPECT_NE(line[12], ' ') << line;
  }
  EXPECT_EQ(switch_lines, 9);
}

TEST_F(SwitchesTest, MoreThanEightArgumentsEndTheRun) {
  Args({"-V", "-V", "-V", "-V", "-V", "-V", "-V", "-V", "-V"});
  EXPECT_EQ(StopCode([&] { PreScanSwitches(run); }), 1);
  EXPECT_EQ(console, "Too Many Command Line Options were used.\n");
  console.clear();
  EXPECT_EQ(StopCode([&] { ParseSwitches(run); }), 1);
  EXPECT_EQ(console, "Too Many Command Line Options were used.\n");

  // Eight arguments are the most that both passes accept; the ninth above ended the run.
  Args({"-V", "-V", "-V", "-V", "-V", "-V", "-V", "-V"});
  console.clear();
  PreScanSwitches(run);
  ParseSwitches(run);
  EXPECT_EQ(console, "");
}

TEST_F(SwitchesTest, ArgumentWithoutPrefixEndsTheRunAfterTheOnesBeforeIt) {
  // A blank between letter and value: "-O" gets nothing, "ALL.LST" has no prefix.
  Args({"-Sdaily", "-O", "all.lst", "-?"});
  // Words are taken from left to right: the tag is stored before "all.lst" ends the run, and the
  // -? after it is not reached, or the code would be 0.
  EXPECT_EQ(StopCode([&] { PreScanSwitches(run); }), 1);
  EXPECT_EQ(console, "Command Line Options MUST be preceded with / or -.\n");
  EXPECT_EQ(run.Settings.ScheduleTag, "DAILY");
  console.clear();
  // The empty -O brings no message of its own, because the checks of the values come after the
  // last word.
  EXPECT_EQ(StopCode([&] { ParseSwitches(run); }), 1);
  EXPECT_EQ(console, "Command Line Options MUST be preceded with / or -.\n");
}

// Either prefix works, the letter may be in either case, and values are stored in upper case:
// "/cother.cfg" gives OTHER.CFG. The -O, the unknown -R and the bare dash are left for the parse
// without a message.
TEST_F(SwitchesTest, PreScanTakesOnlyConfigFileAndScheduleTag) {
  Args({"/cother.cfg", "-sWeekly", "-Onew.lst", "-R", "-"});
  PreScanSwitches(run);
  EXPECT_EQ(run.Settings.ConfigFile, "OTHER.CFG");
  EXPECT_EQ(run.Settings.ScheduleTag, "WEEKLY");
  EXPECT_EQ(run.Settings.OutFile, "ALL.LST");
  EXPECT_EQ(console, "");
  EXPECT_FALSE(run.ErrorsSeen);
}

// An empty value sets ErrorsSeen but does not end the run: both messages appear, and no RunStop
// leaves the call.
TEST_F(SwitchesTest, PreScanReportsEmptyConfigFileAndTag) {
  Args({"-C", "-S"});
  PreScanSwitches(run);
  EXPECT_EQ(console,
            "You MUST provide a Config FileName following the -R switch.\n"
            "You MUST provide a Schedule Tag following the -S switch.\n");
  EXPECT_TRUE(run.ErrorsSeen);
}

TEST_F(SwitchesTest, EverySwitchOfTheTable) {
  Args({"-!x", "/ee:\\x.exi", "-hh.hdr", "-Lvx.log", "-nnew.lst", "-oall2.lst", "-Vfoo", "-Cb.cfg"});
  // Without FLAGNEW the -N below would be reported and the console would not stay empty.
  run.Settings.FlagNew = true;
  ParseSwitches(run);
  const RunSettings& s = run.Settings;
  EXPECT_TRUE(s.DebugInfo);
  EXPECT_EQ(s.ExtraFile, "E:\\X.EXI");
  EXPECT_EQ(s.HeaderFile, "H.HDR");
  EXPECT_TRUE(s.LogActivity);
  EXPECT_EQ(s.LogFile, "VX.LOG");
  EXPECT_TRUE(s.NewFile);
  EXPECT_EQ(s.NewFileName, "NEW.LST");
  EXPECT_EQ(s.OutFile, "ALL2.LST");
  EXPECT_TRUE(s.Verbose);
  EXPECT_EQ(s.ConfigFile, "B.CFG");
  EXPECT_EQ(console, "");
  EXPECT_FALSE(run.ErrorsSeen);
}

// The tag has 13 letters and keeps the first 12, so the M is lost. The path of 198 characters
// comes back complete.
TEST_F(SwitchesTest, ValuesAreCutToTheirSettingsButPathsAreKeptWhole) {
  const std::string long_path = "C:\\" + std::string(100, 'D') + "\\" + std::string(90, 'F') + ".LST";
  Args({"-SABCDEFGHIJKLM", "-O" + long_path, "-Ofirst.lst", "-O" + long_path});
  ParseSwitches(run);
  EXPECT_EQ(run.Settings.ScheduleTag, "ABCDEFGHIJKL");
  EXPECT_EQ(run.Settings.OutFile, long_path);  // the later -O wins, whole
}

// The message shows a dash even for a slash, and only the letter of a longer word: "/x" gives '-X'
// and "-1value" gives '-1'. A bare prefix leaves the dash alone.
TEST_F(SwitchesTest, InvalidLettersShowTheDashAndTheUpperCasedLetter) {
  Args({"-r", "/x", "-", "/", "-1value"});
  PreScanSwitches(run);
  EXPECT_EQ(console, "");
  ParseSwitches(run);
  EXPECT_EQ(console,
            "'-R' is an invalid Command Line Option.\n"
            "'-X' is an invalid Command Line Option.\n"
            "'-' is an invalid Command Line Option.\n"
            "'-' is an invalid Command Line Option.\n"
            "'-1' is an invalid Command Line Option.\n");
  EXPECT_TRUE(run.ErrorsSeen);
}

// Six bare switches give seven lines, since -N fails twice: FLAGNEW is absent and its name is
// empty. The bare -O also replaces the preset ALL.LST with nothing, and -L and -N turn their
// settings on even without a name.
TEST_F(SwitchesTest, SevenChecksRunInOrder) {
  Args({"-C", "-O", "-L", "-E", "-H", "-N"});
  ParseSwitches(run);
  EXPECT_EQ(console,
            "You MUST provide a Config FileName following the -R switch.\n"
            "The -O switch MUST be followed by a Legal FileName.\n"
            "The -L switch MUST be followed by a Legal FileName.\n"
            "You MUST Provide an Input FileName following the -E switch.\n"
            "You MUST Provide an Input FileName following the -H switch.\n"
            "The -N Parameter was selected without the presence of the FLAGNEW keyword.\n"
            "You MUST Provide an Output FileName following the -N Switch.\n");
  EXPECT_TRUE(run.Settings.LogActivity);
  EXPECT_TRUE(run.Settings.NewFile);
}

TEST_F(SwitchesTest, ChecksLookAtTheConfigurationTooButOnlyWithArguments) {
  run.Settings.OutFile = "";
  run.Settings.NewFile = true;  // NEWFILE in the section, FLAGNEW absent
  run.Settings.NewFileName = "NEW.LST";
  Args({});
  ParseSwitches(run);
  EXPECT_EQ(console, "");
  EXPECT_FALSE(run.ErrorsSeen);

  // One harmless switch is enough to start the checks, which look at the settings and not at the
  // words typed: -O and -N are reported though neither was given.
  Args({"-V"});
  ParseSwitches(run);
  EXPECT_EQ(console,
            "The -O switch MUST be followed by a Legal FileName.\n"
            "The -N Parameter was selected without the presence of the FLAGNEW keyword.\n");
}

}  // namespace
