// Runs of the real program with SKIPMISSING for a CD shelf: the paths that
// limit it to a drive or a directory, the log line of a missing area, and
// the guard that keeps the previous lists of a schedule whose every area
// is missing.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "e2e/html_page_fixture.h"
#include "e2e/listing_fixture.h"
#include "e2e/missing_area_fixture.h"
#include "support/archivers.h"
#include "support/opus_area_file.h"
#include "support/test_mount.h"

namespace {

const std::string kEveryAreaMissing = "Every File Area Directory is missing: the previous lists stay.";
const std::string kBegin = "* BEGIN Vellumex 1.50 - Wed, Jan 3, 1990  21:45:00 - DiskSpace: Nb";
const std::string kEnd = "* END Vellumex 1.50 - Wed, Jan 3, 1990  21:45:00 - RunTime: 0 Seconds";
const std::string kSeparator(79, '-');

std::string MissingLine(const std::string& path) { return "Area Directory '" + path + "' is missing: listed as empty."; }

// One area on the hard disk (drive C) and a CD shelf that is drive D, with
// no disc in it tonight. The outputs of an earlier night are in LISTS.
class SkipMissingRun : public MissingAreaRun {
 protected:
  void SetUp() override {
    MissingAreaRun::SetUp();
    tree.MakeDir("SHELF");
  }

  RunResult RunWithShelf(const std::vector<std::string>& args = {}) const {
    RunOptions options = Options();
    options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Root() + ";D=" + tree.Root() + "/SHELF";
    return RunProgram(args, options);
  }

  // Writes an output of an earlier night.
  void WritePrevious(const std::string& path) {
    tree.Write(path, "The list of an earlier night: " + path + "\r\n");
    tree.SetTime(path, UtcSeconds(1990, 1, 2, 3));
    previous_times[path] = std::filesystem::last_write_time(tree.Path(path));
  }

  // The earlier night's output is there as it was written, with its time.
  void ExpectPrevious(const std::string& path) const {
    EXPECT_EQ(tree.Read(path), "The list of an earlier night: " + path + "\r\n") << path;
    EXPECT_TRUE(std::filesystem::last_write_time(tree.Path(path)) == previous_times.at(path)) << path;
  }

  std::set<std::string> ListsDirectory() const {
    const std::vector<std::string> names = tree.Entries("LISTS");
    return {names.begin(), names.end()};
  }

  std::map<std::string, std::filesystem::file_time_type> previous_times;

  // The master list of area A alone, BOXTYPE 1, FLAGNEW 7.
  static std::string ListOfAreaA() {
    return CrLfBlocks({MasterHeader(), Heading("FIRST AREA"),
                       {"", "ONE.ZIP      " "      5" " 01-02-90" "* " "First file", "",
                        "> Total of 1 file (5 bytes) in this Area"},
                       Trailer("    1", "        5")});
  }
};

const char kProgressA[] = "PROCESSING: C:\\Files\\A\\ ........................... Files=00001 Bytes=000000005";
const char kOrganizedA[] = "ORGANIZING: Master Files List ..................... Files=00001 Bytes=000000005";

// SKIPMISSING D: covers the CD shelf only: an area missing on the hard
// disk is the error it always was, and no list is touched.
TEST_F(SkipMissingRun, ADriveCoversTheShelfOnly) {
  WritePrevious("LISTS/Allfiles.Lst");
  tree.Write("VELLUMEX.CFG",
             "SKIPMISSING D:\r\n"
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "FLAGNEW 7\r\n"
             "BOXTYPE 1\r\n"
             "AREA C:\\FILES\\A First area\r\n"
             "AREA D:\\DISC1 CD disc one\r\n"
             "AREA C:\\FILES\\GONE Moved away\r\n");
  const RunResult result = RunWithShelf();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, kBanner + LfLines({kReading, "", MissingLine("D:\\Disc1"),
                                                "Invalid Directory 'C:\\Files\\Gone' in AREA Statement.",
                                                "  (line 7 of C:\\Vellumex.Cfg)",
                                                "Drive C: is the host directory '" + tree.Root() + "'."}));
  ExpectPrevious("LISTS/Allfiles.Lst");
  EXPECT_EQ(ListsDirectory(), (std::set<std::string>{"Allfiles.Lst"}));
}

// Two paths, the shelf's drive and a directory of drive C: the report names
// both, the areas below them are listed empty, and the log says so right
// before each one's progress line.
TEST_F(SkipMissingRun, TheAreasUnderThePathsAreListedEmptyAndLogged) {
  tree.MakeDir("CDX");
  tree.Write("VELLUMEX.CFG",
             "SKIPMISSING D:\r\n"
             "SKIPMISSING C:\\CD\\\r\n"
             "LOGFILE C:\\LISTS\\RUN.LOG\r\n"
             "VERBOSE\r\n"
             "SCHED NIGHTLY\r\n"
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "FLAGNEW 7\r\n"
             "BOXTYPE 1\r\n"
             "AREA C:\\FILES\\A First area\r\n"
             "AREA D:\\DISC1 CD disc one\r\n"
             "AREA C:\\CD\\DISC2 CD disc two\r\n"
             "AREA C:\\CDX Beside the CDs\r\n");
  const RunResult result = RunWithShelf();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"),
            CrLfBlocks({MasterHeader(), Heading("FIRST AREA"),
                        {"", "ONE.ZIP      " "      5" " 01-02-90" "* " "First file", "",
                         "> Total of 1 file (5 bytes) in this Area"},
                        Heading("CD DISC ONE"), {"", "> This area is off-line"},
                        Heading("CD DISC TWO"), {"", "> This area is off-line"},
                        Heading("BESIDE THE CDS"), {"", "> No files in this area"},
                        Trailer("    1", "        5")}));

  const std::vector<std::string> progress = {
      kProgressA,
      "PROCESSING: D:\\Disc1\\ ............................. Files=00000 Bytes=000000000",
      "PROCESSING: C:\\Cd\\Disc2\\ .......................... Files=00000 Bytes=000000000",
      "PROCESSING: C:\\Cdx\\ ............................... Files=00000 Bytes=000000000",
      "",
      kOrganizedA,
      "",
  };
  std::vector<std::string> console = {
      kReading,
      "",
      MissingLine("D:\\Disc1"),
      MissingLine("C:\\Cd\\Disc2"),
      kBegin,
      "",
  };
  const std::vector<std::string> report = SkipMissingReport({"D:\\", "C:\\Cd"});
  console.insert(console.end(), report.begin(), report.end());
  console.insert(console.end(), progress.begin(), progress.end());
  console.push_back(kEnd);
  EXPECT_EQ(WithoutDiskSpace(result.Output), kBanner + LfLines(console));

  EXPECT_EQ(WithoutDiskSpace(tree.Read("LISTS/Run.Log")),
            CrLfLines({"", kSeparator, kBegin, "", progress[0], MissingLine("D:\\Disc1"), progress[1],
                       MissingLine("C:\\Cd\\Disc2"), progress[2], progress[3], "", kOrganizedA, "", kEnd,
                       kSeparator}));
}

// The new-files list says the same of an off-line area, and the page too,
// with "off-line" in its contents in place of the counts; an area that is
// there without a Files.Bbs still has no files.
// A disc taken out after the areas were checked (here while the run waits
// for another run's lock) is listed as one that was never in: off-line,
// with its line on the console and in the log, and the run's warning.
TEST_F(SkipMissingRun, ADiscTakenOutDuringTheRunIsListedOffLine) {
  tree.Write("SHELF/DISC1/CD.ZIP", "cd");
  tree.Write("SHELF/DISC1/FILES.BBS", "CD.ZIP On the disc\r\n");
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nLOGFILE C:\\LISTS\\RUN.LOG\r\nSKIPMISSING D:\r\n"
                             "EXITWARNINGS\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A First area\r\n"
                             "AREA D:\\DISC1 CD disc one\r\n");
  const int held = open(tree.Path("LISTS").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  RunOptions options = Options();
  options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Root() + ";D=" + tree.Root() + "/SHELF";
  options.Env["VELLUMEX_LOCK_WAIT"] = "60";
  const int pid = StartProgram({}, options, tree.Path("out.txt"));
  ASSERT_TRUE(WaitUntil([this] {
    return ReadHostFile(tree.Path("out.txt")).find("Waiting for another Vellumex Run") != std::string::npos;
  }));
  std::filesystem::rename(tree.Path("SHELF/DISC1"), tree.Path("SHELF/ON-THE-DESK"));
  close(held);
  EXPECT_EQ(WaitForProgram(pid), 3);
  const std::string output = ReadHostFile(tree.Path("out.txt"));
  EXPECT_NE(output.find(MissingLine("D:\\Disc1") + "\nPROCESSING: D:\\Disc1\\ "), std::string::npos) << output;
  EXPECT_NE(tree.Read("LISTS/Run.Log").find(MissingLine("D:\\Disc1") + "\r\nPROCESSING: D:\\Disc1\\ "),
            std::string::npos);
  EXPECT_NE(tree.Read("LISTS/Allfiles.Lst").find("> This area is off-line"), std::string::npos);
}

// A disc taken out while its own area is read: strace stops the run right
// after it opened the disc's directory, the disc is taken out, and the run
// goes on reading the names from the directory it holds open, while the
// Files.Bbs went with the disc. The area is off-line, not an area without
// files; its line follows its progress line (the area was begun), on the
// console and in the log, and the run warns.
class DiscTakenOutWhileRead : public SkipMissingRun {
 protected:
  void SetUp() override {
    SkipMissingRun::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "mounting a disc needs root";
    strace = FindOnPath("strace");
    if (strace.empty()) GTEST_SKIP() << "strace (Debian package strace) is not installed";
    tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nLOGFILE C:\\LISTS\\RUN.LOG\r\nSKIPMISSING D:\r\n"
                               "EXITWARNINGS\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A First area\r\n"
                               "AREA D:\\DISC1 CD disc one\r\n");
  }

  // The disc's files, written below `dir`.
  void WriteDisc(const std::string& dir) {
    tree.Write(dir + "/DISC1/CD.ZIP", "cd");
    tree.Write(dir + "/DISC1/FILES.BBS", "CD.ZIP On the disc\r\n");
  }

  // Runs the program until it opened the disc's directory, calls
  // `take_out`, lets it go on and checks what it made of the area.
  void RunAndTakeTheDiscOut(const std::function<void()>& take_out) {
    RunOptions options = Options();
    options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Root() + ";D=" + tree.Root() + "/SHELF";
    options.Program = strace;
    // The sanitizer build's leak check cannot run under a tracer.
    options.Env["ASAN_OPTIONS"] = "detect_leaks=0";
    const std::string trace = tree.Path("trace.txt");
    const int pid = StartProgram({"-f", "-o", trace, "-P", tree.Path("SHELF/DISC1"), "-e", "trace=openat", "-e",
                                  "inject=openat:signal=SIGSTOP:when=1", "--", VELLUMEX_BINARY},
                                 options, tree.Path("out.txt"));
    const bool stopped =
        WaitUntil([&trace] { return ReadHostFile(trace).find("stopped by SIGSTOP") != std::string::npos; });
    if (!stopped) {
      kill(-pid, SIGKILL);
      WaitForProgram(pid);
      if (ReadHostFile(tree.Path("out.txt")).find("ptrace") != std::string::npos)
        GTEST_SKIP() << "strace cannot trace here";
    }
    ASSERT_TRUE(stopped) << ReadHostFile(tree.Path("out.txt"));
    take_out();
    EXPECT_EQ(ContinueUntilItEnds(pid), 3);

    const std::string progress = "PROCESSING: D:\\Disc1\\ " + std::string(29, '.') + " Files=00000 Bytes=000000000";
    const std::string output = ReadHostFile(tree.Path("out.txt"));
    EXPECT_NE(output.find(progress + "\n" + MissingLine("D:\\Disc1") + "\n"), std::string::npos) << output;
    EXPECT_NE(tree.Read("LISTS/Run.Log").find(progress + "\r\n" + MissingLine("D:\\Disc1") + "\r\n"),
              std::string::npos);
    const std::string master = tree.Read("LISTS/Allfiles.Lst");
    EXPECT_NE(master.find("CD DISC ONE"), std::string::npos);
    EXPECT_NE(master.find("\r\n\r\n> This area is off-line\r\n"), std::string::npos);
    EXPECT_EQ(master.find("> No files in this area"), std::string::npos);
  }

  // strace stops each thread of the run at its own first open of the
  // directory (the read-ahead's workers open it too): the run is continued
  // until it ends. Its exit status, or -1 when it does not end.
  static int ContinueUntilItEnds(int pid) {
    for (int tick = 0; tick < 6000; ++tick) {
      kill(-pid, SIGCONT);
      int status = 0;
      const pid_t ended = waitpid(pid, &status, WNOHANG);
      if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      struct timespec pause = {0, 10 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    kill(-pid, SIGKILL);
    WaitForProgram(pid);
    return -1;
  }

  std::string strace;
};

// The disc is let go (unmounted lazily, as the run still holds its
// directory): its paths are gone.
TEST_F(DiscTakenOutWhileRead, ADiscLetGoIsListedOffLine) {
  TestMount disc(TestMount::kTmpfs, tree.Path("SHELF"), TestMount::kTmpfs, 0, "size=64k");
  if (!disc.Mounted()) GTEST_SKIP() << "cannot mount a disc here: " << disc.Why();
  WriteDisc("SHELF");
  RunAndTakeTheDiscOut([&disc] { disc.Detach(); });
}

// A disc image mounted by a program (squashfuse) that ends: the mount
// stays, and the host says its transport is gone.
TEST_F(DiscTakenOutWhileRead, ADiscImageWhoseServerEndedIsListedOffLine) {
  const std::string squashfuse = FindOnPath("squashfuse");
  if (squashfuse.empty() || FindOnPath("mksquashfs").empty())
    GTEST_SKIP() << "squashfuse and mksquashfs (Debian packages squashfuse, squashfs-tools) are not installed";
  WriteDisc("IMAGE");
  ASSERT_TRUE(RunArchiver(tree, "", "mksquashfs", {"IMAGE", "DISC.SQSH", "-quiet", "-noappend"}));
  RunOptions options;
  options.Program = squashfuse;
  const int server = StartProgram({"-f", tree.Path("DISC.SQSH"), tree.Path("SHELF")}, options, tree.Path("fuse.txt"));
  const bool mounted = WaitUntil([this] { return std::filesystem::exists(tree.Path("SHELF/DISC1/FILES.BBS")); });
  if (!mounted) {
    kill(-server, SIGKILL);
    WaitForProgram(server);
    GTEST_SKIP() << "squashfuse cannot mount here: " << ReadHostFile(tree.Path("fuse.txt"));
  }
  RunAndTakeTheDiscOut([server] { kill(-server, SIGKILL); });
  kill(-server, SIGKILL);
  WaitForProgram(server);
  umount2(tree.Path("SHELF").c_str(), MNT_DETACH);
}

TEST_F(SkipMissingRun, TheOffLineAreaInTheNewFilesListAndThePage) {
  tree.MakeDir("CDX");
  tree.Write("VELLUMEX.CFG",
             "SKIPMISSING D:\r\n"
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
             "HTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n"
             "FLAGNEW 7\r\n"
             "BOXTYPE 1\r\n"
             "AREA C:\\FILES\\A First area\r\n"
             "AREA D:\\DISC1 CD disc one\r\n"
             "AREA C:\\CDX Beside the CDs\r\n");
  const RunResult result = RunWithShelf();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  EXPECT_EQ(tree.Read("LISTS/Newfiles.Lst"),
            CrLfBlocks({kNewHeader, Heading("FIRST AREA"),
                        {"", "ONE.ZIP      " "      5" " 01-02-90" "  " "First file", "",
                         "> Total of 1 NEW file (5 bytes) in this Area"},
                        Heading("CD DISC ONE"), {"", "> This area is off-line"},
                        Heading("BESIDE THE CDS"), {"", "> No files in this area"},
                        Trailer("    1", "        5")}));
  EXPECT_NE(tree.Read("LISTS/Allfiles.Lst").find(CrLfBlocks({Heading("CD DISC ONE"), {"", "> This area is off-line"},
                                                             Heading("BESIDE THE CDS"),
                                                             {"", "> No files in this area"}})),
            std::string::npos);

  const std::string page = tree.Read("LISTS/Allfiles.Htm");
  EXPECT_EQ(Between(page, "<ol>\n", "</ol>"),
            "<li><a href=\"#c-files-a\">FIRST AREA</a> 1 file, 1 new</li>\n"
            "<li><a href=\"#d-disc1\">CD DISC ONE</a> off-line</li>\n"
            "<li><a href=\"#c-cdx\">BESIDE THE CDS</a> 0 files, 0 new</li>\n");
  EXPECT_EQ(Between(page, "<section class=\"area\" id=\"d-disc1\">\n", "</section>"),
            "<h2>CD DISC ONE</h2>\n<p class=\"none\">This area is off-line</p>\n");
  EXPECT_EQ(Between(page, "<section class=\"area\" id=\"c-cdx\">\n", "</section>"),
            "<h2>BESIDE THE CDS</h2>\n<p class=\"none\">No files in this area</p>\n");
}

// An area that names a plain file passed the directory test: with
// SKIPMISSING too it is an area without files when its turn comes, not a
// missing one, and the run has nothing to warn of.
TEST_F(SkipMissingRun, AnAreaThatNamesAFileIsNoMissingArea) {
  tree.Write("VELLUMEX.CFG", "SKIPMISSING\r\nEXITWARNINGS\r\nOUTFILE C:\\LISTS\\ALLFILES.LST\r\nBOXTYPE 1\r\n"
                             "FLAGNEW 7\r\nAREA C:\\FILES\\A First area\r\nAREA C:\\FILES\\A\\ONE.ZIP A file\r\n");
  const RunResult result = RunWithShelf();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(WithoutDiskSpace(result.Output),
            kBanner + LfLines({kReading, "", kBegin, "", kProgressA,
                               "PROCESSING: C:\\Files\\A\\One.Zip\\ " + std::string(19, '.') +
                                   " Files=00000 Bytes=000000000",
                               "", kOrganizedA, "", kEnd}));
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"),
            CrLfBlocks({MasterHeader(), Heading("FIRST AREA"),
                        {"", "ONE.ZIP      " "      5" " 01-02-90" "* " "First file", "",
                         "> Total of 1 file (5 bytes) in this Area"},
                        Heading("A FILE"), {"", "> No files in this area"}, Trailer("    1", "        5")}));
}

// A drive's root as an area passes untested, but one that SKIPMISSING
// covers needs its drive: not mapped, or mapped to a directory that is not
// there (a disc's mount point made only while the disc is in), it is
// missing as any area is: off-line beside another area, and a schedule of
// nothing else keeps its previous list. Without SKIPMISSING it still passes.
TEST_F(SkipMissingRun, ADiscDrivesRootWithoutItsDirectoryIsMissing) {
  for (const std::string& disc_drive : {std::string(), ";D=" + tree.Root() + "/SHELF/GONE"}) {
    SCOPED_TRACE("VELLUMEX_DRIVES ends in '" + disc_drive + "'");
    RunOptions options = Options();
    options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Root() + disc_drive;
    tree.Write("VELLUMEX.CFG", "SKIPMISSING D:\r\nOUTFILE C:\\LISTS\\ALLFILES.LST\r\nBOXTYPE 1\r\nFLAGNEW 7\r\n"
                               "AREA C:\\FILES\\A First area\r\nAREA D:\\ The whole disc\r\n");
    RunResult result = RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(WithoutDiskSpace(result.Output),
              kBanner + LfLines({kReading, "", MissingLine("D:\\"), kBegin, "", kProgressA,
                                 "PROCESSING: D:\\ " + std::string(35, '.') + " Files=00000 Bytes=000000000", "",
                                 kOrganizedA, "", kEnd}));
    EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"),
              CrLfBlocks({MasterHeader(), Heading("FIRST AREA"),
                          {"", "ONE.ZIP      " "      5" " 01-02-90" "* " "First file", "",
                           "> Total of 1 file (5 bytes) in this Area"},
                          Heading("THE WHOLE DISC"), {"", "> This area is off-line"}, Trailer("    1", "        5")}));

    WritePrevious("LISTS/Allfiles.Lst");
    tree.Write("VELLUMEX.CFG", "SKIPMISSING D:\r\nOUTFILE C:\\LISTS\\ALLFILES.LST\r\nAREA D:\\ The whole disc\r\n");
    result = RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find(MissingLine("D:\\") + "\n" + kEveryAreaMissing + "\n"), std::string::npos)
        << result.Output;
    ExpectPrevious("LISTS/Allfiles.Lst");

    tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nAREA D:\\ The whole disc\r\n");
    result = RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(tree.Read("LISTS/Allfiles.Lst").find("\r\n\r\n> No files in this area\r\n"), std::string::npos);
  }
}

// Plain SKIPMISSING and a schedule whose areas are all missing (the FILES
// tree of that disk not mounted): the schedule is skipped with its line,
// its outputs stay as the earlier night left them, and the other schedules
// run. The line reaches the log once the log is open.
TEST_F(SkipMissingRun, AScheduleOfMissingAreasKeepsItsPreviousOutputs) {
  for (const char* path : {"LISTS/Early.Lst", "LISTS/Gone.Lst", "LISTS/Gonenew.Lst", "LISTS/Gone.Htm",
                           "LISTS/Gone.Zip", "LISTS/Gonenew.Zip"})
    WritePrevious(path);
  const std::string gone_schedule =
      "NEWFILE C:\\LISTS\\GONENEW.LST\r\n"
      "HTMLFILE C:\\LISTS\\GONE.HTM\r\n"
      "ARCHIVE ZIP\r\n"
      "AREA C:\\BBS\\FILES\\ONE First\r\n"
      "AREA \r\n"  // passed over, and no missing area
      "AREA D:\\DISC1\\\r\n";
  tree.Write("VELLUMEX.CFG",
             "SKIPMISSING\r\n"
             "LOGFILE C:\\LISTS\\RUN.LOG\r\n"
             "BOXTYPE 1\r\n"
             "FLAGNEW 7\r\n"
             "SCHED EARLY\r\n"
             "OUTFILE C:\\LISTS\\EARLY.LST\r\n" +
                 gone_schedule +
                 "SCHED LISTED\r\n"
                 "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
                 "AREA C:\\FILES\\A First area\r\n"
                 "SCHED GONE\r\n"
                 "OUTFILE C:\\LISTS\\GONE.LST\r\n" +
                 gone_schedule);
  // Early has the same other outputs as Gone: its archives are Early.Zip
  // and Gonenew.Zip, which stays too.
  const RunResult result = RunWithShelf();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  const std::vector<std::string> missing = {MissingLine("C:\\Bbs\\Files\\One"), MissingLine("D:\\Disc1")};
  std::vector<std::string> console = {kReading, ""};
  console.insert(console.end(), missing.begin(), missing.end());
  console.insert(console.end(), {kEveryAreaMissing, "", kBegin, "", kProgressA, "", kOrganizedA, ""});
  console.insert(console.end(), missing.begin(), missing.end());
  console.insert(console.end(), {kEveryAreaMissing, "", kEnd});
  EXPECT_EQ(WithoutDiskSpace(result.Output), kBanner + LfLines(console));

  EXPECT_EQ(WithoutDiskSpace(tree.Read("LISTS/Run.Log")),
            CrLfLines({"", kSeparator, kBegin, "", kProgressA, "", kOrganizedA, kEveryAreaMissing, "", kEnd,
                       kSeparator}));
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), ListOfAreaA());
  for (const char* path : {"LISTS/Early.Lst", "LISTS/Gone.Lst", "LISTS/Gonenew.Lst", "LISTS/Gone.Htm",
                           "LISTS/Gone.Zip", "LISTS/Gonenew.Zip"})
    ExpectPrevious(path);
  EXPECT_EQ(ListsDirectory(), (std::set<std::string>{"Early.Lst", "Gone.Lst", "Gonenew.Lst", "Gone.Htm", "Gone.Zip",
                                                     "Gonenew.Zip", "Allfiles.Lst", "Run.Log"}));
}

// The same through the Opus area files: the guard stands after they are
// read.
TEST_F(SkipMissingRun, TheGuardAfterTheOpusAreaFiles) {
  WritePrevious("LISTS/Opus.Lst");
  tree.Write("OPUS/SYSTEM.BBS", std::string(200, '\0'));
  tree.Write("OPUS/SYSTEM1.BBS", OpusAreaFile("D:\\DISC1\\"));
  tree.Write("OPUS/SYSTEM2.BBS", OpusAreaFile("C:\\CDROM\\DISC2\\"));
  tree.Write("VELLUMEX.CFG",
             "SKIPMISSING\r\n"
             "BOXTYPE 1\r\n"
             "FLAGNEW 7\r\n"
             "SCHED OPUS\r\n"
             "OUTFILE C:\\LISTS\\OPUS.LST\r\n"
             "AREA C:\\FILES\\A replaced by the Opus areas\r\n"
             "SYSTEMBBS C:\\OPUS\r\n"
             "SCHED DISK\r\n"
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "AREA C:\\FILES\\A First area\r\n");
  const RunResult result = RunWithShelf();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(WithoutDiskSpace(result.Output),
            kBanner + LfLines({kReading, "", MissingLine("D:\\Disc1"), MissingLine("C:\\Cdrom\\Disc2"),
                                 kEveryAreaMissing, "", kBegin, "", kProgressA, "", kOrganizedA, "", kEnd}));
  ExpectPrevious("LISTS/Opus.Lst");
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), ListOfAreaA());
}

// Every schedule of the run skipped: the run ends as a complete one, with
// the END line on the console; no log was opened, so none is written.
TEST_F(SkipMissingRun, ARunOfSkippedSchedulesEndsAsACompleteRun) {
  WritePrevious("LISTS/Allfiles.Lst");
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "LOGFILE C:\\LISTS\\RUN.LOG\r\n"
             "AREA D:\\DISC1\r\n"
             "SKIPMISSING D:\r\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"-V"}}) {
    SCOPED_TRACE(args.size());
    const RunResult result = RunWithShelf(args);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(result.Output, kBanner + LfLines({kReading, "", MissingLine("D:\\Disc1"), kEveryAreaMissing, "",
                                                  kEnd}));
    ExpectPrevious("LISTS/Allfiles.Lst");
    EXPECT_EQ(ListsDirectory(), (std::set<std::string>{"Allfiles.Lst"}));
  }
}

// A schedule without any area is still the fatal error, SKIPMISSING or not.
TEST_F(SkipMissingRun, NoAreaAtAllIsStillAnError) {
  tree.Write("OPUS/SYSTEM.BBS", std::string(200, '\0'));
  tree.Write("VELLUMEX.CFG", "SKIPMISSING\r\nOUTFILE C:\\LISTS\\ALLFILES.LST\r\nSYSTEMBBS C:\\OPUS\r\n");
  const RunResult result = RunWithShelf();
  EXPECT_EQ(result.ExitCode, 1);
  const std::string last = "\nNo File Area Directories were specified.\n";
  ASSERT_GE(result.Output.size(), last.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - last.size()), last);
}

}  // namespace
