// The archiver commands the man pages show are the ones the program sends:
// each archiver is run with a command interpreter that records its
// argument, and the rendered pages are compared with what it recorded.
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "e2e/settings_run_fixture.h"

namespace {

using ManPageCommands = SettingsRun;

// The page as plain ASCII text: no bold or underline, "\-" as "-".
std::string Rendered(const std::string& page) {
  RunOptions options;
  options.Program = FindOnPath("groff");
  EXPECT_NE(options.Program, "") << "groff is missing (scripts/install-test-packages installs it)";
  if (options.Program.empty()) return "";
  const RunResult result = RunProgram({"-man", "-Tascii", "-P-cbou", page}, options);
  EXPECT_EQ(result.ExitCode, 0) << result.Errors;
  return result.Output;
}

TEST_F(ManPageCommands, EveryArchiverCommandOfThePagesIsTheOneSent) {
  const std::string record = tree.Path("commands.txt");
  tree.Write("record-comspec", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$COMMANDS\"\nexit 1\n");
  ASSERT_EQ(chmod(tree.Path("record-comspec").c_str(), 0755), 0);
  for (const char* archiver : {"ARC", "ARCA", "DWC", "LHARC", "PAK", "PKARC", "PKPAK", "ZIP", "ZOO"}) {
    Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nARCHIVE " + std::string(archiver) +
           "\r\nAREA C:\\FILES\\A\r\nNOSPACECHECK\r\n");
    RunOptions options = Options();
    options.Env["COMSPEC"] = tree.Path("record-comspec");
    options.Env["COMMANDS"] = record;
    EXPECT_EQ(RunProgram({}, options).ExitCode, 0) << archiver;
  }
  std::set<std::string> sent;
  std::stringstream recorded(tree.Read("commands.txt"));
  for (std::string line; std::getline(recorded, line);) sent.insert(line);
  ASSERT_EQ(sent.size(), 9u) << tree.Read("commands.txt");

  // vellumex(1) shows the nine commands, one a line.
  std::set<std::string> shown;
  std::stringstream page(Rendered(VELLUMEX_SOURCE_DIR "/packaging/man/vellumex.1"));
  for (std::string line; std::getline(page, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos && line.compare(start, 3, "/c ") == 0) shown.insert(line.substr(start));
  }
  EXPECT_EQ(shown, sent);

  // vellumex-comspec(1) quotes the ZIP one.
  const std::string comspec_page = Rendered(VELLUMEX_SOURCE_DIR "/packaging/man/vellumex-comspec.1");
  std::size_t quoted = 0;
  for (std::size_t at = comspec_page.find("'/c "); at != std::string::npos; at = comspec_page.find("'/c ", at + 1)) {
    const std::size_t end = comspec_page.find('\'', at + 1);
    ASSERT_NE(end, std::string::npos);
    const std::string command = comspec_page.substr(at + 1, end - at - 1);
    EXPECT_EQ(sent.count(command), 1u) << command;
    ++quoted;
  }
  EXPECT_GE(quoted, 2u);
}

}  // namespace
