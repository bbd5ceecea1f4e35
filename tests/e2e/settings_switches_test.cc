// The command line of the real program: the pre-scan, the full parse and
// the usage screen.
#include "e2e/settings_run_fixture.h"

namespace {

using SettingsSwitches = SettingsRun;

// Compared in full right behind the banner, so a new switch or a changed blank in the program's
// help text has to be repeated here.
const std::string kUsage = LfLines({
    "Syntax/Usage: Vellumex <Switches>",
    "",
    "Switches:",
    "",
    " -?         Display this Syntax Screen, then Exit with nothing done.",
    " -Cconfig   Use this Configuration File instead of VELLUMEX.CFG.",
    " -Efilespec Use this 'Extra Info' file instead of VELLUMEX.EXI.",
    " -Hfilespec Use this 'Header' file instead of VELLUMEX.HDR.",
    " -Llogfile  Log Activity to this LogFile. Overrides Config File.",
    " -Noutfile  Override NewFile list from the Configuration File.",
    " -Ooutfile  Override Master list from the Configuration File.",
    " -Stag      Schedule Tag to execute.  If not specified, all Tags execute.",
    " -V         Causes Vellumex to run off at the mouth, display settings.",
});

// A configuration that runs to the end with code 0 by itself. Tests use it so that a failure can
// only come from the switches.
const char kGoodConfig[] =
    "OUTFILE C:\\LISTS\\ALL.LST\r\n"
    "AREA C:\\FILES\\A\r\n"
    "NOSPACECHECK\r\n";

TEST_F(SettingsSwitches, UsageScreenStandsBelowTheBannerAndEndsWithCodeZero) {
  // No configuration file exists here, so code 0 also proves that the help request ends the run
  // before the file is opened. The unknown -x ahead of it does no harm. The first element must
  // name its vector type, because a bare brace list gives the loop nothing to deduce a type from.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-?"}, {"-x", "/?", "-Sany"}}) {
    const RunResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, kBanner + kUsage);
  }
}

TEST_F(SettingsSwitches, FaultsOfThePreScanEndTheRunBeforeTheFileIsRead) {
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
  };
  // The first case fails by number alone, as each -V is legal. In the last one the bad word comes
  // before -? and wins over the help request.
  const Case cases[] = {
      {{"-V", "-V", "-V", "-V", "-V", "-V", "-V", "-V", "-V"}, "Too Many Command Line Options were used."},
      {{"-O", "all.lst"}, "Command Line Options MUST be preceded with / or -."},  // a blank before the value
      {{"config", "-?"}, "Command Line Options MUST be preceded with / or -."},
  };
  Config(kGoodConfig);
  for (const Case& c : cases) {
    const RunResult result = Run(c.Args);
    EXPECT_EQ(result.ExitCode, 1) << c.Message;
    // The missing kReading line is the proof that the run ended before the configuration was read.
    EXPECT_EQ(result.Output, Console({c.Message}));
  }
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
}

TEST_F(SettingsSwitches, LowerCaseSwitchSelectsTheConfigurationFile) {
  // The first run is made before OTHER.CFG is written: its message shows that the name after the
  // lower case c was taken, and completed from the root.
  const RunResult missing = Run({"/cother.cfg"});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Output, Console({"Unable to Open Configuration File 'C:\\Other.Cfg'.",
                                     "  host file '" + tree.Root() + "/Other.Cfg': No such file or directory",
                                     "Drive C: is the host directory '" + tree.Root() + "'."}));

  tree.Write("OTHER.CFG", kGoodConfig);
  const RunResult found = Run({"/cother.cfg"});
  EXPECT_EQ(found.ExitCode, 0) << found.Output;
  EXPECT_NE(found.Output.find("\nReading Configuration File 'C:\\Other.Cfg'...\n"), std::string::npos);
  EXPECT_TRUE(tree.Exists("LISTS/All.Lst"));
}

TEST_F(SettingsSwitches, RememberedSwitchErrorsStopTheRunBeforeAnyList) {
  Config(kGoodConfig);
  const RunResult result = Run({"-r", "-", "-Nnew.lst", "-Oc:\\lists\\other.lst"});
  EXPECT_EQ(result.ExitCode, 1);
  // Unlike the pre-scan faults, these are held back until the configuration has been read, because
  // the -N check depends on whether FLAGNEW was there. The faulty option is shown in capitals.
  EXPECT_EQ(result.Output, Console({kReading, "",
                                    "'-R' is an invalid Command Line Option.",
                                    "'-' is an invalid Command Line Option.",
                                    "The -N Parameter was selected without the presence of the FLAGNEW keyword."}));
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
  EXPECT_FALSE(tree.Exists("LISTS/Other.Lst"));
  EXPECT_FALSE(tree.Exists("New.Lst"));
}

TEST_F(SettingsSwitches, SwitchChecksRunOnlyWhenThereAreArguments) {
  Config("AREA C:\\FILES\\A\r\nNOSPACECHECK\r\n");
  // Without arguments no check runs: the empty master list name reaches the
  // driver, which cannot create a list of that name.
  const RunResult none = Run();
  EXPECT_EQ(none.ExitCode, 1);
  // The empty name is completed like any relative path and becomes just the root, 'C:\'.
  EXPECT_EQ(none.Output, Console({kReading, "", "Unable to Write to selected Master File List 'C:\\'."}));

  const RunResult verbose = Run({"-V"});
  EXPECT_EQ(verbose.ExitCode, 1);
  // The switch -V has nothing to do with the list, but its presence turns the checks on. The
  // message then names -O although it was not given.
  EXPECT_EQ(verbose.Output, Console({kReading, "", "The -O switch MUST be followed by a Legal FileName."}));
}

TEST_F(SettingsSwitches, ThirteenCharacterTagIsCutToTwelve) {
  Config("SCHED OTHER\r\nOUTFILE C:\\LISTS\\ALL.LST\r\nAREA C:\\FILES\\A\r\n");
  // The letters a to m are thirteen; the m is dropped without a fault, and the message shows the
  // twelve that were searched for.
  const RunResult missing = Run({"-sabcdefghijklm"});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Output, Console({kReading, "Unable to Locate Schedule 'Abcdefghijkl' in Configuration File."}));

  Config(
      "NOSPACECHECK\r\n"
      "SCHED OTHER\r\nOUTFILE C:\\LISTS\\OTHER.LST\r\nAREA C:\\FILES\\A\r\n"
      "SCHED ABCDEFGHIJKL\r\nOUTFILE C:\\LISTS\\TAG.LST\r\nAREA C:\\FILES\\A\r\n");
  // The section's tag has exactly twelve characters and so fills columns 7 to 18. It matches only
  // if the thirteenth letter of the switch is really cut off.
  const RunResult found = Run({"-sabcdefghijklm"});
  EXPECT_EQ(found.ExitCode, 0) << found.Output;
  EXPECT_TRUE(tree.Exists("LISTS/Tag.Lst"));
  EXPECT_FALSE(tree.Exists("LISTS/Other.Lst"));
}

TEST_F(SettingsSwitches, SwitchesOverrideTheConfigurationInEverySchedule) {
  // The schedules read different directories, so their progress lines can be told apart in the
  // shared log.
  Config(
      "NOSPACECHECK\r\n"
      "SCHED ONE\r\nOUTFILE C:\\LISTS\\ONE.LST\r\nAREA C:\\FILES\\A\r\n"
      "SCHED TWO\r\nOUTFILE C:\\LISTS\\TWO.LST\r\nAREA C:\\FILES\\B\r\n");
  const RunResult result = Run({"-Lc:\\run.log", "-Oc:\\lists\\both.lst"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_TRUE(tree.Exists("LISTS/Both.Lst"));
  EXPECT_FALSE(tree.Exists("LISTS/One.Lst"));
  EXPECT_FALSE(tree.Exists("LISTS/Two.Lst"));
  // Both schedules logged their progress into the one log.
  const std::string log = tree.Read("Run.Log");
  // Finding both lines shows that the second schedule added to the log instead of starting it
  // anew.
  EXPECT_NE(log.find("PROCESSING: C:\\Files\\A\\ "), std::string::npos);
  EXPECT_NE(log.find("PROCESSING: C:\\Files\\B\\ "), std::string::npos);
}

}  // namespace
