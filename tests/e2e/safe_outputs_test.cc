// A killed, failing or overlapping run never destroys the published lists,
// archives or log: every output is the whole previous one or the whole new
// one, and nothing hidden is left behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "comspec/unpacked_archive.h"
#include "e2e/outputs_fixture.h"
#include "support/test_mount.h"

namespace {

namespace fs = std::filesystem;

// 2 December 1989, 23:05:09 UTC, and a day later: two runs whose lists
// differ in their titles.
const std::int64_t kFirstDay = UtcSeconds(1989, 12, 2, 23, 5, 9);
const std::int64_t kNextDay = kFirstDay + 86400;

const std::string kSeparator(79, '-');

class SafeOutputsTest : public OutputsRun {
 protected:
  SafeOutputsTest() : OutputsRun(kFirstDay) {}

  void SetUp() override { MakeArea({{"ONE.TXT", "First"}, {"TWO.TXT", "Second"}, {"THREE.TXT", "Third"}}); }

  // A run on the day `clock` that packs with the interpreter companion.
  RunOptions Options(std::int64_t clock = kFirstDay) const { return OptionsOn(clock); }

  RunResult Run(std::int64_t clock = kFirstDay, const std::vector<std::string>& args = {}) {
    return RunProgram(args, Options(clock));
  }

  // Every entry of a directory of the tree with its bytes ("<dir>" for a
  // directory).
  std::map<std::string, std::string> Contents(const std::string& relative) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(tree.Path(relative))) {
      contents[entry.path().filename().string()] =
          entry.is_directory() ? "<dir>" : ReadHostFile(entry.path().string());
    }
    return contents;
  }

  // Fills an area directory with `count` one-byte files F0.ZIP ... and a
  // Files.Bbs that names each of them with `description`.
  void FillArea(const std::string& dir, int count, const std::string& description) {
    tree.MakeDir(dir);
    std::string files_bbs;
    for (int i = 0; i < count; ++i) {
      const std::string name = "F" + std::to_string(i) + ".ZIP";
      std::ofstream(tree.Path(dir + "/" + name)).put('x');
      files_bbs += name + " " + description + "\r\n";
    }
    tree.Write(dir + "/FILES.BBS", files_bbs);
  }

  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

  // The one member of a zip archive ("" when it cannot be read).
  static std::string ZipMember(const std::string& archive) {
    const RunResult result = RunTool("unzip", {"-p", archive});
    return result.ExitCode == 0 ? result.Output : "";
  }
};

// ------------------------------------------------------------ crash loop

// The lists and the archive of a large tree, each either the whole state
// before or the whole state of the run, whenever the run is killed.
class CrashLoopTest : public SafeOutputsTest {
 protected:
  struct Outputs {
    std::string Master, NewFiles, MasterArchive;
  };

  void MakeLargeTree() {
    std::string areas;
    for (int area = 0; area < 10; ++area) {
      FillArea("BIG/A" + std::to_string(area), 5000, "A file of the large tree");
      areas += "AREA C:\\BIG\\A" + std::to_string(area) + "\r\n";
    }
    Configure("ARCHIVE ZIP\r\nLOGFILE C:\\LISTS\\VELLUMEX.LOG\r\n", areas);
  }

  Outputs Current() {
    return {ReadHostFile(tree.Path("LISTS/Allfiles.Lst")), ReadHostFile(tree.Path("LISTS/Newfiles.Lst")),
            ZipMember(tree.Path("LISTS/Allfiles.Zip"))};
  }

  // Each output is the one before or the one of the run; the archive is
  // never absent (the companion builds the new one beside it). The outputs
  // before become what is there now.
  void ExpectWholeOutputs(Outputs* before, const Outputs& of_run, const std::string& when) {
    SCOPED_TRACE(when);
    const Outputs now = Current();
    EXPECT_TRUE(now.Master == before->Master || now.Master == of_run.Master);
    EXPECT_TRUE(now.NewFiles == before->NewFiles || now.NewFiles == of_run.NewFiles);
    EXPECT_TRUE(tree.Exists("LISTS/Allfiles.Zip"));
    EXPECT_TRUE(now.MasterArchive == before->MasterArchive || now.MasterArchive == of_run.MasterArchive);
    *before = now;
  }
};

TEST_F(CrashLoopTest, AKilledRunLeavesEveryOutputWholeAndTheNextRunClearsWhatItLeft) {
  MakeLargeTree();
  ASSERT_EQ(Run(kNextDay).ExitCode, 0);
  const Outputs next_day = Current();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(kFirstDay).ExitCode, 0);
  const auto whole_run = std::chrono::steady_clock::now() - start;
  const Outputs first_day = Current();
  ASSERT_NE(first_day.Master, next_day.Master);
  ASSERT_NE(first_day.MasterArchive, "");

  // Killed outright, with the archiver it may have started, at moments
  // spread over a whole run.
  Outputs before = first_day;
  const int kills = 8;
  for (int i = 1; i <= kills; ++i) {
    const std::int64_t clock = i % 2 == 1 ? kNextDay : kFirstDay;
    const int pid = StartProgram({}, Options(clock), tree.Path("console.txt"));
    std::this_thread::sleep_for(whole_run * i / kills);
    kill(-pid, SIGKILL);
    WaitForProgram(pid);
    ExpectWholeOutputs(&before, clock == kNextDay ? next_day : first_day, "kill " + std::to_string(i));
  }

  // Ended by a signal: the run removes its own hidden files and stops
  // (or ends with 0 when it was done before the signal came). The signal
  // comes once the run has begun (its first console line is out): before
  // its start-up no program takes a signal.
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int i = 0; i < 3; ++i) {
    const std::int64_t clock = i % 2 == 0 ? kNextDay : kFirstDay;
    unlink(tree.Path("console.txt").c_str());  // the last run's lines are no sign of this one
    const int pid = StartProgram({}, Options(clock), tree.Path("console.txt"));
    ASSERT_TRUE(FillsSoon("console.txt"));
    std::this_thread::sleep_for(whole_run * (i + 1) / 4);
    kill(pid, signals[i]);
    const int status = WaitForProgram(pid);
    EXPECT_TRUE(status == kStoppedRunExitCode || status == 0) << status;
    if (status == kStoppedRunExitCode) {
      EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>()) << "signal " << signals[i];
    }
    ExpectWholeOutputs(&before, clock == kNextDay ? next_day : first_day, "signal " + std::to_string(i));
  }

  ASSERT_EQ(Run(kNextDay).ExitCode, 0);
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
  const Outputs last = Current();
  EXPECT_EQ(last.Master, next_day.Master);
  EXPECT_EQ(last.NewFiles, next_day.NewFiles);
  EXPECT_EQ(last.MasterArchive, next_day.Master);
}

// A run killed while its archiver runs has written its BEGIN and progress
// lines to the log; its previous archive comes back with the next run.
TEST_F(SafeOutputsTest, AKilledRunLeavesItsLogLinesAndTheNextRunPutsBackTheArchive) {
  Configure("ARCHIVE ZIP\r\nLOGFILE C:\\LISTS\\VELLUMEX.LOG\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string previous_archive = ReadHostFile(tree.Path("LISTS/Allfiles.Zip"));
  const std::string log_before = ReadHostFile(tree.Path("LISTS/Vellumex.Log"));

  // An interpreter that says it started, then hangs until it is killed.
  tree.Write("hang.sh", "#!/bin/sh\ntouch '" + tree.Path("started") + "'\nexec sleep 60\n");
  chmod(tree.Path("hang.sh").c_str(), 0755);
  RunOptions options = Options(kNextDay);
  options.Env["COMSPEC"] = tree.Path("hang.sh");
  const int pid = StartProgram({}, options, tree.Path("console.txt"));
  ASSERT_TRUE(AppearsSoon("started"));
  kill(-pid, SIGKILL);
  WaitForProgram(pid);

  const std::vector<std::string> block = SplitCrLfLines(ReadHostFile(tree.Path("LISTS/Vellumex.Log")).substr(log_before.size()));
  ASSERT_GE(block.size(), 4u);
  EXPECT_EQ(block[0], "");
  EXPECT_EQ(block[1], kSeparator);
  EXPECT_EQ(block[2], "* BEGIN Vellumex 1.50 - Sun, Dec 3, 1989  23:05:09 - DiskSpace: " +
                          block[2].substr(block[2].find("DiskSpace: ") + 11));
  EXPECT_NE(std::find(block.begin(), block.end(),
                      "PROCESSING: C:\\Files\\A\\ ........................... Files=00003 Bytes=000000300"),
            block.end());
  EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Zip"));  // aside while the archiver ran

  ASSERT_EQ(Run(kNextDay).ExitCode, 0);
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
  EXPECT_EQ(ZipMember(tree.Path("LISTS/Allfiles.Zip")), ReadHostFile(tree.Path("LISTS/Allfiles.Lst")));
  EXPECT_NE(ReadHostFile(tree.Path("LISTS/Allfiles.Zip")), previous_archive);
}

// A run ended by a signal while its archiver runs ends the archiver and
// waits for it before it puts the previous archive back: an archiver that
// still writes at the archive's name afterwards would replace it.
TEST_F(SafeOutputsTest, ASignalDuringArchivingEndsTheArchiverBeforeThePreviousArchiveComesBack) {
  Configure("ARCHIVE ZIP\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string previous_archive = ReadHostFile(tree.Path("LISTS/Allfiles.Zip"));

  // An interpreter that, told to stop, takes a moment and then writes at
  // the archive's name, as an archiver finishing its work would.
  tree.Write("slow.sh", "#!/bin/sh\ntrap 'sleep 1; echo late > \"" + tree.Path("LISTS/Allfiles.Zip") +
                            "\"; touch \"" + tree.Path("ended") + "\"; exit 1' TERM\ntouch '" + tree.Path("started") + "'\nsleep 60 &\nwait\n");
  chmod(tree.Path("slow.sh").c_str(), 0755);
  RunOptions options = Options(kNextDay);
  options.Env["COMSPEC"] = tree.Path("slow.sh");
  const int pid = StartProgram({}, options, tree.Path("console.txt"));
  ASSERT_TRUE(AppearsSoon("started"));
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForProgram(pid), 1);
  ASSERT_TRUE(AppearsSoon("ended"));

  EXPECT_EQ(ReadHostFile(tree.Path("LISTS/Allfiles.Zip")), previous_archive);
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
}

// An interpreter stopped halfway leaves a half-written archive at the
// archive's name, spelled as it likes: the clean-up removes it before the
// previous archive comes back, and with none before, no archive is left.
TEST_F(SafeOutputsTest, ASignalDuringArchivingLeavesNoHalfWrittenArchive) {
  tree.Write("half.sh", "#!/bin/sh\necho half > \"" + tree.Path("LISTS/ALLFILES.ZIP") + "\"\ntouch '" +
                            tree.Path("started") + "'\nsleep 60 &\nwait\n");
  chmod(tree.Path("half.sh").c_str(), 0755);
  for (bool previous : {false, true}) {
    SCOPED_TRACE(previous ? "a previous archive" : "no previous archive");
    unlink(tree.Path("started").c_str());
    if (previous) tree.Write("LISTS/Allfiles.Zip", "previous archive");
    Configure("ARCHIVE ZIP\r\n");
    RunOptions options = Options(kNextDay);
    options.Env["COMSPEC"] = tree.Path("half.sh");
    const int pid = StartProgram({}, options, tree.Path("console.txt"));
    ASSERT_TRUE(AppearsSoon("started"));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForProgram(pid), 1);
    std::vector<std::string> archives;
    for (const std::string& name : tree.Entries("LISTS"))
      if (name.size() > 4 && name.substr(name.size() - 4) != ".Lst") archives.push_back(name);
    EXPECT_EQ(archives, previous ? std::vector<std::string>{"Allfiles.Zip"} : std::vector<std::string>());
    if (previous) {
      EXPECT_EQ(tree.Read("LISTS/Allfiles.Zip"), "previous archive");
    }
  }
}

// ---------------------------------------------------------- failures

// A run that fails leaves the previous lists and archives byte for byte.
TEST_F(SafeOutputsTest, AFailingRunLeavesThePreviousListsAndArchives) {
  struct Case {
    const char* Name;
    std::string Options;
    std::string Message;
  } cases[] = {
      {"new-files list that cannot be created", "NEWFILE C:\\NOSUCH\\NEWFILES.LST\r\n",
       "Unable to Write to selected New File List 'C:\\Nosuch\\Newfiles.Lst'.\n"
       "  host file '" + tree.Root() + "/Nosuch/Newfiles.Lst': No such file or directory\n"},
      {"master list on a full device", "OUTFILE D:\\FULL\r\n",
       "Unable to Write to selected Master File List 'D:\\Full'.\n"
       "  host file '/dev/full': No space left on device\n"},
  };
  Configure("ARCHIVE ZIP\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const auto previous = Contents("LISTS");
  ASSERT_EQ(previous.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Configure("ARCHIVE ZIP\r\n" + c.Options);
    RunOptions options = Options(kNextDay);
    options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Root() + ";D=/dev";
    const RunResult result = RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(EndsWith(result.Output, c.Message)) << result.Output;
    EXPECT_EQ(Contents("LISTS"), previous);
  }
}

TEST_F(SafeOutputsTest, AFullFileSystemLeavesThePreviousListsAndArchives) {
  tree.MakeDir("SMALL");
  const TestMount small(TestMount::kTmpfs, tree.Path("SMALL"), TestMount::kTmpfs, 0, "size=64k");
  if (!small.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here (root with mount rights needed): " << small.Why();

  FillArea("FILES/A", 2000, "A description that makes the list grow past the space left");
  tree.Write("SMALL/Allfiles.Lst", "previous master list\r\n");
  tree.Write("SMALL/Newfiles.Lst", "previous new-files list\r\n");
  tree.Write("SMALL/Allfiles.Zip", "previous archive");
  Configure("ARCHIVE ZIP\r\nOUTFILE C:\\SMALL\\ALLFILES.LST\r\nNEWFILE C:\\SMALL\\NEWFILES.LST\r\n");
  const auto previous = Contents("SMALL");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Unable to Write to selected "), std::string::npos) << result.Output;
  EXPECT_EQ(Contents("SMALL"), previous);
}

// The lists are complete and synced, but the web page cannot be renamed
// over its previous version (a file mounted there): the master and new-files
// lists renamed before it are taken back, and every previous output stays.
TEST_F(SafeOutputsTest, AnOutputThatCannotBePutInPlaceLeavesEveryPreviousOne) {
  tree.MakeDir("WEB");
  Configure("HTMLFILE C:\\WEB\\ALLFILES.HTM\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  tree.Write("pinned.htm", "a page mounted over the page\r\n");
  const TestMount pinned(tree.Path("pinned.htm"), tree.Path("WEB/Allfiles.Htm"), nullptr, MS_BIND, "");
  if (!pinned.Mounted())
    GTEST_SKIP() << "cannot mount a file here (root with mount rights needed): " << pinned.Why();
  const auto lists = Contents("LISTS");
  const auto web = Contents("WEB");
  const RunResult result = Run(kNextDay);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_TRUE(EndsWith(result.Output, "Unable to Write to selected HTML List 'C:\\Web\\Allfiles.Htm'.\n"
                                      "  host file '" + tree.Path("WEB/Allfiles.Htm") +
                                      "': Device or resource busy\n"))
      << result.Output;
  EXPECT_EQ(Contents("LISTS"), lists);
  EXPECT_EQ(Contents("WEB"), web);
}

// On a file system that cannot swap two entries (a network share, FAT),
// made here by strace refusing every swap, each previous output is renamed
// aside first: the outputs are replaced, or, when the page's rename fails
// too, both previous ones come back; no hidden file is left either way.
TEST_F(SafeOutputsTest, WithoutSwapsThePreviousOutputsWaitAsideUntilAllAreInPlace) {
  const std::string strace = FindOnPath("strace");
  if (strace.empty()) GTEST_SKIP() << "strace (Debian package strace) is not installed";
  tree.MakeDir("WEB");
  Configure("HTMLFILE C:\\WEB\\ALLFILES.HTM\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const auto first_lists = Contents("LISTS");
  const auto first_web = Contents("WEB");
  // Every other renameat2 call is a swap: each is refused, each rename
  // aside after it passes.
  const std::vector<std::string> no_swaps = {"-f", "-qq", "-o", "/dev/null", "-e", "trace=renameat2,rename",
                                             "-e", "inject=renameat2:error=EINVAL:when=1+2"};
  RunOptions options = Options(kNextDay);
  options.Program = strace;
  std::vector<std::string> args = no_swaps;
  args.insert(args.end(), {"-e", "inject=rename:error=EIO:when=3", "--", VELLUMEX_BINARY});
  RunResult result = RunProgram(args, options);
  if (result.Output.find("ptrace") != std::string::npos || result.Errors.find("ptrace") != std::string::npos)
    GTEST_SKIP() << "strace cannot trace here: " << result.Errors;
  EXPECT_EQ(result.ExitCode, 1) << result.Output << result.Errors;
  EXPECT_TRUE(EndsWith(result.Output, "Unable to Write to selected HTML List 'C:\\Web\\Allfiles.Htm'.\n"
                                      "  host file '" + tree.Path("WEB/Allfiles.Htm") + "': Input/output error\n"))
      << result.Output;
  EXPECT_EQ(Contents("LISTS"), first_lists);
  EXPECT_EQ(Contents("WEB"), first_web);

  args = no_swaps;
  args.insert(args.end(), {"--", VELLUMEX_BINARY});
  result = RunProgram(args, options);
  EXPECT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
  EXPECT_NE(Contents("LISTS"), first_lists);
  EXPECT_NE(Contents("WEB"), first_web);
  EXPECT_NE(ReadHostFile(tree.Path("WEB/Allfiles.Htm")).find("on Sunday, December 3, 1989"), std::string::npos);
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
  EXPECT_EQ(Hidden("WEB"), std::vector<std::string>());
}

// On a file system that can neither swap two entries nor rename without
// replacing (one in user space that predates both, as fusefat's FAT
// images), made here by strace refusing every renameat2 call, the lists and
// the archive of the night before are still replaced, and no hidden file is
// left.
TEST_F(SafeOutputsTest, WithoutSwapsOrRenamesThatKeepAnEntryTheOutputsAreReplaced) {
  const std::string strace = FindOnPath("strace");
  if (strace.empty()) GTEST_SKIP() << "strace (Debian package strace) is not installed";
  Configure("ARCHIVE ZIP\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const auto first_lists = Contents("LISTS");
  RunOptions options = Options(kNextDay);
  options.Program = strace;
  // The sanitizer build's leak check cannot run under a tracer.
  options.Env["ASAN_OPTIONS"] = "detect_leaks=0";
  const RunResult result = RunProgram({"-f", "-qq", "-o", "/dev/null", "-e", "trace=renameat2", "-e",
                                       "inject=renameat2:error=EINVAL", "--", VELLUMEX_BINARY},
                                      options);
  if (result.Errors.find("ptrace") != std::string::npos) GTEST_SKIP() << "strace cannot trace here: " << result.Errors;
  EXPECT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
  const std::string master = ReadHostFile(tree.Path("LISTS/Allfiles.Lst"));
  EXPECT_NE(master.find("on Sunday, December 3, 1989"), std::string::npos);
  EXPECT_NE(ReadHostFile(tree.Path("LISTS/Newfiles.Lst")).find("on Sunday, December 3, 1989"), std::string::npos);
  EXPECT_EQ(ZipMember(tree.Path("LISTS/Allfiles.Zip")), master);
  EXPECT_EQ(Contents("LISTS").size(), first_lists.size());
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
}

// The page replaced is read only for where its areas began, a guess: a
// disk error reading it (made here by strace) is no file the lists lack,
// and the new page replaces it.
TEST_F(SafeOutputsTest, APreviousPageTheDiskCannotReadIsReplaced) {
  tree.MakeDir("WEB");
  Configure("HTMLFILE C:\\WEB\\ALLFILES.HTM\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const DiskErrorRun run = RunWithDiskError(tree.Path("WEB/Allfiles.Htm"), "openat", "", Options(kNextDay));
  if (!run.Traced) GTEST_SKIP() << run.Why;
  const RunResult& result = run.Result;
  EXPECT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
  EXPECT_NE(ReadHostFile(tree.Path("WEB/Allfiles.Htm")).find("on Sunday, December 3, 1989"), std::string::npos);
  EXPECT_EQ(Hidden("WEB"), std::vector<std::string>());
}

// The archiver failed (exit status not 0) beside an old archive stamped in
// the future: what it left goes, the old archive comes back, MOVE keeps
// the list.
TEST_F(SafeOutputsTest, AFailedArchiverPutsBackThePreviousArchiveAndMoveKeepsTheList) {
  tree.Write("LISTS/Allfiles.Zip", "previous archive");
  tree.SetTime("LISTS/Allfiles.Zip", UtcSeconds(2099, 1, 1));
  tree.Write("fail.sh", "#!/bin/sh\ncase \"$1\" in *Allfiles.Zip*) echo junk > '" + tree.Path("LISTS/Allfiles.Zip") +
                          "';; esac\nexit 3\n");
  chmod(tree.Path("fail.sh").c_str(), 0755);
  Configure("ARCHIVE ZIP\r\nMOVE\r\n");
  RunOptions options = Options();
  options.Env["COMSPEC"] = tree.Path("fail.sh");
  const RunResult result = RunProgram({}, options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("PKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (MOVE)\n"
                               "!Archive was not Created.\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(ReadHostFile(tree.Path("LISTS/Allfiles.Zip")), "previous archive");
  EXPECT_TRUE(tree.Exists("LISTS/Allfiles.Lst"));
  EXPECT_TRUE(tree.Exists("LISTS/Newfiles.Lst"));
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
}

// The log shares its file with an archive, named on the lists' drive or on
// a drive of its own mapped to the lists' directory: the archive is not
// made over it, MOVE keeps the list, and the log keeps its history and
// gets this run's whole block.
TEST_F(SafeOutputsTest, AnArchiveOnTheLogsFileIsNotMadeAndTheLogKeepsItsHistory) {
  const std::string history = "OLD LOG HISTORY LINE\r\n";
  struct Case {
    const char* LogFile;
    std::string Drives;
  };
  const Case cases[] = {
      {"C:\\LISTS\\ALLFILES.ZIP", "C=" + tree.Root()},
      {"D:\\ALLFILES.ZIP", "C=" + tree.Root() + ";D=" + tree.Path("LISTS")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.LogFile);
    fs::remove_all(tree.Path("LISTS"));
    tree.MakeDir("LISTS");
    tree.Write("LISTS/ALLFILES.ZIP", history);
    Configure(std::string("ARCHIVE ZIP\r\nMOVE\r\nLOGFILE ") + c.LogFile + "\r\n");
    RunOptions options = Options();
    options.Env["VELLUMEX_DRIVES"] = c.Drives;
    const RunResult result = RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    const std::string archiving =
        "PKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (MOVE)\n!Archive was not Created.\n"
        "PKZIP: Newfiles.Lst -=> C:\\Lists\\Newfiles.Zip  (MOVE)\n\n* END";
    EXPECT_NE(result.Output.find(archiving), std::string::npos) << result.Output;
    EXPECT_EQ(tree.Entries("LISTS"), (std::vector<std::string>{"ALLFILES.ZIP", "Allfiles.Lst", "Newfiles.Zip"}));
    const std::string log = ReadHostFile(tree.Path("LISTS/ALLFILES.ZIP"));
    EXPECT_EQ(log.substr(0, history.size() + 2 + kSeparator.size() + 2 + 8),
              history + "\r\n" + kSeparator + "\r\n* BEGIN ")
        << log;
    EXPECT_NE(log.find("\r\nPKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (MOVE)\r\n!Archive was not Created.\r\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(EndsWith(log, " - RunTime: 0 Seconds\r\n" + kSeparator + "\r\n")) << log;
  }
}

// A list or the page whose file is the log, opened already by an earlier
// schedule or about to be opened by this one, is not written: the run
// stops before it touched that file, and no list of the schedule is
// replaced.
TEST_F(SafeOutputsTest, AListOrThePageOnTheLogsFileIsNotWritten) {
  const std::string history = "OLD LOG HISTORY LINE\r\n";
  const std::string area = "AREA C:\\FILES\\A Files\r\n";
  struct Case {
    std::string Options;  // before the usual area, or the whole configuration of two schedules
    bool TwoSchedules;     // the first of which logs
    const char* Log;       // in the tree
    const char* Message;
  };
  const Case cases[] = {
      {"LOGFILE C:\\LISTS\\ALLFILES.LST\r\n", false, "LISTS/ALLFILES.LST",
       "Unable to Write to selected Master File List 'C:\\Lists\\Allfiles.Lst'."},
      {"LOGFILE c:\\lists\\newfiles.lst\r\n", false, "LISTS/NEWFILES.LST",
       "Unable to Write to selected New File List 'C:\\Lists\\Newfiles.Lst'."},
      {"HTMLFILE C:\\LISTS\\ALLFILES.HTM\r\nLOGFILE C:\\LISTS\\ALLFILES.HTM\r\n", false, "LISTS/ALLFILES.HTM",
       "Unable to Write to selected HTML List 'C:\\Lists\\Allfiles.Htm'."},
      {"NOSPACECHECK\r\nLOGFILE C:\\LISTS\\RUN.LOG\r\nSCHED ONE\r\nOUTFILE C:\\LISTS\\ONE.LST\r\n" + area +
           "SCHED TWO\r\nOUTFILE C:\\LISTS\\RUN.LOG\r\n" + area,
       true, "LISTS/RUN.LOG", "Unable to Write to selected Master File List 'C:\\Lists\\Run.Log'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Log);
    fs::remove_all(tree.Path("LISTS"));
    tree.MakeDir("LISTS");
    tree.Write(c.Log, history);
    if (c.TwoSchedules) {
      tree.Write("VELLUMEX.CFG", c.Options);
    } else {
      Configure(c.Options);
    }
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_TRUE(EndsWith(result.Output, std::string(c.Message) + "\n  that file is the LogFile\n")) << result.Output;
    const std::string log = ReadHostFile(tree.Path(c.Log));
    if (c.TwoSchedules) {
      EXPECT_EQ(log.substr(0, history.size()), history);
      EXPECT_NE(log.find("\r\nORGANIZING: Master Files List "), std::string::npos) << log;
      EXPECT_EQ(tree.Entries("LISTS"), (std::vector<std::string>{"One.Lst", "RUN.LOG"}));
    } else {
      EXPECT_EQ(log, history);
      EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>{fs::path(c.Log).filename().string()});
    }
  }
}

// ---------------------------------------------------- overlapping runs

TEST_F(SafeOutputsTest, TwoRunsAtOnceWithZipAndMoveEachPublishAWholeList) {
  FillArea("FILES/A", 3000, "A file");
  Configure("ARCHIVE ZIP\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string master = ReadHostFile(tree.Path("LISTS/Allfiles.Lst"));
  const std::string new_files = ReadHostFile(tree.Path("LISTS/Newfiles.Lst"));

  Configure("ARCHIVE ZIP\r\nMOVE\r\n");
  const std::string busy = "Another Vellumex Run is using 'C:\\Lists\\'.\n";
  for (const char* wait : {"600", "1", "1"}) {
    SCOPED_TRACE(wait);
    RunOptions options = Options();
    options.Env["VELLUMEX_LOCK_WAIT"] = wait;
    const int first = StartProgram({}, options, tree.Path("first.txt"));
    const int second = StartProgram({}, options, tree.Path("second.txt"));
    const int first_status = WaitForProgram(first);
    const int second_status = WaitForProgram(second);
    for (const auto& [status, console] : {std::make_pair(first_status, ReadHostFile(tree.Path("first.txt"))),
                                          std::make_pair(second_status, ReadHostFile(tree.Path("second.txt")))}) {
      // Waited and ran, or gave up with the message.
      if (status != 0) {
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(EndsWith(console, busy)) << console;
      }
    }
    EXPECT_TRUE(first_status == 0 || second_status == 0);
    if (std::string(wait) == "600") {
      EXPECT_EQ(first_status + second_status, 0);
    }
    EXPECT_EQ(ZipMember(tree.Path("LISTS/Allfiles.Zip")), master);
    EXPECT_EQ(ZipMember(tree.Path("LISTS/Newfiles.Zip")), new_files);
    EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Lst"));
    EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
  }
}

// Two runs whose second schedules name the same two directories in the
// other order: locks are taken in the order of the host paths, so neither
// waits for the other for ever.
TEST_F(SafeOutputsTest, SchedulesThatNameDirectoriesInTheOtherOrderDoNotDeadlock) {
  tree.MakeDir("X");
  tree.MakeDir("Y");
  const std::string area = "AREA C:\\FILES\\A\r\n";
  tree.Write("A.CFG", "NOSPACECHECK\r\nFLAGNEW 7\r\nSCHED ONE\r\nOUTFILE C:\\X\\A1.LST\r\n" + area +
                          "SCHED TWO\r\nOUTFILE C:\\Y\\A2.LST\r\nNEWFILE C:\\X\\A2N.LST\r\n" + area);
  tree.Write("B.CFG", "NOSPACECHECK\r\nFLAGNEW 7\r\nSCHED ONE\r\nOUTFILE C:\\Y\\B1.LST\r\n" + area +
                          "SCHED TWO\r\nOUTFILE C:\\X\\B2.LST\r\nNEWFILE C:\\Y\\B2N.LST\r\n" + area);
  RunOptions options = Options();
  options.Env["VELLUMEX_LOCK_WAIT"] = "30";
  for (int i = 0; i < 5; ++i) {
    const int a = StartProgram({"-CA.CFG"}, options, tree.Path("a.txt"));
    const int b = StartProgram({"-CB.CFG"}, options, tree.Path("b.txt"));
    EXPECT_EQ(WaitForProgram(a), 0) << ReadHostFile(tree.Path("a.txt"));
    EXPECT_EQ(WaitForProgram(b), 0) << ReadHostFile(tree.Path("b.txt"));
  }
  for (const char* list : {"X/A1.Lst", "Y/A2.Lst", "X/A2n.Lst", "Y/B1.Lst", "X/B2.Lst", "Y/B2n.Lst"})
    EXPECT_TRUE(tree.Exists(list)) << list;
}

// Another run keeps the lists' directory: after the wait the run stops
// with the message, before it touched the lists or the log.
TEST_F(SafeOutputsTest, ADirectoryKeptByAnotherRunStopsTheScheduleUntouched) {
  Configure("LOGFILE C:\\LISTS\\VELLUMEX.LOG\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const auto previous = Contents("LISTS");
  const int held = open(tree.Path("LISTS").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  RunOptions options = Options(kNextDay);
  options.Env["VELLUMEX_LOCK_WAIT"] = "1";
  const RunResult result = RunProgram({}, options);
  close(held);
  EXPECT_EQ(result.ExitCode, 1);
  const std::string message = "Another Vellumex Run is using 'C:\\Lists\\'.\n";
  EXPECT_TRUE(EndsWith(result.Output, message)) << result.Output;
  EXPECT_EQ(result.Output.find("BEGIN"), std::string::npos);
  EXPECT_EQ(Contents("LISTS"), previous);
}

// Two schedules of one configuration run at once, sharing the log: each
// block is whole, one after the other.
TEST_F(SafeOutputsTest, TwoRunsSharingALogEachWriteTheirWholeBlock) {
  tree.MakeDir("ONE");
  tree.MakeDir("TWO");
  tree.Write("FILES/B/FOUR.TXT", "4");
  tree.Write("VELLUMEX.CFG", "NOSPACECHECK\r\nLOGFILE C:\\VELLUMEX.LOG\r\n"
                             "SCHED ONE\r\nOUTFILE C:\\ONE\\ALL.LST\r\nAREA C:\\FILES\\A\r\n"
                             "SCHED TWO\r\nOUTFILE C:\\TWO\\ALL.LST\r\nAREA C:\\FILES\\B\r\n");
  const int rounds = 3;
  for (int i = 0; i < rounds; ++i) {
    const int one = StartProgram({"-SONE"}, Options(), tree.Path("one.txt"));
    const int two = StartProgram({"-STWO"}, Options(), tree.Path("two.txt"));
    ASSERT_EQ(WaitForProgram(one), 0);
    ASSERT_EQ(WaitForProgram(two), 0);
  }
  const std::vector<std::string> log = SplitCrLfLines(ReadHostFile(tree.Path("Vellumex.Log")));
  // Each block: "", dashes, BEGIN, "", one PROCESSING line, "", ORGANIZING,
  // "", END, dashes.
  ASSERT_EQ(log.size(), 2u * rounds * 10) << ReadHostFile(tree.Path("Vellumex.Log"));
  for (std::size_t b = 0; b < log.size(); b += 10) {
    SCOPED_TRACE(b);
    EXPECT_EQ(log[b], "");
    EXPECT_EQ(log[b + 1], kSeparator);
    EXPECT_EQ(log[b + 2].rfind("* BEGIN Vellumex 1.50 - ", 0), 0u);
    EXPECT_EQ(log[b + 4].rfind("PROCESSING: C:\\Files\\", 0), 0u);
    EXPECT_EQ(log[b + 6].rfind("ORGANIZING: Master Files List ", 0), 0u);
    EXPECT_EQ(log[b + 8].rfind("* END Vellumex 1.50 - ", 0), 0u);
    EXPECT_EQ(log[b + 9], kSeparator);
  }
}

// The lists' directory is itself a listed area: the master list shows the
// previous list as it stands on disk, never an emptied one.
TEST_F(SafeOutputsTest, AListInAListedAreaIsListedAsThePreviousOne) {
  const std::string previous = "yesterday's list, 37 bytes long....\r\n";
  ASSERT_EQ(previous.size(), 37u);
  tree.Write("LISTS/ALLFILES.LST", previous);
  tree.Write("LISTS/FILES.BBS", "ALLFILES.LST The master list\r\n");
  Configure("", "AREA C:\\LISTS Lists\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  EXPECT_NE(tree.Read("LISTS/ALLFILES.LST").find("\r\nALLFILES.LST      37 "), std::string::npos)
      << tree.Read("LISTS/ALLFILES.LST");
}

// ------------------------------------------------------------------ links

TEST_F(SafeOutputsTest, ListsNamedByLinksAreReplacedAndALinkedLogIsNotOpened) {
  TempTree outside;  // beyond every mapped drive
  outside.Write("target.txt", "outside the drive");
  tree.Write("KEEP/OTHER.TXT", "the other name of a hard link");
  ASSERT_EQ(symlink(outside.Path("target.txt").c_str(), tree.Path("LISTS/ALLFILES.LST").c_str()), 0);
  ASSERT_EQ(link(tree.Path("KEEP/OTHER.TXT").c_str(), tree.Path("LISTS/NEWFILES.LST").c_str()), 0);
  ASSERT_EQ(symlink(outside.Path("target.txt").c_str(), tree.Path("LISTS/VELLUMEX.LOG").c_str()), 0);
  Configure("LOGFILE C:\\LISTS\\VELLUMEX.LOG\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("Could not Open LogFile 'C:\\Lists\\Vellumex.Log', continuing\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(outside.Read("target.txt"), "outside the drive");
  EXPECT_EQ(tree.Read("KEEP/OTHER.TXT"), "the other name of a hard link");
  struct stat st;
  ASSERT_EQ(lstat(tree.Path("LISTS/ALLFILES.LST").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_NE(tree.Read("LISTS/ALLFILES.LST").find("ONE.TXT"), std::string::npos);
  EXPECT_NE(tree.Read("LISTS/NEWFILES.LST").find("Master List of NEW files"), std::string::npos);
}

// An archive whose name is a link that leads nowhere or to a directory is
// not made, with the companion and with another interpreter: the link
// stays as it was, and MOVE keeps the list.
TEST_F(SafeOutputsTest, AnArchiveNamedByALinkToNoFileIsNotMade) {
  TempTree outside;
  outside.MakeDir("somedir");
  for (const std::string& interpreter : {std::string(VELLUMEX_COMSPEC_BINARY), std::string("/bin/sh")}) {
    for (const std::string& leads_to : {outside.Path("nothing.zip"), outside.Path("somedir")}) {
      SCOPED_TRACE(interpreter + ", a link to " + leads_to);
      unlink(tree.Path("LISTS/ALLFILES.ZIP").c_str());
      ASSERT_EQ(symlink(leads_to.c_str(), tree.Path("LISTS/ALLFILES.ZIP").c_str()), 0);
      Configure("ARCHIVE ZIP\r\nMOVE\r\nEXITWARNINGS\r\n");
      RunOptions options = Options();
      options.Env["COMSPEC"] = interpreter;
      const RunResult result = RunProgram({}, options);
      EXPECT_EQ(result.ExitCode, 3) << result.Output;
      EXPECT_NE(result.Output.find("!Archive was not Created."), std::string::npos) << result.Output;
      char target[4096];
      const ssize_t size = readlink(tree.Path("LISTS/ALLFILES.ZIP").c_str(), target, sizeof target);
      EXPECT_EQ(std::string(target, size > 0 ? static_cast<std::size_t>(size) : 0), leads_to);
      EXPECT_TRUE(tree.Exists("LISTS/Allfiles.Lst"));
      EXPECT_EQ(outside.Entries(""), std::vector<std::string>{"somedir"});
      EXPECT_EQ(outside.Entries("somedir"), std::vector<std::string>());
    }
  }
}

// ---------------------------------------------- names, modes and groups

TEST_F(SafeOutputsTest, AnExistingListAndArchiveKeepTheirNameModeAndGroup) {
  const bool root = geteuid() == 0;
  tree.Write("LISTS/ALLFILES.LST", "previous");
  chmod(tree.Path("LISTS/ALLFILES.LST").c_str(), 0664);
  tree.Write("LISTS/ALLFILES.ARC", "previous archive");
  chmod(tree.Path("LISTS/ALLFILES.ARC").c_str(), 0660);
  if (root) {
    ASSERT_EQ(chown(tree.Path("LISTS/ALLFILES.LST").c_str(), static_cast<uid_t>(-1), 4321), 0);
    ASSERT_EQ(chown(tree.Path("LISTS/ALLFILES.ARC").c_str(), static_cast<uid_t>(-1), 4321), 0);
  }
  struct stat before;
  ASSERT_EQ(stat(tree.Path("LISTS/ALLFILES.LST").c_str(), &before), 0);
  Configure("ARCHIVE ARC\r\n");
  const mode_t saved = umask(022);
  const RunResult result = Run();
  umask(saved);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Contents("LISTS")) names.push_back(name);
  EXPECT_EQ(names, std::vector<std::string>({"ALLFILES.ARC", "ALLFILES.LST", "Newfiles.Arc", "Newfiles.Lst"}));
  auto mode = [&](const char* name) {
    struct stat st {};
    stat(tree.Path(std::string("LISTS/") + name).c_str(), &st);
    return std::make_pair(st.st_mode & 07777, st.st_gid);
  };
  EXPECT_EQ(mode("ALLFILES.LST"), std::make_pair(0664u, before.st_gid));
  EXPECT_EQ(mode("ALLFILES.ARC"), std::make_pair(0660u, before.st_gid));
  // New ones: the umask's mode, also for arc's archive.
  EXPECT_EQ(mode("Newfiles.Lst").first, 0644u);
  EXPECT_EQ(mode("Newfiles.Arc").first, 0644u);
  EXPECT_NE(tree.Read("LISTS/ALLFILES.LST"), "previous");
  EXPECT_EQ(UnpackedArchive(HostArchiver::Arc, tree.Path("LISTS/ALLFILES.ARC")),
            (std::map<std::string, std::string>{{"ALLFILES.LST", tree.Read("LISTS/ALLFILES.LST")}}));
}

// ------------------------------------------------ standard descriptors

TEST_F(SafeOutputsTest, StartedWithoutStandardOutputTheListsHoldNoConsoleText) {
  // Two schedules of progress lines with long paths fill the console's
  // buffer, so console text is written out while the second schedule's
  // list is open.
  const std::string long_name(100, 'L');
  tree.Write("FILES/" + long_name + "/ONE.TXT", "1");
  std::string areas;
  for (int i = 0; i < 300; ++i) areas += "AREA C:\\FILES\\" + long_name + "\r\n";
  tree.Write("VELLUMEX.CFG", "NOSPACECHECK\r\nLOGFILE C:\\LISTS\\VELLUMEX.LOG\r\n"
                             "SCHED ONE\r\nOUTFILE C:\\LISTS\\ONE.LST\r\n" + areas +
                             "SCHED TWO\r\nOUTFILE C:\\LISTS\\TWO.LST\r\n" + areas);
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string one = tree.Read("LISTS/One.Lst");
  const std::string two = tree.Read("LISTS/Two.Lst");
  for (bool close_errors : {false, true}) {
    SCOPED_TRACE(close_errors ? "2>&- >&-" : ">&-");
    const std::string log_before = tree.Read("LISTS/Vellumex.Log");
    RunOptions options = Options();
    options.CloseOutput = true;
    options.CloseErrors = close_errors;
    EXPECT_EQ(RunProgram({}, options).ExitCode, 0);
    EXPECT_EQ(tree.Read("LISTS/One.Lst"), one);
    EXPECT_EQ(tree.Read("LISTS/Two.Lst"), two);
    const std::string block = tree.Read("LISTS/Vellumex.Log").substr(log_before.size());
    EXPECT_EQ(block.find("Reading Configuration"), std::string::npos);
  }
}

}  // namespace
