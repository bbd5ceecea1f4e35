// Why a file was refused: the reason line after the messages about the
// lists, the page, the log and the configuration file, and the outputs whose
// names no DOS name can hold (a remark after a keyword's value).
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/settings_run_fixture.h"

namespace {

using ReasonLines = SettingsRun;

const char kAreas[] = "NOSPACECHECK\r\nAREA C:\\FILES\\A\r\n";

// A list or the page the host refuses ends the run: the message, then the
// reason, and nothing else.
TEST_F(ReasonLines, AnOutputTheHostRefusesIsNamedWithItsReason) {
  tree.Write("PLAIN.TXT", "a file, no directory");
  tree.Write("LISTS/OLD.LST", "a read-only list");
  chmod(tree.Path("LISTS/OLD.LST").c_str(), 0444);
  ASSERT_EQ(mkfifo(tree.Path("PIPE.LST").c_str(), 0666), 0);
  struct Case {
    std::string Config;
    std::string Message;
    std::string Reason;
  };
  const std::string root = tree.Root();
  const std::vector<Case> cases = {
      {"OUTFILE C:\\NOSUCH\\ALL.LST\r\n", "Unable to Write to selected Master File List 'C:\\Nosuch\\All.Lst'.",
       "  host file '" + root + "/Nosuch/All.Lst': No such file or directory"},
      {"OUTFILE C:\\PLAIN.TXT\\ALL.LST\r\n", "Unable to Write to selected Master File List 'C:\\Plain.Txt\\All.Lst'.",
       "  host file '" + root + "/PLAIN.TXT/All.Lst': Not a directory"},
      {"OUTFILE C:\\LISTS\r\n", "Unable to Write to selected Master File List 'C:\\Lists'.",
       "  host file '" + root + "/LISTS': Is a directory"},
      {"OUTFILE C:\\LISTS\\OLD.LST\r\n", "Unable to Write to selected Master File List 'C:\\Lists\\Old.Lst'.",
       "  host file '" + root + "/LISTS/OLD.LST': Permission denied"},
      {"OUTFILE C:\\PIPE.LST\r\n", "Unable to Write to selected Master File List 'C:\\Pipe.Lst'.",
       "  host file '" + root + "/PIPE.LST': Not a regular file"},
      {"OUTFILE Q:\\ALL.LST\r\n", "Unable to Write to selected Master File List 'Q:\\All.Lst'.",
       "  drive Q: is not mapped in VELLUMEX_DRIVES"},
      {"OUTFILE C:\\LISTS\\ALL.LST\r\nFLAGNEW\r\nNEWFILE C:\\NOSUCH\\NEW.LST\r\n",
       "Unable to Write to selected New File List 'C:\\Nosuch\\New.Lst'.",
       "  host file '" + root + "/Nosuch/New.Lst': No such file or directory"},
      {"OUTFILE C:\\LISTS\\ALL.LST\r\nHTMLFILE C:\\NOSUCH\\ALL.HTM\r\n",
       "Unable to Write to selected HTML List 'C:\\Nosuch\\All.Htm'.",
       "  host file '" + root + "/Nosuch/All.Htm': No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    Config(c.Config + kAreas);
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Output, Console({kReading, "", c.Message, c.Reason}));
    EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>{"OLD.LST"});
  }
}

// A directory that takes no new file from the run's user, and a log
// another user owns (left by a manual run as root). Root may write both, so
// as root the run is made by the user nobody.
TEST_F(ReasonLines, ADirectoryAndALogThatTheRunsUserMayNotWrite) {
  RunOptions options = Options();
  const bool root = geteuid() == 0;
  if (root) {
    options.User = 65534;
    chmod(tree.Root().c_str(), 0755);
    // The build may lie where that user cannot reach the program.
    if (RunProgram({"--version"}, options).Output != "Vellumex 1.50\n") GTEST_SKIP() << "nobody cannot run the program";
  } else {
    chmod(tree.Path("LISTS").c_str(), 0555);
  }
  Config(std::string("OUTFILE C:\\LISTS\\ALL.LST\r\n") + kAreas);
  const RunResult list = RunProgram({}, options);
  chmod(tree.Path("LISTS").c_str(), 0755);
  EXPECT_EQ(list.ExitCode, 1);
  EXPECT_EQ(list.Output, Console({kReading, "", "Unable to Write to selected Master File List 'C:\\Lists\\All.Lst'.",
                                  "  host file '" + tree.Root() + "/LISTS/All.Lst': Permission denied"}));
  if (!root) return;  // only root makes a file another user cannot write

  tree.Write("LOGS/RUN.LOG", "the log of a manual run as root\r\n");
  chmod(tree.Path("LISTS").c_str(), 0777);
  Config(std::string("OUTFILE C:\\LISTS\\ALL.LST\r\nLOGFILE C:\\LOGS\\RUN.LOG\r\n") + kAreas);
  const RunResult log = RunProgram({}, options);
  EXPECT_EQ(log.ExitCode, 0) << log.Output;
  EXPECT_NE(log.Output.find("\nCould not Open LogFile 'C:\\Logs\\Run.Log', continuing\n"
                            "  host file '" + tree.Root() + "/LOGS/RUN.LOG': Permission denied\n"),
            std::string::npos)
      << log.Output;
  EXPECT_EQ(tree.Read("LOGS/RUN.LOG"), "the log of a manual run as root\r\n");
}

// A log the host refuses: the message, the reason, and the run goes on.
TEST_F(ReasonLines, ALogTheHostRefusesIsNamedWithItsReasonAndTheRunGoesOn) {
  // A log of mode 000 stays as it is for root too: nobody may write it.
  tree.Write("LISTS/LOCKED.LOG", "");
  chmod(tree.Path("LISTS/LOCKED.LOG").c_str(), 0);
  tree.Write("LISTS/TARGET.LOG", "");
  std::filesystem::create_symlink(tree.Path("LISTS/TARGET.LOG"), tree.Path("LISTS/LINKED.LOG"));
  ASSERT_EQ(mkfifo(tree.Path("LISTS/PIPE.LOG").c_str(), 0666), 0);
  struct Case {
    const char* LogFile;
    std::string Message;
    std::string Reason;
  };
  const std::string root = tree.Root();
  const std::vector<Case> cases = {
      {"C:\\LISTS\\LOCKED.LOG", "Could not Open LogFile 'C:\\Lists\\Locked.Log', continuing",
       "  host file '" + root + "/LISTS/LOCKED.LOG': Permission denied"},
      {"C:\\NOSUCH\\RUN.LOG", "Could not Open LogFile 'C:\\Nosuch\\Run.Log', continuing",
       "  host file '" + root + "/Nosuch/Run.Log': No such file or directory"},
      {"C:\\LISTS\\LINKED.LOG", "Could not Open LogFile 'C:\\Lists\\Linked.Log', continuing",
       "  host file '" + root + "/LISTS/LINKED.LOG': Too many levels of symbolic links"},
      {"C:\\LISTS\\PIPE.LOG", "Could not Open LogFile 'C:\\Lists\\Pipe.Log', continuing",
       "  host file '" + root + "/LISTS/PIPE.LOG': Not a regular file"},
      {"Q:\\RUN.LOG", "Could not Open LogFile 'Q:\\Run.Log', continuing",
       "  drive Q: is not mapped in VELLUMEX_DRIVES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.LogFile);
    Config("OUTFILE C:\\LISTS\\ALL.LST\r\nLOGFILE " + std::string(c.LogFile) + "\r\n" + kAreas);
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_NE(result.Output.find("\n" + c.Message + "\n" + c.Reason + "\n* BEGIN Vellumex 1.50"),
              std::string::npos)
        << result.Output;
    EXPECT_TRUE(tree.Exists("LISTS/All.Lst"));
  }
  EXPECT_EQ(tree.Read("LISTS/TARGET.LOG"), "");
}

TEST_F(ReasonLines, AConfigurationFileTheHostRefusesIsNamedWithItsReasonBeforeTheDriveHint) {
  const RunResult result = Run({"-CC:\\LISTS"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, Console({"Unable to Open Configuration File 'C:\\Lists'.",
                                    "  host file '" + tree.Root() + "/LISTS': Is a directory",
                                    "Drive C: is the host directory '" + tree.Root() + "'."}));

  // A fifo is opened and found to be no file: the host gave no error.
  ASSERT_EQ(mkfifo(tree.Path("PIPE.CFG").c_str(), 0644), 0);
  const RunResult fifo = Run({"-CC:\\PIPE.CFG"});
  EXPECT_EQ(fifo.ExitCode, 1);
  EXPECT_EQ(fifo.Output, Console({"Unable to Open Configuration File 'C:\\Pipe.Cfg'.",
                                  "  host file '" + tree.Root() + "/PIPE.CFG': Not a regular file",
                                  "Drive C: is the host directory '" + tree.Root() + "'."}));
}

// A remark written after OUTFILE's value would become part of the file's
// name on the host: no such list is created.
TEST_F(ReasonLines, ARemarkAfterAnOutputsNameCreatesNothing) {
  const std::string hint = "  A ';' begins a remark only in the first column of a line.";
  Config(std::string("OUTFILE C:\\LISTS\\ALLFILES.LST   ; the master list\r\n") + kAreas);
  RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output,
            Console({kReading, "", "Unable to Write to selected Master File List 'C:\\Lists\\Allfiles.Lst   ; The Master List'.",
                     hint}));
  EXPECT_TRUE(tree.Entries("LISTS").empty());

  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nFLAGNEW\r\nNEWFILE C:\\LISTS\\NEW.LST ; nightly\r\n" + std::string(kAreas));
  result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output,
            Console({kReading, "", "Unable to Write to selected New File List 'C:\\Lists\\New.Lst ; Nightly'.", hint}));
  EXPECT_TRUE(tree.Entries("LISTS").empty());

  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nHTMLFILE C:\\LISTS\\ALL.HTM ; web\r\n" + std::string(kAreas));
  result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output,
            Console({kReading, "", "Unable to Write to selected HTML List 'C:\\Lists\\All.Htm ; Web'.", hint}));
  EXPECT_TRUE(tree.Entries("LISTS").empty());

  // The log is left out and the run goes on; an AREA description keeps
  // its " ; ".
  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nLOGFILE C:\\LISTS\\RUN.LOG ; nightly\r\nNOSPACECHECK\r\n"
         "AREA C:\\FILES\\A Utilities ; for DOS\r\n");
  result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("\nCould not Open LogFile 'C:\\Lists\\Run.Log ; Nightly', continuing\n" + hint +
                               "\n* BEGIN"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>{"All.Lst"});
  EXPECT_NE(tree.Read("LISTS/All.Lst").find("\xB3  UTILITIES ; FOR DOS  \xB3"), std::string::npos);
}

// Every character no DOS name holds, and a blank with more text after it,
// refuse the name; only " ;" gives the hint.
TEST_F(ReasonLines, NamesNoDosNameCanHold) {
  for (const char* name : {"ALL+NEW.LST", "A,B.LST", "A=B.LST", "[A].LST", "A\"B.LST", "A<B.LST", "A>B.LST",
                           "A|B.LST", "A;B.LST", "ALL.LST JUNK"}) {
    SCOPED_TRACE(name);
    Config("OUTFILE C:\\LISTS\\" + std::string(name) + "\r\n" + kAreas);
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 1);
    const std::string prefix = kBanner + LfLines({kReading, ""}) + "Unable to Write to selected Master File List 'C:\\Lists\\";
    EXPECT_EQ(result.Output.rfind(prefix, 0), 0u) << result.Output;
    EXPECT_EQ(SplitLfLines(result.Output).size(), SplitLfLines(prefix).size()) << result.Output;
    EXPECT_TRUE(tree.Entries("LISTS").empty());
  }
}

}  // namespace
