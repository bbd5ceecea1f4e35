// Outputs on a hostile host: other local users, links swapped in, PID
// namespaces, kills of the whole process group, full disks and outside
// programs that hang. Whatever happens, every output is the whole previous
// one or the whole new one, nothing outlives the run, and nothing of
// another user's lends its mode or is published.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "comspec/unpacked_archive.h"
#include "e2e/outputs_fixture.h"
#include "support/archivers.h"
#include "support/opus_area_file.h"
#include "support/test_mount.h"

namespace {

namespace fs = std::filesystem;

const std::int64_t kFirstDay = UtcSeconds(1990, 1, 3, 21, 45, 0);
const std::int64_t kNextDay = kFirstDay + 86400;

class HostileHostTest : public OutputsRun {
 protected:
  HostileHostTest() : OutputsRun(kFirstDay) {}

  void SetUp() override {
    MakeArea({{"ONE.TXT", "First"}, {"TWO.TXT", "Second"}});
    tree.MakeDir("bin");
    tree.MakeDir("tmp");
  }

  // A run on the day `clock` with the companion as the interpreter, the
  // test's programs first on PATH and TMPDIR in the tree.
  RunOptions Options(std::int64_t clock = kFirstDay) const {
    RunOptions options = OptionsOn(clock);
    const char* path = std::getenv("PATH");
    options.Env["PATH"] = tree.Path("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    options.Env["TMPDIR"] = tree.Path("tmp");
    return options;
  }

  // A shell script of the test's own, on the PATH of the runs.
  // A run that a disk error on `host_path` stopped: exit code 1, the
  // message and its reason line, the previous master list whole and no
  // hidden file left.
  void ExpectStoppedByDiskError(const RunResult& result, const std::string& host_path) {
    EXPECT_EQ(result.ExitCode, 1) << result.Output << result.Errors;
    EXPECT_NE(result.Output.find("The Host could not Read a File the Lists need: the previous lists stay.\n"
                                 "  host file '" + host_path + "': Input/output error\n"),
              std::string::npos)
        << result.Output;
    EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), "previous master list\r\n");
    EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
  }

  void Program(const std::string& name, const std::string& body) {
    tree.Write("bin/" + name, "#!/bin/sh\n" + body);
    chmod(tree.Path("bin/" + name).c_str(), 0755);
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
  EXPECT_EQ(tree.Entries("tmp"), std::vector<std::string>());
  EXPECT_TRUE(GoneSoon("helper.pid"));
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
}

// ------------------------------------------------------ description readers

// The line of a list that names `name`, without its line end ("" when none).
std::string ListLine(const std::string& list, const std::string& name) {
  const std::size_t at = list.find("\r\n" + name + " ");
  if (at == std::string::npos) return "";
  return list.substr(at + 2, list.find("\r\n", at + 2) - at - 2);
}

// An outside archiver that hangs on three uploads costs the time of one
// upload at most per upload and the run's time once: the third is not even
// tried. A bomb, a ZIP cut short and a title sequence give the fixed texts.
TEST_F(HostileHostTest, HangingReadersBombsCutZipsAndTitlesGiveTheFixedTexts) {
  const std::string kUndescribed = "No description given at upload";
  std::string files_bbs;
  for (const char* name : {"H1.ARC", "H2.ARC", "H3.ARC"}) {
    AddArcUpload(name);
    files_bbs += std::string(name) + "\r\n";
  }
  Program("arc", "echo started >> '" + tree.Path("starts") + "'\nexec sleep 60\n");
  tree.Write("src/FILE_ID.DIZ", std::string(1 << 20, 'A'));
  ASSERT_TRUE(RunArchiver(tree, "src", "zip", {"-q", tree.Path("FILES/A/BOMB.ZIP"), "FILE_ID.DIZ"}));
  std::string rest;
  while (rest.size() < 100000) rest += std::to_string(rest.size() * 7919 % 100003) + " ";
  tree.Write("src/FILE_ID.DIZ", "A whole first member\r\n");
  tree.Write("src/REST.TXT", rest);
  ASSERT_TRUE(RunArchiver(tree, "src", "zip", {"-q", tree.Path("FILES/A/WHOLE.ZIP"), "FILE_ID.DIZ", "REST.TXT"}));
  const std::string whole = tree.Read("FILES/A/WHOLE.ZIP");
  tree.Write("FILES/A/CUT.ZIP", whole.substr(0, whole.size() - 200));
  tree.Write("src/FILE_ID.DIZ", "\x1B]0;Owned terminal\aThe real title\r\n");
  ASSERT_TRUE(RunArchiver(tree, "src", "zip", {"-q", tree.Path("FILES/A/TITLE.ZIP"), "FILE_ID.DIZ"}));
  for (const char* name : {"BOMB.ZIP", "WHOLE.ZIP", "CUT.ZIP", "TITLE.ZIP"}) {
    tree.SetTime(std::string("FILES/A/") + name, kFirstDay - 3600);
    files_bbs += std::string(name) + "\r\n";
  }
  tree.Write("FILES/A/FILES.BBS", files_bbs);
  Configure("USEDIZ\r\n");
  RunOptions options = Options();
  // One second per upload, one and a half for the run: the second upload
  // gets what is left of the run's time, the third none.
  options.Env["VELLUMEX_READER_SECONDS"] = "1,1.5";
  const RunResult result = RunProgram({}, options);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(tree.Read("starts"), "started\nstarted\n");
  const std::string master = tree.Read("LISTS/Allfiles.Lst");
  for (const char* name : {"H1.ARC", "H2.ARC", "H3.ARC", "BOMB.ZIP", "CUT.ZIP"}) {
    const std::string line = ListLine(master, name);
    EXPECT_EQ(line.substr(line.size() < kUndescribed.size() ? 0 : line.size() - kUndescribed.size()), kUndescribed)
        << name << ": " << line;
  }
  const std::string whole_line = ListLine(master, "WHOLE.ZIP");
  EXPECT_EQ(whole_line.substr(whole_line.find(' ', 30) + 1), "A whole first member") << whole_line;
  const std::string title_line = ListLine(master, "TITLE.ZIP");
  EXPECT_EQ(title_line.substr(title_line.find(' ', 30) + 1), "The real title") << title_line;
  EXPECT_EQ(master.find("Owned"), std::string::npos);
  EXPECT_EQ(tree.Entries("tmp"), std::vector<std::string>());
}

// ------------------------------------------------- outputs replaced together

// Every entry of a directory of the tree with its bytes.
std::map<std::string, std::string> Contents(const TempTree& tree, const std::string& relative) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(tree.Path(relative))) {
    contents[entry.path().filename().string()] = entry.is_directory() ? "<dir>" : tree.Read(relative + "/" + entry.path().filename().string());
  }
  return contents;
}

// One of the schedule's outputs cannot be written whole while the master
// list, in a healthy directory, was finished: none of them is replaced.
TEST_F(HostileHostTest, AScheduleWhoseLaterOutputFailsReplacesNoneOfThem) {
  tree.Write("LISTS/Allfiles.Lst", "previous master list\r\n");
  tree.Write("LISTS/Newfiles.Lst", "previous new-files list\r\n");
  tree.Write("LISTS/Allfiles.Zip", "previous archive");
  const auto previous = Contents(tree, "LISTS");

  // The new-files list on /dev/full (drive D).
  Configure("ARCHIVE ZIP\r\nNEWFILE D:\\FULL\r\n");
  RunOptions options = Options();
  options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Root() + ";D=/dev";
  RunResult result = RunProgram({}, options);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Unable to Write to selected New File List 'D:\\Full'.\n"), std::string::npos)
      << result.Output;
  EXPECT_EQ(Contents(tree, "LISTS"), previous);

  // The page on a small file system that is full.
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  tree.MakeDir("SMALL");
  const TestMount small(TestMount::kTmpfs, tree.Path("SMALL"), TestMount::kTmpfs, 0, "size=64k");
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << small.Why();
  tree.Write("SMALL/Files.Htm", "previous page");
  {
    std::ofstream fill(tree.Path("SMALL/FILL"));
    const std::string block(4096, 'f');
    while (fill.write(block.data(), block.size())) {
    }
  }
  const auto previous_page = tree.Read("SMALL/Files.Htm");
  Configure("ARCHIVE ZIP\r\nHTMLFILE C:\\SMALL\\FILES.HTM\r\n");
  result = RunProgram({}, Options());
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  EXPECT_EQ(Contents(tree, "LISTS"), previous);
  EXPECT_EQ(tree.Read("SMALL/Files.Htm"), previous_page);
  EXPECT_EQ(Hidden("SMALL"), std::vector<std::string>());
}

// A host that runs out of descriptors (ulimit -n) while the areas are
// read: whatever the limit, a run either lists every file of every area
// or stops with the previous lists whole, never an area listed as empty.
// The file refused may be an area's, or a directory of the outputs that
// could not be locked. (Below 8 the loader itself finds no descriptor.)
TEST_F(HostileHostTest, AHostOutOfDescriptorsNeverListsAnAreaAsEmpty) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Their checks open pipes and files of their own as they go, and take a
  // failure to open one for the program's fault.
  GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
  const std::vector<std::string> areas = {"A", "B", "C", "D", "E", "F"};
  std::string area_lines;
  for (const std::string& area : areas) {
    if (area != "A") {
      tree.Write("FILES/" + area + "/" + area + "1.ZIP", std::string(100, 'x'));
      tree.Write("FILES/" + area + "/FILES.BBS", area + "1.ZIP In area " + area + "\r\n");
    }
    area_lines += "AREA C:\\FILES\\" + area + " Area " + area + "\r\n";
  }
  Configure("", area_lines);
  const std::vector<std::string> names = {"ONE.TXT", "TWO.TXT", "B1.ZIP", "C1.ZIP", "D1.ZIP", "E1.ZIP", "F1.ZIP"};
  const std::string kRefused = "The Host could not Read a File the Lists need: the previous lists stay.\n";

  int refused = 0;
  for (long limit = 8; limit <= 24; ++limit) {
    tree.Write("LISTS/Allfiles.Lst", "previous master list\r\n");
    tree.Write("LISTS/Newfiles.Lst", "previous new-files list\r\n");
    const auto previous = Contents(tree, "LISTS");
    RunOptions options = Options();
    options.Env["VELLUMEX_THREADS"] = "8";  // a read-ahead that holds descriptors of its own
    options.Limits[RLIMIT_NOFILE] = limit;
    const RunResult result = RunProgram({}, options);
    if (result.ExitCode == 0) {
      const std::string list = tree.Read("LISTS/Allfiles.Lst");
      for (const std::string& name : names)
        EXPECT_NE(list.find("\r\n" + name + " "), std::string::npos) << limit << " " << name << "\n" << list;
      continue;
    }
    EXPECT_EQ(result.ExitCode, 1) << limit << "\n" << result.Output;
    EXPECT_EQ(Contents(tree, "LISTS"), previous) << limit;
    EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>()) << limit;
    const std::size_t at = result.Output.find(kRefused);
    if (at == std::string::npos) continue;  // stopped sooner: the configuration or a list
    ++refused;
    const std::string reason = result.Output.substr(at + kRefused.size());
    EXPECT_EQ(reason.rfind("  host file '" + tree.Root() + "/", 0), 0u) << limit << "\n" << reason;
    EXPECT_NE(reason.find("': Too many open files\n"), std::string::npos) << limit << "\n" << reason;
  }
  EXPECT_GT(refused, 0);
}

// A directory the host failed to read once (a disk error, made here by
// strace at the run's first open of it) while a schedule that is skipped
// looked for its missing area: the next schedule reads it again and lists
// the area beside it, not as missing.
TEST_F(HostileHostTest, ADirectoryTheHostFailedToReadIsReadAgainByTheNextSchedule) {
  tree.Write("VELLUMEX.CFG", "SKIPMISSING\r\nNOSPACECHECK\r\nBOXTYPE 1\r\n"
                             "SCHED GONE\r\nOUTFILE C:\\LISTS\\GONE.LST\r\nAREA C:\\FILES\\GONE Gone\r\n"
                             "SCHED LISTED\r\nOUTFILE C:\\LISTS\\ALLFILES.LST\r\nAREA C:\\FILES\\A Files\r\n");
  tree.Write("LISTS/Allfiles.Lst", "previous master list\r\n");
  const DiskErrorRun run = RunWithDiskError(tree.Path("FILES"), "openat", "1", Options());
  if (!run.Traced) GTEST_SKIP() << run.Why;
  const RunResult& result = run.Result;
  EXPECT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
  EXPECT_EQ(result.Output.find("'C:\\Files\\A' is missing"), std::string::npos) << result.Output;
  const std::string list = tree.Read("LISTS/Allfiles.Lst");
  EXPECT_NE(list.find("\r\nONE.TXT "), std::string::npos) << list;
  EXPECT_NE(list.find("\r\nTWO.TXT "), std::string::npos) << list;
  EXPECT_FALSE(tree.Exists("LISTS/Gone.Lst"));
}

// A disk error (made here by strace at one read after another of the
// configuration, which is longer than one read) while the schedules are
// counted or read: a run either makes the lists of both schedules or ends
// with exit code 1, never with 0 and a schedule left out.
TEST_F(HostileHostTest, AConfigurationTheDiskFailsToReadLeavesNoScheduleOutQuietly) {
  tree.Write("FILES/B/THREE.TXT", std::string(100, 'x'));
  tree.Write("FILES/B/FILES.BBS", "THREE.TXT Third\r\n");
  std::string remarks;
  for (int line = 0; line < 1200; ++line) remarks += ";" + std::string(70, 'x') + "\r\n";
  tree.Write("VELLUMEX.CFG", "BOXTYPE 1\r\nNOSPACECHECK\r\n"
                             "SCHED ONE\r\nOUTFILE C:\\LISTS\\ONE.LST\r\nAREA C:\\FILES\\A First\r\n" +
                                 remarks + "SCHED TWO\r\nOUTFILE C:\\LISTS\\TWO.LST\r\nAREA C:\\FILES\\B Second\r\n");
  for (int failing = 1; failing <= 16; ++failing) {
    fs::remove(tree.Path("LISTS/One.Lst"));
    fs::remove(tree.Path("LISTS/Two.Lst"));
    const DiskErrorRun run = RunWithDiskError(tree.Path("VELLUMEX.CFG"), "read", std::to_string(failing), Options());
    if (!run.Traced) GTEST_SKIP() << run.Why;
    const RunResult& result = run.Result;
    if (result.ExitCode != 0) {
      EXPECT_EQ(result.ExitCode, 1) << failing << "\n" << result.Output << result.Errors;
      continue;
    }
    ASSERT_TRUE(tree.Exists("LISTS/Two.Lst")) << failing << "\n" << result.Output;
    EXPECT_NE(tree.Read("LISTS/One.Lst").find("\r\nTWO.TXT "), std::string::npos) << failing;
    EXPECT_NE(tree.Read("LISTS/Two.Lst").find("\r\nTHREE.TXT "), std::string::npos) << failing;
  }
}

// A configuration the disk cannot read (made here by strace), which then
// seems to name no area: the run says that the host failed to read it, not
// that no area was given.
TEST_F(HostileHostTest, AConfigurationTheDiskCannotReadIsNamedNotTakenForEmpty) {
  tree.Write("LISTS/Allfiles.Lst", "previous master list\r\n");
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A First\r\n");
  const DiskErrorRun run = RunWithDiskError(tree.Path("VELLUMEX.CFG"), "read", "", Options());
  if (!run.Traced) GTEST_SKIP() << run.Why;
  ExpectStoppedByDiskError(run.Result, tree.Path("VELLUMEX.CFG"));
  EXPECT_EQ(run.Result.Output.find("No File Area Directories"), std::string::npos) << run.Result.Output;
}

// An Opus area file the disk fails to read once it is open (made here by
// strace): its area is not left out of lists that replace the previous
// ones.
TEST_F(HostileHostTest, AnOpusAreaFileTheDiskFailsToReadStopsTheRun) {
  tree.Write("FILES/B/THREE.TXT", std::string(100, 'x'));
  tree.Write("FILES/B/FILES.BBS", "THREE.TXT Third\r\n");
  tree.Write("OPUS/SYSTEM.BBS", "");
  tree.Write("OPUS/SYSTEM1.BBS", OpusAreaFile("C:\\FILES\\A\\"));
  tree.Write("OPUS/SYSTEM2.BBS", OpusAreaFile("C:\\FILES\\B\\"));
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nNOSPACECHECK\r\nSYSTEMBBS C:\\OPUS\r\n");
  tree.Write("LISTS/Allfiles.Lst", "previous master list\r\n");
  const DiskErrorRun run = RunWithDiskError(tree.Path("OPUS/SYSTEM1.BBS"), "pread64", "", Options());
  if (!run.Traced) GTEST_SKIP() << run.Why;
  ExpectStoppedByDiskError(run.Result, tree.Path("OPUS/SYSTEM1.BBS"));
}

// An upload whose description USEDIZ reads, which the disk fails to read
// once it is open (made here by strace): it is not listed without its
// description in lists that replace the previous ones.
TEST_F(HostileHostTest, AnUploadTheDiskFailsToReadUnderUsedizStopsTheRun) {
  tree.Write("src/FILE_ID.DIZ", "The kit's own description\r\n");
  ASSERT_TRUE(RunArchiver(tree, "src", "zip", {"-q", tree.Path("FILES/A/KIT.ZIP"), "FILE_ID.DIZ"}));
  tree.Write("FILES/A/FILES.BBS", "ONE.TXT First\r\nTWO.TXT Second\r\nKIT.ZIP\r\n");
  Configure("USEDIZ\r\n");
  tree.Write("LISTS/Allfiles.Lst", "previous master list\r\n");
  const DiskErrorRun run = RunWithDiskError(tree.Path("FILES/A/KIT.ZIP"), "pread64", "", Options());
  if (!run.Traced) GTEST_SKIP() << run.Why;
  ExpectStoppedByDiskError(run.Result, tree.Path("FILES/A/KIT.ZIP"));
}

// The log is no input of the lists: a disk error reading its directory
// (made here by strace) leaves the log appended to under the name it is
// given, and the new lists replace the previous ones.
TEST_F(HostileHostTest, ALogDirectoryTheDiskCannotReadStopsNoList) {
  Configure("LOGFILE C:\\LOGS\\RUN.LOG\r\n");
  tree.Write("LOGS/Run.Log", "old log\r\n");
  tree.Write("LISTS/Allfiles.Lst", "previous master list\r\n");
  const DiskErrorRun run = RunWithDiskError(tree.Path("LOGS"), "getdents64", "", Options());
  if (!run.Traced) GTEST_SKIP() << run.Why;
  const RunResult& result = run.Result;
  EXPECT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
  const std::string list = tree.Read("LISTS/Allfiles.Lst");
  EXPECT_NE(list.find("\r\nONE.TXT "), std::string::npos) << list;
  EXPECT_NE(list.find("\r\nTWO.TXT "), std::string::npos) << list;
  EXPECT_EQ(tree.Read("LOGS/Run.Log").rfind("old log\r\n\r\n", 0), 0u);
  EXPECT_NE(tree.Read("LOGS/Run.Log").find("* BEGIN Vellumex"), std::string::npos);
  EXPECT_EQ(tree.Entries("LOGS"), std::vector<std::string>({"Run.Log"}));
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
}

// A page that takes most of a small file system's room: its areas wait in
// a second hidden file until the contents list before them is written, and
// are given back as they are copied, so the page is still made whole.
TEST_F(HostileHostTest, APageThatTakesMostOfItsDiskIsMadeWhole) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  tree.MakeDir("SMALL");
  const TestMount small(TestMount::kTmpfs, tree.Path("SMALL"), TestMount::kTmpfs, 0, "size=8m");
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << small.Why();
  // More than half the room in rows: the file's 48,000 further lines,
  // each cut at column 79 into a row of about 97 bytes.
  const std::string line(70, 'w');
  std::string files_bbs = "ONE.TXT First\r\n";
  for (int i = 0; i < 48000; ++i) files_bbs += "  | " + line + "\r\n";
  files_bbs += "  | the last line\r\n";
  tree.Write("FILES/A/FILES.BBS", files_bbs);
  Configure("MULTILINE\r\nHTMLFILE C:\\SMALL\\FILES.HTM\r\n");
  const RunResult result = RunProgram({}, Options());
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string page = tree.Read("SMALL/Files.Htm");
  EXPECT_GT(page.size(), std::size_t{4} << 20);
  EXPECT_NE(page.find("<td>| the last line</tr>\n</tbody>\n</table>\n"), std::string::npos);
  EXPECT_EQ(page.compare(page.size() - 8, 8, "</html>\n"), 0);
  EXPECT_EQ(Hidden("SMALL"), std::vector<std::string>());
}

// --------------------------------------------------- kills while archiving

// The archive's one member ("" when it cannot be read).
std::string ZipMember(const std::string& archive) {
  const RunResult result = RunTool("unzip", {"-p", archive});
  return result.ExitCode == 0 ? result.Output : "";
}

// The whole process group killed at moments spread over the archiver's
// work: the archive at its name is always the whole old or the whole new
// one, never absent; the next run clears what was left.
TEST_F(HostileHostTest, AKilledGroupLeavesTheOldOrTheNewArchiveAtItsName) {
  Configure("ARCHIVE ZIP\r\n");
  ASSERT_EQ(RunProgram({}, Options(kNextDay)).ExitCode, 0);
  const std::string next_day = tree.Read("LISTS/Allfiles.Lst");
  ASSERT_EQ(RunProgram({}, Options(kFirstDay)).ExitCode, 0);
  const std::string first_day = tree.Read("LISTS/Allfiles.Lst");
  ASSERT_NE(first_day, next_day);
  // zip, slowed down so that the kills fall inside its work.
  Program("zip", "touch '" + tree.Path("started") + "'\nsleep 0.2\nexec /usr/bin/zip \"$@\"\n");
  for (int moment = 0; moment < 6; ++moment) {
    SCOPED_TRACE(moment);
    std::filesystem::remove(tree.Path("started"));
    const int pid = StartProgram({}, Options(moment % 2 == 0 ? kNextDay : kFirstDay), tree.Path("console.txt"));
    ASSERT_TRUE(AppearsSoon("started"));
    std::this_thread::sleep_for(std::chrono::milliseconds(60 * moment));
    kill(-pid, SIGKILL);
    WaitForProgram(pid);
    const std::string member = ZipMember(tree.Path("LISTS/Allfiles.Zip"));
    EXPECT_TRUE(member == first_day || member == next_day) << member.size();
  }
  ASSERT_EQ(RunProgram({}, Options(kNextDay)).ExitCode, 0);
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
  EXPECT_EQ(ZipMember(tree.Path("LISTS/Allfiles.Zip")), next_day);
}

// zip fails (out of space, say) after it made its temporary file: that
// file was in the private directory, which goes; the list directory holds
// no orphan-to-be, and the previous archive stays.
TEST_F(HostileHostTest, AFailingArchiversTemporaryFilesGoWithItsPrivateDirectory) {
  tree.Write("LISTS/Allfiles.Zip", "previous archive");
  Program("zip", "echo half > ziAbCdEf\necho half > \"$3\"\nexit 12\n");  // zip -j -nw ARCHIVE LIST
  Configure("ARCHIVE ZIP\r\nMOVE\r\n");
  const RunResult result = RunProgram({}, Options());
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("!Archive was not Created."), std::string::npos) << result.Output;
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>({"Allfiles.Lst", "Allfiles.Zip", "Newfiles.Lst"}));
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Zip"), "previous archive");
  EXPECT_NE(tree.Read("LISTS/Allfiles.Lst").find("Master List of ALL files"), std::string::npos);
}

// Vellumex alone is killed while it archives: the interpreter and the
// archiver die with it, so none of them can undo the next run's work.
TEST_F(HostileHostTest, NoArchiverOutlivesAKilledRun) {
  Configure("ARCHIVE ZIP\r\nMOVE\r\n");
  Program("zip", "echo $$ > '" + tree.Path("zip.pid") + "'\ntouch '" + tree.Path("started") +
                     "'\nsleep 2\nexec /usr/bin/zip \"$@\"\n");
  const int pid = StartProgram({}, Options(), tree.Path("console.txt"));
  ASSERT_TRUE(AppearsSoon("started"));
  kill(pid, SIGKILL);
  WaitForProgram(pid);
  EXPECT_TRUE(GoneSoon("zip.pid"));

  std::filesystem::remove(tree.Path("bin/zip"));
  const RunResult next = RunProgram({}, Options(kNextDay));
  ASSERT_EQ(next.ExitCode, 0) << next.Output;
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // what an orphan would have done by now
  EXPECT_NE(ZipMember(tree.Path("LISTS/Allfiles.Zip")).find("Master List of ALL files"), std::string::npos);
  EXPECT_NE(ZipMember(tree.Path("LISTS/Newfiles.Zip")).find("Master List of NEW files"), std::string::npos);
  EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Lst"));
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
    EXPECT_NE(result.Output.find("PKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (ADD)\n"
                                 "!Archive was not Created.\n"),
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

// ------------------------------------------------- PID reuse, planted files

// In a PID namespace every run has the same process id: a run killed while
// it archives, and what a killed run left while it wrote its list, never
// stop the next one.
TEST_F(HostileHostTest, RunsInAPidNamespaceEachAfterAKillOfTheOneBeforeAllSucceed) {
  const std::string unshare = FindOnPath("unshare");
  // With a /proc of its own, so that tools which read it (the leak checker
  // of a sanitized build) see the namespace's processes.
  const std::vector<std::string> in_namespace = {"-pf", "--mount-proc", VELLUMEX_BINARY};
  if (unshare.empty() || RunProgram({"-pf", "--mount-proc", "true"}, [&] {
                           RunOptions o;
                           o.Program = unshare;
                           return o;
                         }()).ExitCode != 0) {
    GTEST_SKIP() << "unshare -pf --mount-proc is not available here (it needs root or user namespaces)";
  }
  Configure("ARCHIVE ZIP\r\n");
  Program("hang", "touch '" + tree.Path("started") + "'\nexec sleep 60\n");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    RunOptions options = Options(round % 2 == 0 ? kFirstDay : kNextDay);
    options.Program = unshare;
    ASSERT_EQ(RunProgram(in_namespace, options).ExitCode, 0);

    // Killed while it archives, in the namespace where it was process 1;
    // and what a process 1 killed while writing its list left.
    options.Env["COMSPEC"] = tree.Path("bin/hang");
    std::filesystem::remove(tree.Path("started"));
    const int pid = StartProgram(in_namespace, options, tree.Path("console.txt"));
    ASSERT_TRUE(AppearsSoon("started"));
    kill(-pid, SIGKILL);
    WaitForProgram(pid);
    tree.Write("LISTS/.Allfiles.Lst.1.vellumex-new", "half a list");
    tree.Write("LISTS/.Allfiles.Zip.1.vellumex-new", "half an archive");
    EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Zip"));  // aside while that interpreter ran

    options.Env["COMSPEC"] = VELLUMEX_COMSPEC_BINARY;
    const RunResult next = RunProgram(in_namespace, options);
    EXPECT_EQ(next.ExitCode, 0) << next.Output;
    EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
    EXPECT_EQ(RunTool("unzip", {"-p", tree.Path("LISTS/Allfiles.Zip")}).Output, tree.Read("LISTS/Allfiles.Lst"));
  }
}

// A shared sticky list directory where another user planted the list's
// name with mode 0666 and a set-aside archive: the list gets the umask's
// mode and the run's own group, and the planted archive is not published.
TEST_F(HostileHostTest, FilesPlantedByAnotherUserLendNoModeAndAreNotPublished) {
  if (geteuid() != 0) GTEST_SKIP() << "planting another user's files needs root";
  const uid_t nobody = 65534;
  ASSERT_EQ(chmod(tree.Path("LISTS").c_str(), 01777), 0);
  tree.Write("LISTS/Allfiles.Lst", "planted");
  ASSERT_EQ(chown(tree.Path("LISTS/Allfiles.Lst").c_str(), nobody, nobody), 0);
  ASSERT_EQ(chmod(tree.Path("LISTS/Allfiles.Lst").c_str(), 0666), 0);
  tree.Write("LISTS/.Allfiles.Zip.1.vellumex-old", "planted archive");
  ASSERT_EQ(chown(tree.Path("LISTS/.Allfiles.Zip.1.vellumex-old").c_str(), nobody, nobody), 0);
  Program("fails", "exit 1\n");
  Configure("ARCHIVE ZIP\r\n");
  RunOptions options = Options();
  options.Env["COMSPEC"] = tree.Path("bin/fails");
  const mode_t saved = umask(022);
  const RunResult result = RunProgram({}, options);
  umask(saved);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  struct stat st;
  ASSERT_EQ(stat(tree.Path("LISTS/Allfiles.Lst").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, getegid());
  EXPECT_NE(tree.Read("LISTS/Allfiles.Lst"), "planted");
  EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Zip"));
  EXPECT_EQ(Hidden("LISTS"), std::vector<std::string>());
}

// Run as root over a BBS user's list directory: the user's lists stay
// theirs, with their mode and group (the web group keeps its access).
TEST_F(HostileHostTest, ARootRunKeepsTheDirectoryOwnersListsTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "a list of another user needs root";
  const uid_t bbs = 4242;
  const gid_t web = 4343;
  ASSERT_EQ(chown(tree.Path("LISTS").c_str(), bbs, bbs), 0);
  tree.Write("LISTS/Allfiles.Lst", "previous");
  ASSERT_EQ(chown(tree.Path("LISTS/Allfiles.Lst").c_str(), bbs, web), 0);
  ASSERT_EQ(chmod(tree.Path("LISTS/Allfiles.Lst").c_str(), 0640), 0);
  Configure("");
  ASSERT_EQ(RunProgram({}, Options()).ExitCode, 0);
  struct stat st;
  ASSERT_EQ(stat(tree.Path("LISTS/Allfiles.Lst").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, bbs);
  EXPECT_EQ(st.st_gid, web);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(tree.Read("LISTS/Allfiles.Lst"), "previous");
}

}  // namespace
