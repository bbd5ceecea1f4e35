// Runs on trees that many hands have touched: inputs that are no files
// (directories, fifos, devices, dangling or looping links), area
// directories that loop or are gone by the time they are listed, Files.Bbs
// files that are huge or hold NUL bytes and bytes 128 to 255, lists and logs
// on a full device or in a directory that does not exist. Every run must
// end (a fifo never blocks it), with its message and exit code, and leave
// every file of the sysop as it was, the lists and the log it is meant to
// write aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "areas/files_bbs.h"
#include "lists/box_style.h"
#include "platform/host.h"
#include "run/run_driver.h"
#include "run/run_state.h"
#include "support/end_to_end.h"

namespace {

namespace fs = std::filesystem;

// What is kept of one entry of the tree to tell whether a run changed it.
struct EntryState {
  // The type comes from symlink_status, so a link is recorded as a link whatever it leads to, and
  // a dangling or looping one still has a type.
  fs::file_type Type = fs::file_type::none;
  // Size and hash stay 0 for everything but regular files. Two states of a fifo or a link
  // therefore differ only by type, time or link target.
  std::uintmax_t Size = 0;
  std::int64_t ModifiedNs = 0;
  std::size_t ContentHash = 0;
  std::string LinkTarget;

  // The time counts as well as the content, so a file rewritten with the very same bytes still
  // shows as changed, unless its old time is put back.
  bool operator==(const EntryState& other) const {
    return Type == other.Type && Size == other.Size && ModifiedNs == other.ModifiedNs &&
           ContentHash == other.ContentHash && LinkTarget == other.LinkTarget;
  }
};

using Snapshot = std::map<std::string, EntryState>;

// Every entry under the root, links not followed, fifos never opened.
// Directories are kept by type only: their times change with their entries,
// which are compared one by one.
void SnapshotDirectory(const fs::path& root, const fs::path& directory, Snapshot* snapshot) {
  // An error while listing throws out of here and fails the test. A directory that cannot be read
  // is never taken for an empty one.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const fs::path& path = entry.path();
    EntryState state;
    state.Type = fs::symlink_status(path).type();
    // The call is lstat and not stat because a dangling or looping link has no target to ask
    // about, and for a link to a device the time wanted is the link's own.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && state.Type != fs::file_type::directory) {
      state.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    // Only regular files are opened. Reading through a link to /dev/zero would not end, and
    // opening a fifo without a writer would block the test itself.
    if (state.Type == fs::file_type::regular) {
      state.Size = fs::file_size(path);
      state.ContentHash = std::hash<std::string>()(ReadHostFile(path.string()));
    } else if (state.Type == fs::file_type::symlink) {
      state.LinkTarget = fs::read_symlink(path).string();
    }
    (*snapshot)[path.lexically_relative(root).string()] = state;
    // The type was taken without following links, so a link to a directory is not entered. That
    // ends the recursion even where SELF and UP lead back into the tree.
    if (state.Type == fs::file_type::directory) SnapshotDirectory(root, path, snapshot);
  }
}

// The root is passed twice: the first stays as it is and makes the keys relative, as in
// "FILES/A/ONE.ZIP", while the second moves down with the recursion.
Snapshot TakeSnapshot(const std::string& root) {
  Snapshot snapshot;
  SnapshotDirectory(root, root, &snapshot);
  return snapshot;
}

// The kinds of entry that stand where a file is expected.
enum class Hostile { Directory, Fifo, DevNull, DevZero, Dangling, LinkLoop };

const char* KindName(Hostile kind) {
  switch (kind) {
    case Hostile::Directory: return "Directory";
    case Hostile::Fifo: return "Fifo";
    case Hostile::DevNull: return "DevNull";
    case Hostile::DevZero: return "DevZero";
    case Hostile::Dangling: return "Dangling";
    case Hostile::LinkLoop: return "LinkLoop";
  }
  // Reached only by a value outside the enum. The names become parts of test names, where
  // GoogleTest takes letters, digits and underscores and wants each one to be unique.
  return "?";
}

// Puts an entry of that kind at `relative`, replacing what stood there.
void MakeHostile(const TempTree& tree, const std::string& relative, Hostile kind) {
  const std::string path = tree.Path(relative);
  // The parent may not exist yet: the OPUS directory, for one, is not part of the base tree.
  fs::create_directories(fs::path(path).parent_path());
  // On a symlink remove_all deletes the link and not its target, and on a missing path it does
  // nothing, so the call needs no check before it.
  fs::remove_all(path);
  switch (kind) {
    case Hostile::Directory:
      fs::create_directory(path);
      break;
    case Hostile::Fifo:
      // A failed ASSERT leaves only this helper. It marks the test as failed, but the calling test
      // goes on with its next statement.
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      break;
    case Hostile::DevNull:
      fs::create_symlink("/dev/null", path);
      break;
    case Hostile::DevZero:
      fs::create_symlink("/dev/zero", path);  // would read forever
      break;
    case Hostile::Dangling:
      // A relative target is resolved from the directory of the link. Should a run write through
      // the link, NOWHERE.TXT would appear beside it and the snapshot would report it as created.
      fs::create_symlink("NOWHERE.TXT", path);
      break;
    case Hostile::LinkLoop:
      // The link names itself within its own directory, so following it fails with too many levels
      // of links.
      fs::create_symlink(fs::path(path).filename(), path);
      break;
  }
}

// Today: Saturday, December 2, 1989, 23:05:09 UTC.
std::int64_t Now() { return UtcSeconds(1989, 12, 2, 23, 5, 9); }

// The entry lines of the two files of the base tree.
const std::string kOneLine = "ONE.ZIP            5 11-01-89  First file";
const std::string kTwoLine = "TWO.ZIP            3 11-02-89  Second file";
const std::string kNoFiles = "> No files in this area";

// The whole line must match, column padding included. A name and a description that stand at the
// wrong width do not count as found.
bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& each : SplitCrLfLines(text))
    if (each == line) return true;
  return false;
}

// A test first shapes the tree with tree.Write, MakeHostile and Config, then calls Run, then
// checks the output, the list and the snapshot. Whatever is put into the tree after Run is
// reported as a change made by the program.
class HostileTreeRun : public EndToEndRun {
 protected:
  HostileTreeRun() : EndToEndRun(Now()) {}

  void SetUp() override {
    // The directory has to be there beforehand, since the program creates none for its outputs, as
    // the NOSUCH tests below check.
    tree.MakeDir("LISTS");
    tree.Write("FILES/A/ONE.ZIP", "12345");
    // The time is set after the write, because writing would set it back to the present. It is the
    // 11-01-89 seen in kOneLine, and the five bytes written are its size.
    tree.SetTime("FILES/A/ONE.ZIP", UtcSeconds(1989, 11, 1, 12));
    tree.Write("FILES/A/FILES.BBS", "ONE.ZIP First file\r\n");
    tree.Write("FILES/B/TWO.ZIP", "123");
    tree.SetTime("FILES/B/TWO.ZIP", UtcSeconds(1989, 11, 2, 12));
    tree.Write("FILES/B/FILES.BBS", "TWO.ZIP Second file\r\n");
  }

  void Config(const std::string& text) const { tree.Write("Vellumex.Cfg", text); }

  // Runs the program in the tree's root. The run is guarded by timeout(1),
  // so that a run that blocks fails the test instead of stopping the suite:
  // exit code 124 means it had to be stopped.
  RunResult Run(const std::vector<std::string>& args = {}, const std::string& drives = "") {
    RunOptions options = Options();
    // With no drives given, the environment from Options() is used unchanged. Only the tests that
    // need a second drive pass their own map.
    if (!drives.empty()) options.Env["VELLUMEX_DRIVES"] = drives;
    options.Program = "/usr/bin/timeout";
    // timeout sends TERM after 120 seconds and KILL ten seconds later if the program is still
    // there. Its options and the duration must precede the command, and the arguments after the
    // binary go to the program.
    std::vector<std::string> guarded = {"--kill-after=10", "120", VELLUMEX_BINARY};
    guarded.insert(guarded.end(), args.begin(), args.end());
    // Taken as late as possible, so that the preparations of the test are part of the "before"
    // state. A second Run in one test would replace it, and the check would then cover the second
    // run only.
    before = TakeSnapshot(tree.Root());
    RunResult result = RunProgram(guarded, options);
    // An EXPECT and not an ASSERT, because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_NE(result.ExitCode, 124) << "the run had to be stopped";
    return result;
  }

  // Every entry of the tree is as it was before the run, except those named
  // (host paths relative to the root), which the run may create or change.
  void ExpectSysopFilesUnchanged(const std::set<std::string>& outputs = {}) const {
    const Snapshot after = TakeSnapshot(tree.Root());
    for (const auto& [path, state] : before) {
      // The names are compared exactly, in upper and lower case, as the entry is spelled on the
      // host. An output named here may be missing without a failure, so tests that need the list
      // read it themselves.
      if (outputs.count(path) != 0) continue;
      const auto found = after.find(path);
      if (found == after.end()) {
        // ADD_FAILURE does not leave the function, so one run reports every entry that differs.
        ADD_FAILURE() << "the run removed " << path;
      } else if (!(found->second == state)) {
        ADD_FAILURE() << "the run changed " << path;
      }
    }
    for (const auto& [path, state] : after)
      if (before.count(path) == 0 && outputs.count(path) == 0) ADD_FAILURE() << "the run created " << path;
  }

  // The configurations say ALLFILES.LST, but the program creates the file as Allfiles.Lst, the
  // spelling its messages use too. On a host that tells case apart, the capital spelling would not
  // be found here.
  std::string Master() const { return tree.Read("LISTS/Allfiles.Lst"); }

  // Filled by Run. Without a run before it, the check would find this map empty and report every
  // entry of the tree as created.
  Snapshot before;
};

const std::set<std::string> kMasterOnly = {"LISTS/Allfiles.Lst"};

// ------------------------------------------------------------ inputs that are no files

class HostileInput : public HostileTreeRun, public ::testing::WithParamInterface<Hostile> {};

// The entry takes the place of the Files.Bbs that SetUp wrote, while ONE.ZIP stays in the
// directory. SHOWORPHAN is on so that a listing of the directory would show ONE.ZIP as an orphan.
TEST_P(HostileInput, FilesBbsIsAnAreaWithoutFiles) {
  MakeHostile(tree, "FILES/A/FILES.BBS", GetParam());
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nSHOWORPHAN\r\nAREA C:\\FILES\\A Area A\r\nAREA C:\\FILES\\B Area B\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string master = Master();
  EXPECT_TRUE(HasLine(master, kNoFiles)) << master;
  EXPECT_FALSE(HasLine(master, "ONE.ZIP            5 11-01-89  Orphan")) << "no orphans without Files.Bbs";
  EXPECT_TRUE(HasLine(master, kTwoLine)) << "the next area is listed";
  ExpectSysopFilesUnchanged(kMasterOnly);
}

// The AREA line gives no title, so with Dir.Bbs unusable the heading falls back to the path, here
// with a closing backslash.
TEST_P(HostileInput, DirBbsLeavesThePathAsTitle) {
  MakeHostile(tree, "FILES/A/DIR.BBS", GetParam());
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nBOXTYPE 1\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string master = Master();
  EXPECT_TRUE(HasLine(master, "\xB3  C:\\FILES\\A\\  \xB3")) << master;
  EXPECT_TRUE(HasLine(master, kOneLine));
  ExpectSysopFilesUnchanged(kMasterOnly);
}

TEST_P(HostileInput, HeaderAndExtraFilesAreLeftOut) {
  MakeHostile(tree, "VELLUMEX.HDR", GetParam());
  MakeHostile(tree, "VELLUMEX.EXI", GetParam());
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nBOXTYPE 1\r\nAREA C:\\FILES\\A Area A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The title box comes first, and the area's heading right after it.
  const std::vector<std::string> lines = SplitCrLfLines(Master());
  // The checks below index up to lines[5], so a shorter list must stop the test here.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], kSingleTop);
  EXPECT_EQ(lines[2], kSingleBottom);
  EXPECT_EQ(lines[3], "");
  // The bar is as wide as the heading between its two sides: two spaces, the six characters of
  // "AREA A" and two spaces make 10.
  EXPECT_EQ(lines[4], "\xDA" + std::string(10, '\xC4') + "\xBF");
  EXPECT_EQ(lines[5], "\xB3  AREA A  \xB3");
  ExpectSysopFilesUnchanged(kMasterOnly);
}

// No Config call here, since the hostile entry stands in the place of the configuration file. No
// outputs are named either: a run that fails this early may leave nothing behind.
TEST_P(HostileInput, ConfigurationFileCannotBeOpened) {
  MakeHostile(tree, "Vellumex.Cfg", GetParam());
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Unable to Open Configuration File 'C:\\Vellumex.Cfg'.\n"), std::string::npos)
      << result.Output;
  ExpectSysopFilesUnchanged();
}

TEST_P(HostileInput, OpusSystemBbsCannotBeOpened) {
  MakeHostile(tree, "OPUS/SYSTEM.BBS", GetParam());
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nSYSTEMBBS C:\\OPUS\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Unable to Find or Read from Opus System.Bbs files.\n"), std::string::npos)
      << result.Output;
  ExpectSysopFilesUnchanged();
}

// An Opus area file holding `path` in its path field.
std::string OpusFile(const std::string& path) {
  // The path overwrites NUL bytes in place, so the file stays 256 bytes long as long as the path
  // has at most 92 characters (256 - 164). "C:\FILES\A\" has 11 and fills bytes 164 to 174, and
  // the NUL after it ends it.
  std::string bytes(256, '\0');
  bytes.replace(164, path.size(), path);
  return bytes;
}

// An empty System.Bbs is enough to pass the check of the test above. The numbered files are then
// read in order until one is no file: area A from the first is listed, area B from the third is
// not reached, and the exit code is still 0.
TEST_P(HostileInput, OpusAreaFileEndsTheScan) {
  tree.Write("OPUS/SYSTEM.BBS", "");
  tree.Write("OPUS/SYSTEM1.BBS", OpusFile("C:\\FILES\\A\\"));
  MakeHostile(tree, "OPUS/SYSTEM2.BBS", GetParam());
  tree.Write("OPUS/SYSTEM3.BBS", OpusFile("C:\\FILES\\B\\"));
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nSYSTEMBBS C:\\OPUS\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string master = Master();
  EXPECT_TRUE(HasLine(master, kOneLine)) << master;
  EXPECT_FALSE(HasLine(master, kTwoLine)) << "System3.Bbs is read after a System2.Bbs that is no file";
  ExpectSysopFilesUnchanged(kMasterOnly);
}

// The refusal holds for /dev/null too, which would accept every write. No output is named in the
// check, so replacing the hostile entry by a real list counts as a failure.
TEST_P(HostileInput, MasterListCannotBeWritten) {
  MakeHostile(tree, "LISTS/ALLFILES.LST", GetParam());
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Unable to Write to selected Master File List 'C:\\Lists\\Allfiles.Lst'.\n"),
            std::string::npos)
      << result.Output;
  ExpectSysopFilesUnchanged();
}

// Unlike the master list, a log that cannot be opened does not end the run: the message says so,
// the exit code is 0 and the list is written.
TEST_P(HostileInput, LogCannotBeOpenedAndTheRunGoesOn) {
  MakeHostile(tree, "LISTS/VELLUMEX.LOG", GetParam());
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nLOGFILE C:\\LISTS\\VELLUMEX.LOG\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("Could not Open LogFile 'C:\\Lists\\Vellumex.Log', continuing\n"),
            std::string::npos)
      << result.Output;
  EXPECT_TRUE(HasLine(Master(), kOneLine));
  ExpectSysopFilesUnchanged(kMasterOnly);
}

// Every TEST_P above runs once for each kind. A new kind needs its value in the enum, a name in
// KindName, a case in MakeHostile and an entry here.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileInput,
                         ::testing::Values(Hostile::Directory, Hostile::Fifo, Hostile::DevNull, Hostile::DevZero,
                                           Hostile::Dangling, Hostile::LinkLoop),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return KindName(info.param); });

// --------------------------------------------------------------- area directories

TEST_F(HostileTreeRun, AreaDirectoriesLinkedInALoopAreInvalid) {
  // LOOP2 does not exist yet at this point. A symlink may be made before its target, which is what
  // lets the two point at each other.
  fs::create_symlink("LOOP2", tree.Path("FILES/LOOP1"));
  fs::create_symlink("LOOP1", tree.Path("FILES/LOOP2"));
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nAREA C:\\FILES\\A\r\nAREA C:\\FILES\\LOOP1\r\nAREA C:\\FILES\\LOOP2\\X\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Invalid Directory 'C:\\Files\\Loop1' in AREA Statement.\n"), std::string::npos)
      << result.Output;
  // Both messages are expected from one run, so checking goes on after the first invalid area. The
  // valid area A does not save the run.
  EXPECT_NE(result.Output.find("Invalid Directory 'C:\\Files\\Loop2\\X' in AREA Statement.\n"),
            std::string::npos)
      << result.Output;
  ExpectSysopFilesUnchanged();
}

TEST_F(HostileTreeRun, AreaReachedThroughLinksThatLoopBackIsListedOnce) {
  // SELF leads back to A itself and UP to its parent: a path may run
  // through them any number of times, and a listing never descends.
  fs::create_symlink(".", tree.Path("FILES/A/SELF"));
  fs::create_symlink("..", tree.Path("FILES/A/UP"));
  fs::create_symlink("LOOP.ZIP", tree.Path("FILES/A/LOOP.ZIP"));
  tree.Write("FILES/A/FILES.BBS", "ONE.ZIP First file\r\nSELF The link to itself\r\nLOOP.ZIP A link loop\r\n");
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nSHOWORPHAN\r\nAREA C:\\FILES\\A\\SELF\\SELF\\UP\\A Area A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The long path resolves to FILES/A, and only ONE.ZIP counts, with its 5 bytes. Path, space and
  // dots fill 39 columns: 26 + 1 + 12 here, 14 + 1 + 24 in the test of the vanished area.
  EXPECT_NE(result.Output.find("PROCESSING: C:\\Files\\A\\Self\\Self\\Up\\A\\ ............ Files=00001 "
                               "Bytes=000000005\n"),
            std::string::npos)
      << result.Output;
  const std::string master = Master();
  EXPECT_TRUE(HasLine(master, kOneLine)) << master;
  // Files.Bbs names SELF and LOOP.ZIP, but neither leads to a file, so both are listed the way
  // missing files are.
  EXPECT_TRUE(HasLine(master, "SELF          STORED OFF-LINE  The link to itself")) << master;
  EXPECT_TRUE(HasLine(master, "LOOP.ZIP      STORED OFF-LINE  A link loop")) << master;
  ExpectSysopFilesUnchanged(kMasterOnly);
}

TEST_F(HostileTreeRun, AreaThatIsAPlainFileHasNoFiles) {
  // A plain file passes the directory test; at listing time there is no
  // directory to read and no Files.Bbs.
  tree.Write("FILES/PLAIN.TXT", "not a directory");
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nSHOWORPHAN\r\nAREA C:\\FILES\\PLAIN.TXT\r\nAREA C:\\FILES\\B\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string master = Master();
  EXPECT_TRUE(HasLine(master, kNoFiles)) << master;
  EXPECT_TRUE(HasLine(master, kTwoLine)) << master;
  ExpectSysopFilesUnchanged(kMasterOnly);
}

// An area directory that passed the configuration check and is gone when
// its turn comes: the driver's area step on it, in this process.
TEST(VanishedArea, IsListedAsAnAreaWithoutFiles) {
  TempTree tree;
  tree.Write("FILES/GONE/ONE.ZIP", "12345");
  tree.Write("FILES/GONE/FILES.BBS", "ONE.ZIP First file\r\n");
  tree.Write("FILES/GONE/DIR.BBS", "The title\r\n");
  tree.MakeDir("LISTS");
  std::string bad;
  // The drive map, the console capture and the clock belong to the whole process, not to this
  // test. They are undone after ProcessArea so that later tests do not inherit them.
  ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root(), true, tree.Root(), &bad)) << bad;
  std::string console;
  host::SetConsoleCapture(&console);
  host::SetConsoleTerminal(false);
  host::SetFixedClock(Now());

  auto run = std::make_unique<RunState>();
  run->Settings.ShowOrphan = true;
  run->Settings.BoxType = "1";
  run->Settings.NoTotal = true;
  ChooseBoxStyle(run->Settings.BoxType, run->Box);
  // The area is entered by hand, as if its directory had passed the check. AreaIndex counts from
  // 1, so 1 selects Entries[0].
  run->Areas.Entries[0].Path = "C:\\FILES\\GONE";
  run->Areas.AreaCount = 1;
  run->Areas.AreaIndex = 1;
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &run->Lists.Master));

  // This is the moment being tested: the area is set up and the list open, and only now does the
  // directory go, with its Dir.Bbs. "The title" must therefore not appear, and the heading is the
  // path.
  fs::remove_all(tree.Path("FILES/GONE"));
  ProcessArea(*run);
  host::CloseTextWrite(&run->Lists.Master);
  // The capture points at a local string, so it has to be lifted before that string goes out of
  // scope.
  host::SetConsoleCapture(nullptr);
  host::SetConsoleTerminal(std::nullopt);
  host::SetFixedClock(std::nullopt);
  host::UnmapAllDrives();

  EXPECT_EQ(run->Counts.AreaNewFiles, -1);
  EXPECT_EQ(run->Files.DirCount, 0);
  // The path with its closing backslash has 14 characters, and two spaces on either side make 18.
  const std::string bar(18, '\xC4');
  EXPECT_EQ(tree.Read("LISTS/ALLFILES.LST"), CrLfLines({"", "\xDA" + bar + "\xBF", "\xB3  C:\\FILES\\GONE\\  \xB3",
                                                        "\xC0" + bar + "\xD9", "", kNoFiles}));
  EXPECT_EQ(console, "PROCESSING: C:\\Files\\Gone\\ ........................ Files=00000 Bytes=000000000\n");
}

// ------------------------------------------------------------- Files.Bbs contents

TEST_F(HostileTreeRun, FilesBbsOf200000LinesIsListedWhole) {
  tree.Write("FILES/A/TWO.ZIP", "123");
  tree.SetTime("FILES/A/TWO.ZIP", UtcSeconds(1989, 11, 2, 12));
  std::string files_bbs = "ONE.ZIP First file\r\n";
  // With the entry before and the one after, the 199998 comments make 200000 lines. The leading
  // space makes each of them a comment, and its number shows a line that is lost or out of place.
  for (int i = 1; i <= 199998; ++i) files_bbs += " comment " + std::to_string(i) + "\r\n";
  files_bbs += "TWO.ZIP Second file\r\n";
  tree.Write("FILES/A/FILES.BBS", files_bbs);
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nAREA C:\\FILES\\A Area A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("Files=00002 Bytes=000000008\n"), std::string::npos) << result.Output;

  const std::vector<std::string> lines = SplitCrLfLines(Master());
  std::size_t at = 0;
  while (at < lines.size() && lines[at] != kOneLine) ++at;
  // Line i of Files.Bbs, counted from 0, must stand at `at` + i, the last at `at` + 199999. If
  // kOneLine was not found, `at` is the number of lines and the test stops here, before any index
  // runs past the end.
  ASSERT_LT(at + 199999, lines.size());
  for (int i = 1; i <= 199998; ++i) {
    if (lines[at + static_cast<std::size_t>(i)] != " comment " + std::to_string(i)) {
      ADD_FAILURE() << "line " << i << " of Files.Bbs is " << lines[at + static_cast<std::size_t>(i)];
      // One missing line would shift all those after it, so only the first mismatch is reported.
      break;
    }
  }
  EXPECT_EQ(lines[at + 199999], kTwoLine);
  ExpectSysopFilesUnchanged(kMasterOnly);
}

TEST_F(HostileTreeRun, LinesOf10MegabytesKeepTheirFirstCharacters) {
  tree.Write("FILES/A/TWO.ZIP", "123");
  tree.SetTime("FILES/A/TWO.ZIP", UtcSeconds(1989, 11, 2, 12));
  const std::size_t kTen = 10 * 1024 * 1024;
  tree.Write("FILES/A/FILES.BBS", "ONE.ZIP " + std::string(kTen, 'x') + "\r\n " + std::string(kTen, 'y') +
                                      "\r\nTWO.ZIP Second file\r\n");
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nAREA C:\\FILES\\A Area A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string master = Master();
  // The columns before the description take 31 characters, and with 48 of the description the line
  // is 79 long. That is also the limit of a comment line: its space and 78 more.
  EXPECT_TRUE(HasLine(master, "ONE.ZIP            5 11-01-89  " + std::string(48, 'x'))) << "the description is cut";
  EXPECT_TRUE(HasLine(master, " " + std::string(78, 'y'))) << "a comment line keeps its first 79 characters";
  EXPECT_TRUE(HasLine(master, kTwoLine)) << "the line after the long ones";
  EXPECT_LT(master.size(), 4096u) << "nothing of the long lines beyond their first characters";
  ExpectSysopFilesUnchanged(kMasterOnly);
}

TEST_F(HostileTreeRun, NulBytesAreBytesOfTheLine) {
  tree.Write("FILES/A/TWO.ZIP", "123");
  tree.SetTime("FILES/A/TWO.ZIP", UtcSeconds(1989, 11, 2, 12));
  // Built by count, because a "\0" literal turned into a std::string would be empty. Joining
  // std::string objects keeps the NUL bytes.
  const std::string nul(1, '\0');
  tree.Write("FILES/A/FILES.BBS", "ONE.ZIP Has" + nul + "NUL" + nul + "bytes\r\n" + nul + nul + nul + "\r\n" +
                                      " A comment" + nul + "with a NUL\r\nTWO" + nul + ".ZIP Second file\r\n");
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nAREA C:\\FILES\\A Area A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string master = Master();
  // A NUL byte ends no line and no name: TWO<NUL>.ZIP names no file.
  EXPECT_TRUE(HasLine(master, "ONE.ZIP            5 11-01-89  Has" + nul + "NUL" + nul + "bytes")) << master;
  // Three NUL bytes are taken as a name without a description. The name column is 13 wide, so 3 +
  // 10 spaces here and 8 + 5 for the TWO entry below.
  EXPECT_TRUE(HasLine(master, nul + nul + nul + std::string(10, ' ') +
                                  " STORED OFF-LINE  No description given at upload"));
  EXPECT_TRUE(HasLine(master, " A comment" + nul + "with a NUL"));
  EXPECT_TRUE(HasLine(master, "TWO" + nul + ".ZIP" + std::string(5, ' ') + " STORED OFF-LINE  Second file"));
  ExpectSysopFilesUnchanged(kMasterOnly);
}

TEST_F(HostileTreeRun, Bytes128To255AreKeptAsTheyAre) {
  std::string high;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int c = 128; c <= 255; ++c) high += static_cast<char>(c);
  tree.Write("FILES/A/\x80\xE9.ZIP", "1234");
  tree.SetTime("FILES/A/\x80\xE9.ZIP", UtcSeconds(1989, 11, 3, 12));
  // The literal is split since C, a and f are hex digits: unsplit, the escape would swallow them.
  tree.Write("FILES/A/DIR.BBS", "\x80" "Caf\xE9 files\r\n");
  tree.Write("FILES/A/FILES.BBS", "\x80\xE9.zip " + high + "\r\n " + high + "\r\n");
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nSHOWORPHAN\r\nBOXTYPE 1\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string master = Master();
  // Only a to z change case; the name found is the host's.
  EXPECT_TRUE(HasLine(master, "\xB3  \x80" "CAF\xE9 FILES  \xB3")) << master;
  EXPECT_TRUE(HasLine(master, "\x80\xE9.ZIP             4 11-03-89  " + high.substr(0, 48))) << master;
  EXPECT_TRUE(HasLine(master, " " + high.substr(0, 78))) << master;
  // The new Files.Bbs no longer names ONE.ZIP, so SHOWORPHAN brings it up as an orphan.
  EXPECT_TRUE(HasLine(master, "ONE.ZIP            5 11-01-89  Orphan")) << master;
  ExpectSysopFilesUnchanged(kMasterOnly);
}

// ------------------------------------------------------------- outputs

class FullDevice : public HostileTreeRun {
 protected:
  void SetUp() override {
    HostileTreeRun::SetUp();
    struct stat st;
    // The device opens normally but fails every write with "No space left on device", so these
    // tests reach the write errors and not the open errors. A skip in SetUp keeps the test body
    // from running.
    if (stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full on this host";
  }

  RunResult RunWithDevices() { return Run({}, "C=" + tree.Root() + ";D=/dev"); }

  static void ExpectDeviceStillThere() {
    struct stat st;
    // Checking for a character device also catches a run that deleted the entry and put a regular
    // file in its place.
    EXPECT_TRUE(stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) << "/dev/full was touched";
  }
};

TEST_F(FullDevice, MasterListThereEndsTheRunWithTheWriteError) {
  Config("OUTFILE D:\\FULL\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = RunWithDevices();
  EXPECT_EQ(result.ExitCode, 1);
  const std::string message = "Unable to Write to selected Master File List 'D:\\Full'.\n"
                              "  host file '/dev/full': No space left on device\n";
  // Without this check the subtraction below would wrap around for a short output, and substr
  // would throw.
  ASSERT_GE(result.Output.size(), message.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - message.size()), message) << result.Output;
  ExpectDeviceStillThere();
  ExpectSysopFilesUnchanged();
}

TEST_F(FullDevice, LogThereStaysSilent) {
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nLOGFILE D:\\FULL\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = RunWithDevices();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The log opens here, so the "Could not Open LogFile" message must not appear. The failed writes
  // bring no message of their own, and the END line shows that the run reached its end.
  EXPECT_EQ(result.Output.find("LogFile"), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("* END Vellumex 1.50 - "), std::string::npos) << result.Output;
  EXPECT_TRUE(HasLine(Master(), kOneLine));
  ExpectDeviceStillThere();
  ExpectSysopFilesUnchanged(kMasterOnly);
}

TEST_F(HostileTreeRun, MasterListInADirectoryThatDoesNotExist) {
  Config("OUTFILE C:\\NOSUCH\\ALLFILES.LST\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Unable to Write to selected Master File List 'C:\\Nosuch\\Allfiles.Lst'.\n"),
            std::string::npos)
      << result.Output;
  // The failing run must not have made the missing directory on its way.
  EXPECT_FALSE(tree.Exists("NOSUCH"));
  ExpectSysopFilesUnchanged();
}

TEST_F(HostileTreeRun, NewFilesListInADirectoryThatDoesNotExist) {
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nNEWFILE C:\\NOSUCH\\NEWFILES.LST\r\nFLAGNEW\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Unable to Write to selected New File List 'C:\\Nosuch\\Newfiles.Lst'.\n"),
            std::string::npos)
      << result.Output;
  EXPECT_FALSE(tree.Exists("NOSUCH"));
  // The master list was test-created before the new-files list failed.
  ExpectSysopFilesUnchanged(kMasterOnly);
}

// The same missing directory that ends the run for either list only costs the log.
TEST_F(HostileTreeRun, LogInADirectoryThatDoesNotExist) {
  Config("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nLOGFILE C:\\NOSUCH\\VELLUMEX.LOG\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("Could not Open LogFile 'C:\\Nosuch\\Vellumex.Log', continuing\n"),
            std::string::npos)
      << result.Output;
  EXPECT_TRUE(HasLine(Master(), kOneLine));
  EXPECT_FALSE(tree.Exists("NOSUCH"));
  ExpectSysopFilesUnchanged(kMasterOnly);
}

}  // namespace
