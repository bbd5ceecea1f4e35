// A run stopped by SIGTERM, SIGINT or SIGHUP: the line left open is ended,
// the log gets its STOPPED line and closing dashes, the console says which
// signal it was, and the exit code is 1. A closed pipe on standard output
// does not stop a run.
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/settings_run_fixture.h"

namespace {

const std::string kDashes(79, '-');

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class StoppedRun : public SettingsRun {
 protected:
  // A script that says it started, then waits until it is ended.
  void WriteHangingScript(const std::string& relative) const {
    tree.Write(relative, "#!/bin/sh\ntouch '" + tree.Path("started") + "'\nexec sleep 60\n");
    chmod(tree.Path(relative).c_str(), 0755);
  }

  // Starts the run, waits for the script to start, sends `signal_number`.
  int StopWhileTheScriptRuns(const RunOptions& options, int signal_number) const {
    std::remove(tree.Path("started").c_str());
    const int pid = StartProgram({}, options, tree.Path("console.txt"));
    EXPECT_TRUE(AppearsSoon("started"));
    kill(pid, signal_number);
    return WaitForProgram(pid);
  }

  static std::string Stopped(const char* name) {
    return std::string("* STOPPED by ") + name + " - Sat, Dec 2, 1989  23:05:09";
  }
};

struct SignalCase {
  int Number;
  const char* Name;
};
const SignalCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

// Stopped while the interpreter packs the list.
TEST_F(StoppedRun, DuringArchiving) {
  WriteHangingScript("hang.sh");
  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nLOGFILE C:\\LISTS\\RUN.LOG\r\nARCHIVE ZIP\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A\r\n");
  RunOptions options = Options();
  options.Env["COMSPEC"] = tree.Path("hang.sh");
  for (const SignalCase& s : kSignals) {
    SCOPED_TRACE(s.Name);
    std::remove(tree.Path("LISTS/Run.Log").c_str());
    EXPECT_EQ(StopWhileTheScriptRuns(options, s.Number), 1);
    const std::string console = ReadHostFile(tree.Path("console.txt"));
    EXPECT_TRUE(EndsWith(console, LfLines({"", "PKZIP: All.Lst -=> C:\\Lists\\All.Zip  (ADD)",
                                           std::string("Stopped by ") + s.Name + "."})))
        << console;
    const std::string log = tree.Read("LISTS/Run.Log");
    EXPECT_TRUE(EndsWith(log, CrLfLines({"", "PKZIP: All.Lst -=> C:\\Lists\\All.Zip  (ADD)", "", Stopped(s.Name),
                                         kDashes})))
        << log;
    EXPECT_EQ(log.find("* END"), std::string::npos);
  }
}

// Stopped while an area is read, "PROCESSING: " still open: a description
// reader (the host's arj, here a script that waits) is at work.
TEST_F(StoppedRun, DuringTheAreaLoop) {
  tree.MakeDir("bin");
  WriteHangingScript("bin/arj");
  tree.Write("FILES/A/HANG.ARJ", std::string("\x60\xEA", 2) + std::string(100, '\0'));
  tree.Write("FILES/A/FILES.BBS", "ONE.TXT Hello\r\nHANG.ARJ\r\n");
  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nLOGFILE C:\\LISTS\\RUN.LOG\r\nUSEDIZ\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A\r\n");
  RunOptions options = Options();
  const char* path = std::getenv("PATH");
  options.Env["PATH"] = tree.Path("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin");
  EXPECT_EQ(StopWhileTheScriptRuns(options, SIGTERM), 1);
  const std::string console = ReadHostFile(tree.Path("console.txt"));
  EXPECT_TRUE(EndsWith(console, "\n\nPROCESSING: \nStopped by SIGTERM.\n")) << console;
  const std::string log = tree.Read("LISTS/Run.Log");
  EXPECT_TRUE(EndsWith(log, CrLfLines({"", "PROCESSING: ", "", Stopped("SIGTERM"), kDashes}))) << log;
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
  // No hidden file is left beside the log.
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>{"Run.Log"});
}

// Stopped while the web page is being made, an area's rows already in its
// hidden file: the page's hidden file goes with the list's, and the
// previous page stays.
TEST_F(StoppedRun, DuringAPageRun) {
  tree.MakeDir("bin");
  WriteHangingScript("bin/arj");
  std::string files_bbs;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "F" + std::to_string(i) + ".TXT";
    tree.Write("FILES/A/" + name, "x");
    files_bbs += name + " " + std::string(40, 'd') + "\r\n";
  }
  tree.Write("FILES/A/FILES.BBS", files_bbs);
  tree.Write("FILES/B/HANG.ARJ", std::string("\x60\xEA", 2) + std::string(100, '\0'));
  tree.Write("FILES/B/FILES.BBS", "HANG.ARJ\r\n");
  tree.Write("LISTS/All.Htm", "previous page");
  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nLOGFILE C:\\LISTS\\RUN.LOG\r\nHTMLFILE C:\\LISTS\\ALL.HTM\r\nUSEDIZ\r\n"
         "NOSPACECHECK\r\nAREA C:\\FILES\\A\r\nAREA C:\\FILES\\B\r\n");
  RunOptions options = Options();
  const char* path = std::getenv("PATH");
  options.Env["PATH"] = tree.Path("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin");
  const auto hidden = [this]() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Path("LISTS"))) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.') names.push_back(name);
    }
    return names;
  };
  const int pid = StartProgram({}, options, tree.Path("console.txt"));
  ASSERT_TRUE(AppearsSoon("started"));
  // The list's hidden file and the page's.
  EXPECT_EQ(hidden().size(), 2u);
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForProgram(pid), 1);
  EXPECT_EQ(hidden(), std::vector<std::string>());
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
  EXPECT_EQ(tree.Read("LISTS/All.Htm"), "previous page");
}

// Standard output a pipe nobody reads (vellumex | head -n 0): the console
// lines are dropped and everything else is made as without the pipe.
TEST_F(StoppedRun, AClosedPipeOnStandardOutputIsNoReasonToStop) {
  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nLOGFILE C:\\LISTS\\RUN.LOG\r\nVERBOSE\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A\r\n");
  RunOptions options = Options();
  ASSERT_EQ(RunProgram({}, options).ExitCode, 0);
  const std::string list = tree.Read("LISTS/All.Lst");
  const std::string log = tree.Read("LISTS/Run.Log");
  options.OutputToClosedPipe = true;
  const RunResult piped = RunProgram({}, options);
  EXPECT_EQ(piped.ExitCode, 0);
  EXPECT_EQ(tree.Read("LISTS/All.Lst"), list);
  // The second block of the log is the first one again (but for the free
  // space it names).
  EXPECT_EQ(WithoutDiskSpace(tree.Read("LISTS/Run.Log")), WithoutDiskSpace(log + log));
}

}  // namespace
