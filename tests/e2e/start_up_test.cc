// The real program's start-up on a Linux host: --help and --version, the
// checks of SOURCE_DATE_EPOCH, and a drive mapped through a symbolic link.
#include <sys/resource.h>
#include <unistd.h>

#include "e2e/settings_run_fixture.h"

namespace {

using StartUp = SettingsRun;

const char kConfig[] =
    "OUTFILE C:\\LISTS\\ALL.LST\r\n"
    "AREA C:\\FILES\\A\r\n"
    "NOSPACECHECK\r\n";

const std::string kNoConfig = "Unable to Open Configuration File 'C:\\Vellumex.Cfg'.";

RunResult RunWith(const TempTree& tree, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env) {
  RunOptions options;
  options.WorkingDirectory = tree.Root();
  options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Root();
  for (const auto& [name, value] : env) options.Env[name] = value;
  if (env.count("SOURCE_DATE_EPOCH") == 0) options.Unset.push_back("SOURCE_DATE_EPOCH");
  return RunProgram(args, options);
}

TEST_F(StartUp, HelpIsTheUsageScreenAndVersionTheVersionLineWithoutAConfigurationFile) {
  const RunResult usage = Run({"-?"});
  ASSERT_EQ(usage.ExitCode, 0);
  ASSERT_EQ(usage.Output.rfind(kBanner + "Syntax/Usage: Vellumex <Switches>\n", 0), 0u);

  // --help adds the environment the run reads.
  const RunResult help = Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  const std::string help_text = usage.Output + LfLines({"",
                                                         "Environment:",
                                                         "  VELLUMEX_DRIVES     'C=" + tree.Root() + "'",
                                                         "  COMSPEC             not set: the lists are not archived",
                                                         "  VELLUMEX_LOCK_WAIT  not set: 600 seconds",
                                                         "  SOURCE_DATE_EPOCH   '" + std::to_string(now) + "'",
                                                         "See vellumex(1)."});
  EXPECT_EQ(help.Output, help_text);

  // Each one the whole command line once it is split as DOS splits it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"--version\t"}, {" --version", ""}}) {
    const RunResult version = Run(args);
    EXPECT_EQ(version.ExitCode, 0) << args[0];
    EXPECT_EQ(version.Output, "Vellumex 1.50\n") << args[0];
    EXPECT_EQ(version.Errors, "");
  }
  EXPECT_EQ(Run({" --help\t"}).Output, help_text);
  EXPECT_FALSE(tree.Exists("Vellumex.Log"));
}

TEST_F(StartUp, HelpShowsAnEmptyVariableAsNotSet) {
  const RunResult help = RunWith(tree, {"--help"},
                                 {{"VELLUMEX_DRIVES", ""},
                                  {"COMSPEC", "/usr/bin/vellumex-comspec"},
                                  {"VELLUMEX_LOCK_WAIT", "5"}});
  EXPECT_EQ(help.ExitCode, 0);
  const std::size_t at = help.Output.find("\nEnvironment:\n");
  ASSERT_NE(at, std::string::npos) << help.Output;
  EXPECT_EQ(help.Output.substr(at + 1), LfLines({"Environment:",
                                                 "  VELLUMEX_DRIVES     not set: drive C is /",
                                                 "  COMSPEC             '/usr/bin/vellumex-comspec'",
                                                 "  VELLUMEX_LOCK_WAIT  '5'",
                                                 "  SOURCE_DATE_EPOCH   not set: the system clock",
                                                 "See vellumex(1)."}));
}

// A value that is no number is shown with what the run takes instead, so
// that "5m" is not read as five minutes.
TEST_F(StartUp, HelpSaysWhenAValueIsNotANumber) {
  const RunResult help = RunWith(tree, {"--help"}, {{"VELLUMEX_LOCK_WAIT", "5m"}, {"SOURCE_DATE_EPOCH", "soon"}});
  EXPECT_EQ(help.ExitCode, 0);
  const std::size_t at = help.Output.find("\nEnvironment:\n");
  ASSERT_NE(at, std::string::npos) << help.Output;
  EXPECT_EQ(help.Output.substr(at + 1), LfLines({"Environment:",
                                                 "  VELLUMEX_DRIVES     '" + std::string("C=") + tree.Root() + "'",
                                                 "  COMSPEC             not set: the lists are not archived",
                                                 "  VELLUMEX_LOCK_WAIT  '5m' is not a number: 600 seconds",
                                                 "  SOURCE_DATE_EPOCH   'soon' is not a number: the system clock",
                                                 "See vellumex(1)."}));
}

TEST_F(StartUp, OtherDoubleDashArgumentsAreSwitchesAsBefore) {
  // Without a configuration file: the file is missing.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--frob"}, {"--HELP"}, {"--Version"}, {"--version", "-V"}, {"--help", "--help"}}) {
    const RunResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 1) << args[0];
    // (A hint about drive C may follow.)
    EXPECT_EQ(result.Output.rfind(Console({kNoConfig}), 0), 0u) << args[0] << "\n" << result.Output;
  }
  // With one: the letter "-" is an invalid switch.
  Config(kConfig);
  const RunResult result = Run({"--frob"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, Console({kReading, "", "'--' is an invalid Command Line Option."}));
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
}

TEST_F(StartUp, VersionComesAfterTheDrivesAndClockChecks) {
  const RunResult drives = RunWith(tree, {"--version"}, {{"VELLUMEX_DRIVES", "C"}, {"SOURCE_DATE_EPOCH", "-1"}});
  EXPECT_EQ(drives.ExitCode, 1);
  EXPECT_EQ(drives.Output, "Invalid VELLUMEX_DRIVES setting 'C'.\n");
  const RunResult clock = RunWith(tree, {"--version"}, {{"SOURCE_DATE_EPOCH", "-1"}});
  EXPECT_EQ(clock.ExitCode, 1);
  EXPECT_EQ(clock.Output, "Invalid SOURCE_DATE_EPOCH setting '-1'.\n");
  const RunResult help = RunWith(tree, {"--help"}, {{"SOURCE_DATE_EPOCH", "99999999999999999999999"}});
  EXPECT_EQ(help.ExitCode, 1);
  EXPECT_EQ(help.Output, "Invalid SOURCE_DATE_EPOCH setting '99999999999999999999999'.\n");
}

TEST_F(StartUp, AClockOutsideTheListsDatesEndsTheRunBeforeTheBanner) {
  Config(kConfig);
  for (const char* value : {"-1", "0", "-0", "315532799", "4354819200", "9223372036854775807",
                            "9223372036854775808", "-9223372036854775809"}) {
    const RunResult result = RunWith(tree, {}, {{"SOURCE_DATE_EPOCH", value}});
    EXPECT_EQ(result.ExitCode, 1) << value;
    EXPECT_EQ(result.Output, "Invalid SOURCE_DATE_EPOCH setting '" + std::string(value) + "'.\n");
  }
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
}

TEST_F(StartUp, TheFirstAndLastSecondsTheListsCanShowAreTheClock) {
  Config(kConfig);
  struct ClockCase {
    const char* Value;
    const char* Title;  // the date in the list's title
  };
  const ClockCase cases[] = {
      {"315532800", "Tuesday, January 1, 1980"},
      {"0004354819199", "Saturday, December 31, 2107"},
  };
  for (const ClockCase& c : cases) {
    const RunResult result = RunWith(tree, {}, {{"SOURCE_DATE_EPOCH", c.Value}});
    EXPECT_EQ(result.ExitCode, 0) << c.Value << result.Output;
    EXPECT_NE(tree.Read("LISTS/All.Lst").find(c.Title), std::string::npos) << c.Value;
  }
  // Not a number: ignored, the host's clock runs.
  for (const char* value : {"soon", "+5", " 774000000", "-", ""}) {
    const RunResult result = RunWith(tree, {}, {{"SOURCE_DATE_EPOCH", value}});
    EXPECT_EQ(result.ExitCode, 0) << value << result.Output;
  }
}

// A host that gives the run no thread (the user's process limit reached,
// as a fork-heavy night or a container's pids limit makes it): the run
// says so and begins nothing, as vellumex-comspec does.
TEST_F(StartUp, NoThreadForTheSignalsEndsTheRunBeforeTheBanner) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread checker starts a thread of its own first";
#endif
  Config(kConfig);
  RunOptions options = Options();
  options.Limits[RLIMIT_NPROC] = 1;
  // The leak checker needs a thread to look for leaks at the end.
  options.Env["ASAN_OPTIONS"] = "detect_leaks=0";
  // Root is not held to the limit: the run is then another user's, one
  // that runs nothing else.
  if (geteuid() == 0) options.User = 64123;
  const RunResult result = RunProgram({}, options);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output,
            LfLines({"Unable to Start Vellumex: Resource temporarily unavailable.",
                     "  no thread could be started: the user's process limit (ulimit -u) may be reached"}));
  EXPECT_EQ(result.Errors, "");
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));

  options.Program = VELLUMEX_COMSPEC_BINARY;
  const RunResult comspec = RunProgram({"/c", "PKZIP", "-a", "-ex", "C:\\A.ZIP", "C:\\A.LST"}, options);
  EXPECT_EQ(comspec.ExitCode, 127);
  EXPECT_EQ(comspec.Errors, "vellumex-comspec: no thread could be started: Resource temporarily unavailable.\n");
}

// The BBS lives in real/bbs; "bbs" links to it and "up" to real.
TEST_F(StartUp, ADriveMappedThroughALinkHoldsTheWorkingDirectory) {
  tree.Write("real/bbs/Vellumex.Cfg", kConfig);
  tree.MakeDir("real/bbs/LISTS");
  tree.Write("real/bbs/FILES/A/ONE.TXT", "12345");
  tree.Write("real/bbs/FILES/A/Vellumex.Cfg", kConfig);
  ASSERT_EQ(symlink(tree.Path("real/bbs").c_str(), tree.Path("bbs").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("real").c_str(), tree.Path("up").c_str()), 0);
  struct LinkCase {
    std::string Drive;
    std::string WorkingDirectory;
    std::string Reading;
  };
  const LinkCase cases[] = {
      {tree.Path("bbs"), tree.Path("real/bbs"), "C:\\Vellumex.Cfg"},
      {tree.Path("bbs"), tree.Path("bbs/FILES/A"), "C:\\Files\\A\\Vellumex.Cfg"},
      {tree.Path("real/bbs"), tree.Path("bbs"), "C:\\Vellumex.Cfg"},
      {tree.Path("real/bbs"), tree.Path("up/bbs/FILES/A"), "C:\\Files\\A\\Vellumex.Cfg"},
      {tree.Path("up/bbs"), tree.Path("real/bbs"), "C:\\Vellumex.Cfg"},
  };
  for (const LinkCase& c : cases) {
    RunOptions options;
    options.WorkingDirectory = c.WorkingDirectory;
    options.Env["VELLUMEX_DRIVES"] = "C=" + c.Drive;
    options.Env["SOURCE_DATE_EPOCH"] = std::to_string(UtcSeconds(1989, 12, 2));
    const RunResult result = RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 0) << c.Drive << " " << c.WorkingDirectory << "\n" << result.Output;
    EXPECT_NE(result.Output.find("Reading Configuration File '" + c.Reading + "'..."), std::string::npos)
        << result.Output;
    // The progress line shows the DOS path.
    EXPECT_NE(result.Output.find("C:\\Files\\A\\ "), std::string::npos) << result.Output;
  }
  EXPECT_TRUE(tree.Exists("real/bbs/LISTS/All.Lst"));
}

}  // namespace
