// An area title holding escape sequences, shown on a real pseudo-terminal:
// only the program's own codes reach the terminal as codes.
#include "e2e/settings_run_fixture.h"

namespace {

using TerminalTitle = SettingsRun;

// The title: a screen clear, a window-title OSC ended by BEL.
const char kDirBbs[] = "\x1B[2JEvil\x1B]0;owned\x07 title\r\n";

// Every ESC of the output, with what follows it, must be one of the
// program's own two codes: the wipe's cursor forward and erase to the end.
void ExpectOnlyOwnEscapes(const std::string& output) {
  for (std::size_t at = output.find('\x1B'); at != std::string::npos; at = output.find('\x1B', at + 1)) {
    const std::string code = output.substr(at + 1, 4);
    EXPECT_TRUE(code == "[12C" || code.rfind("[K", 0) == 0) << "ESC at " << at << " before '" << code << "'";
  }
}

TEST_F(TerminalTitle, NoEscapeFromTheTitleReachesTheTerminal) {
  tree.Write("FILES/A/DIR.BBS", kDirBbs);
  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nAREA C:\\FILES\\A\r\nNOSPACECHECK\r\n");
  struct LocaleCase {
    const char* Lang;
    std::string Shown;
  };
  const LocaleCase cases[] = {
      {"C.UTF-8", "PROCESSING: \xE2\x86\x90[2JEVIL\xE2\x86\x90]0;OWNED\xE2\x80\xA2 TITLE\r\x1B[12C\x1B[K"},
      {"C", "PROCESSING: ?[2JEVIL?]0;OWNED? TITLE\r\x1B[12C\x1B[K"},
  };
  for (const LocaleCase& c : cases) {
    RunOptions options = Options();
    options.Env["LANG"] = c.Lang;
    const RunResult result = RunProgramOnTerminal({}, options);
    EXPECT_EQ(result.ExitCode, 0) << c.Lang << "\n" << result.Output;
    EXPECT_NE(result.Output.find(c.Shown), std::string::npos) << c.Lang << "\n" << result.Output;
    ExpectOnlyOwnEscapes(result.Output);
  }
  // The list keeps the title's bytes.
  EXPECT_NE(tree.Read("LISTS/All.Lst").find("\x1B[2JEVIL\x1B]0;OWNED\x07 TITLE"), std::string::npos);
}

}  // namespace
