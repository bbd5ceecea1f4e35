// The console bytes of whole runs, as journald, cron mail and a terminal
// get them: LF line ends, no bell and no cursor codes when redirected, CP437
// text as UTF-8 under a UTF-8 locale.
#include <filesystem>

#include "e2e/settings_run_fixture.h"

namespace {

using ConsoleBytes = SettingsRun;

// One area whose directory and title hold CP437 letters (byte 144 is
// E acute, byte 130 e acute), and an archive step that warns: COMSPEC is
// empty.
TEST_F(ConsoleBytes, AWholeRunRedirectedAndOnATerminal) {
  tree.MakeDir("FILES/CAF\x90");
  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nARCHIVE ZIP\r\nAREA C:\\FILES\\CAF\x90 Caf\x82 corner\r\n");
  const std::string companion =
      std::filesystem::canonical(VELLUMEX_BINARY).parent_path().string() + "/vellumex-comspec";
  struct Case {
    bool Terminal;
    const char* Lang;
    std::string Letter;  // byte 144 as shown
    std::string Title;   // the title as shown on a terminal
  };
  const Case cases[] = {
      {false, "C.UTF-8", "\xC3\x89", ""},
      {false, "C", "\x90", ""},
      {true, "C.UTF-8", "\xC3\x89", "CAF\xC3\xA9 CORNER"},
      {true, "C", "\x90", "CAF\x82 CORNER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Terminal ? "terminal " : "redirected ") + c.Lang);
    RunOptions options = Options();
    options.Env["LANG"] = c.Lang;
    options.Env["COMSPEC"] = "";
    const RunResult result = c.Terminal ? RunProgramOnTerminal({}, options) : RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 0);
    // On the terminal the title stands after "PROCESSING: " until the
    // wipe (carriage return, 12 columns on, erase) and the bell follows the
    // warning; redirected there is neither.
    const std::string wipe = c.Terminal ? c.Title + "\r\x1B[12C\x1B[K" : "";
    const std::string bell = c.Terminal ? "\x07" : "";
    const std::string expected =
        kBanner + LfLines({kReading, "", "* BEGIN Vellumex 1.50 - Sat, Dec 2, 1989  23:05:09 - DiskSpace: Nb", ""}) +
        "PROCESSING: " + wipe + "C:\\Files\\Caf" + c.Letter + "\\ ........................ Files=00000 Bytes=000000000\n" +
        LfLines({"", "ORGANIZING: Master Files List ..................... Files=00000 Bytes=000000000", "",
                 "PKZIP: All.Lst -=> C:\\Lists\\All.Zip  (ADD)", "!Unable to Run the Command Interpreter ''."}) +
        bell +
        LfLines({"Set COMSPEC to " + companion + " to archive the lists on this host.", "",
                 "* END Vellumex 1.50 - Sat, Dec 2, 1989  23:05:09 - RunTime: 0 Seconds"});
    EXPECT_EQ(WithoutDiskSpace(result.Output), expected);
  }
  // The list keeps the CP437 bytes and its CR LF line ends.
  EXPECT_NE(tree.Read("LISTS/All.Lst").find("\xB3  CAF\x82 CORNER  \xB3\r\n"), std::string::npos);
}

TEST_F(ConsoleBytes, TheVersionLineIsExact) {
  for (const char* lang : {"C", "C.UTF-8"}) {
    RunOptions options = Options();
    options.Env["LANG"] = lang;
    const RunResult redirected = RunProgram({"--version"}, options);
    EXPECT_EQ(redirected.Output, "Vellumex 1.50\n");
    EXPECT_EQ(RunProgramOnTerminal({"--version"}, options).Output, "Vellumex 1.50\n");
  }
}

}  // namespace
