// Outputs on a hostile host: other local users, links swapped in, PID
// namespaces, kills of the whole process group, full disks and outside
// programs that hang. Whatever happens, every output is the whole previous
// one or the whole new one, nothing outlives the run, and nothing of
// another user's lends its mode or is published.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/end_to_end.h"

namespace {

namespace fs = std::filesystem;

const std::int64_t kFirstDay = UtcSeconds(1990, 1, 3, 21, 45, 0);
const std::int64_t kNextDay = kFirstDay + 86400;

class HostileHostTest : public EndToEndRun {
 protected:
  HostileHostTest() : EndToEndRun(kFirstDay) {}

  void SetUp() override {
    tree.MakeDir("LISTS");
    tree.MakeDir("bin");
    tree.MakeDir("tmp");
    for (const char* name : {"ONE.TXT", "TWO.TXT"}) {
      tree.Write(std::string("FILES/A/") + name, std::string(100, 'x'));
      tree.SetTime(std::string("FILES/A/") + name, kFirstDay - 86400 * 30);
    }
    tree.Write("FILES/A/FILES.BBS", "ONE.TXT First\r\nTWO.TXT Second\r\n");
  }

  void Configure(const std::string& options, const std::string& areas = "AREA C:\\FILES\\A Files\r\n") {
    tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nFLAGNEW 7\r\nNEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
                               "NOSPACECHECK\r\n" + options + areas);
  }

  // A run on the day `clock` with the companion as the interpreter, the
  // test's programs first on PATH and TMPDIR in the tree.
  RunOptions Options(std::int64_t clock = kFirstDay) const {
    RunOptions options = EndToEndRun::Options();
    options.Env["SOURCE_DATE_EPOCH"] = std::to_string(clock);
    options.Env["COMSPEC"] = VELLUMEX_COMSPEC_BINARY;
    const char* path = std::getenv("PATH");
    options.Env["PATH"] = tree.Path("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    options.Env["TMPDIR"] = tree.Path("tmp");
    return options;
  }

  // A shell script of the test's own, on the PATH of the runs.
  void Program(const std::string& name, const std::string& body) {
    tree.Write("bin/" + name, "#!/bin/sh\n" + body);
    chmod(tree.Path("bin/" + name).c_str(), 0755);
  }

  // True once the file of the tree exists, waiting up to 10 seconds for a
  // process of the test to make it.
  bool AppearsSoon(const std::string& name) {
    for (int i = 0; i < 1000 && !tree.Exists(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return tree.Exists(name);
  }

  // The process whose id a program of the test wrote into `name` is gone
  // (or a zombie waiting for whoever inherited it), within 5 seconds.
  bool GoneSoon(const std::string& name) {
    const std::string pid = tree.Read(name).substr(0, tree.Read(name).find('\n'));
    for (int i = 0; i < 500; ++i) {
      std::ifstream stat("/proc/" + pid + "/stat");
      std::string line;
      if (!std::getline(stat, line)) return true;
      const std::size_t close = line.rfind(')');
      if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::vector<std::string> Entries(const std::string& relative) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(tree.Path(relative))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> Hidden(const std::string& relative) {
    std::vector<std::string> names;
    for (const std::string& name : Entries(relative)) {
      if (name[0] == '.') names.push_back(name);
    }
    return names;
  }

  // An upload that looks like an ARC archive (a 1A mark, a method, a
  // NUL-ended name), so an outside archiver is asked for its description.
  void AddArcUpload(const std::string& name) {
    std::string bytes = std::string("\x1A\x02", 2) + "FILE_ID.DIZ" + std::string(40, '\0');
    tree.Write("FILES/A/" + name, bytes);
    tree.SetTime("FILES/A/" + name, kFirstDay - 3600);
  }
};

// ---------------------------------------------------- the signal clean-up

// A stop while an outside archiver reads an upload's description: the
// scratch directory (with its link to the upload) goes, and so does what
// the archiver started.
TEST_F(HostileHostTest, AStopWhileAnUploadIsReadLeavesNothingInTheTemporaryDirectory) {
  AddArcUpload("SLOW.ARC");
  tree.Write("FILES/A/FILES.BBS", "ONE.TXT First\r\nSLOW.ARC\r\n");
  Program("arc", "sleep 30 &\necho $! > '" + tree.Path("helper.pid") + "'\ntouch '" + tree.Path("started") +
                     "'\nwait\n");
  Configure("USEDIZ\r\n");
  const int pid = StartProgram({}, Options(), tree.Path("console.txt"));
  ASSERT_TRUE(AppearsSoon("started"));
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForProgram(pid), kStoppedRunExitCode);
  EXPECT_EQ(Entries("tmp"), std::vector<std::string>());
  EXPECT_TRUE(GoneSoon("helper.pid"));
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
}

// ------------------------------------------------------------------ links

// The interpreter's archive is swapped, between the archiver's end and the
// mode change, for a link to a file outside (or becomes a file of another
// user): that file keeps its mode and owner, the swapped entry is not
// published, and the previous archive stays.
TEST_F(HostileHostTest, AnArchiveSwappedForALinkIsNotPublishedAndItsTargetKeepsItsMode) {
  struct Case {
    const char* Name;
    std::string Swap;  // shell commands run in LISTS after the archive was made
    bool NeedsRoot;
  };
  const Case cases[] = {
      {"symbolic link", "rm -f Allfiles.Zip && ln -s '" + tree.Path("outside/secret") + "' Allfiles.Zip", false},
      {"hard link", "rm -f Allfiles.Zip && ln '" + tree.Path("outside/secret") + "' Allfiles.Zip", false},
      {"file of another user", "chown 65534 Allfiles.Zip", true},
  };
  Configure("ARCHIVE ZIP\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsRoot && geteuid() != 0) continue;
    tree.Write("outside/secret", "root's secret");
    ASSERT_EQ(chmod(tree.Path("outside/secret").c_str(), 0600), 0);
    tree.Write("LISTS/Allfiles.Zip", "previous archive");
    ASSERT_EQ(chmod(tree.Path("LISTS/Allfiles.Zip").c_str(), 0666), 0);
    // The new-files list's archive is made as usual.
    Program("swapper", "'" + std::string(VELLUMEX_COMSPEC_BINARY) + "' \"$1\" || exit $?\ncase \"$1\" in *Allfiles.Zip*)"
                       " cd '" + tree.Path("LISTS") + "' && " + c.Swap + ";; esac\n");
    RunOptions options = Options();
    options.Env["COMSPEC"] = tree.Path("bin/swapper");
    const RunResult result = RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("PKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (ADD)\r\n"
                                 "!Archive was not Created.\r\n"),
              std::string::npos)
        << result.Output;
    struct stat st;
    ASSERT_EQ(stat(tree.Path("outside/secret").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(tree.Read("outside/secret"), "root's secret");
    ASSERT_EQ(lstat(tree.Path("LISTS/Allfiles.Zip").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(tree.Read("LISTS/Allfiles.Zip"), "previous archive");
    EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
  }
}

}  // namespace
