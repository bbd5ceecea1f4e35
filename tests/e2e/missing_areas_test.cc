// Runs of the real program with a missing drive, area or configuration
// file: the hints after the messages, and SKIPMISSING, which lists a
// missing area as empty and lets the run go on.
#include <filesystem>

#include "e2e/listing_fixture.h"
#include "e2e/missing_area_fixture.h"
#include "support/opus_area_file.h"

namespace {

// The console and the log must both show this text. The path appears in the program's own
// capitalization, although the configurations write it in capitals.
const std::string kMissingLine = "Area Directory 'C:\\Cdrom\\Disc1' is missing: listed as empty.";

// Two areas on the disk and, between them, a CD that is not mounted.
class MissingAreasRun : public MissingAreaRun {
 protected:
  // The base SetUp makes LISTS and area A; this adds area B. Nothing creates CDROM/DISC1, and that
  // absence is what the tests depend on. TWO.ZIP is months older than the 7 days of FLAGNEW, so it
  // stays unflagged beside the new ONE.ZIP.
  void SetUp() override {
    MissingAreaRun::SetUp();
    tree.Write("FILES/B/TWO.ZIP", "1234567");
    tree.SetTime("FILES/B/TWO.ZIP", UtcSeconds(1989, 6, 1, 12));
    tree.Write("FILES/B/FILES.BBS", "TWO.ZIP Second file\r\n");
  }

  // The master list of the three areas, the CD's listed as off-line;
  // `cd_title` is the CD area's heading.
  static std::string ExpectedMaster(const std::string& first, const std::string& cd_title,
                                    const std::string& second) {
    // Holds only for runs with FLAGNEW 7 and BOXTYPE 1 under the fixture's clock. Titles are
    // passed in capitals, as the list prints them. The missing area has neither file lines nor a
    // total of its own, so the trailer counts 2 files and 5 + 7 = 12 bytes.
    return CrLfBlocks({MasterHeader(), Heading(first),
                   {"", "ONE.ZIP      " "      5" " 01-02-90" "* " "First file", "",
                    "> Total of 1 file (5 bytes) in this Area"},
                   Heading(cd_title),
                   {"", "> This area is off-line"},
                   Heading(second),
                   {"", "TWO.ZIP      " "      7" " 06-01-89" "  " "Second file", "",
                    "> Total of 1 file (7 bytes) in this Area"},
                   Trailer("    2", "       12")});
  }

  // Returns a reference to one static vector, so that begin() and end() from two separate calls
  // belong to the same container. Returned by value, they would point into two different
  // temporaries and the inserts below would be undefined.
  static const std::vector<std::string>& ProgressLines() {
    static const std::vector<std::string> lines = {
        "PROCESSING: C:\\Files\\A\\ ........................... Files=00001 Bytes=000000005",
        "PROCESSING: C:\\Cdrom\\Disc1\\ ....................... Files=00000 Bytes=000000000",
        "PROCESSING: C:\\Files\\B\\ ........................... Files=00001 Bytes=000000007",
        "",
        "ORGANIZING: Master Files List ..................... Files=00002 Bytes=000000012",
        "",
        "* END Vellumex 1.50 - Wed, Jan 3, 1990  21:45:00 - RunTime: 0 Seconds",
    };
    return lines;
  }
};

// The missing area stands in the middle, so the listing of the second area shows that the run went
// on after it. This is a plain array: a caller that joins it directly to a literal must first make
// it a std::string.
const char kAreas[] =
    "AREA C:\\FILES\\A First area\r\n"
    "AREA C:\\CDROM\\DISC1 CD-ROM disc one\r\n"
    "AREA C:\\FILES\\B Second area\r\n";

// SKIPMISSING before the areas, or after them (a file without schedule
// lines is one section, so it still counts) naming the CD's directory.
class SkipMissingPlacement : public MissingAreasRun, public ::testing::WithParamInterface<bool> {};

// Checks the same outcome in three places: the master list, the console and the log. The two
// placements differ only in the verbose report, which names a path when the keyword is given one.
TEST_P(SkipMissingPlacement, TheMissingAreaIsListedAsEmptyAndTheRunGoesOn) {
  const bool before = GetParam();
  const std::string options =
      "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
      "FLAGNEW 7\r\n"
      "BOXTYPE 1\r\n"
      "VERBOSE\r\n"
      "LOGFILE C:\\LISTS\\RUN.LOG\r\n";
  // The second form also tries a lower-case keyword with extra spaces around its path. C:\CDROM is
  // the parent of the missing directory, so a path covers the areas beneath it.
  if (before)
    tree.Write("VELLUMEX.CFG", "SKIPMISSING\r\n" + options + kAreas);
  else
    tree.Write("VELLUMEX.CFG", options + kAreas + "skipmissing  c:\\cdrom  \r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), ExpectedMaster("FIRST AREA", "CD-ROM DISC ONE", "SECOND AREA"));

  // On the console the missing area is reported before the BEGIN line, not beside its progress
  // line as in the log. The free space differs from one machine to the next, so WithoutDiskSpace
  // has to reduce it to N before the comparison.
  std::vector<std::string> console = {kReading, "", kMissingLine,
                                      "* BEGIN Vellumex 1.50 - Wed, Jan 3, 1990  21:45:00 - DiskSpace: Nb", ""};
  // The bare keyword adds no path line to the report; the other form adds one, in the program's
  // capitalization.
  const std::vector<std::string> report = SkipMissingReport(before ? std::vector<std::string>{}
                                                                   : std::vector<std::string>{"C:\\Cdrom"});
  console.insert(console.end(), report.begin(), report.end());
  console.insert(console.end(), ProgressLines().begin(), ProgressLines().end());
  EXPECT_EQ(WithoutDiskSpace(result.Output), kBanner + LfLines(console));

  // The log holds the progress lines, and the missing area's line right
  // before that area's.
  std::vector<std::string> log = {"", std::string(79, '-'),
                                  "* BEGIN Vellumex 1.50 - Wed, Jan 3, 1990  21:45:00 - DiskSpace: Nb", ""};
  log.insert(log.end(), ProgressLines().begin(), ProgressLines().end());
  // Four opening lines take indexes 0 to 3 and area A's progress line takes 4, so index 5 is the
  // missing area's progress line, and the insertion lands just above it. A change to the opening
  // lines must change this offset too.
  log.insert(log.begin() + 5, kMissingLine);
  log.push_back(std::string(79, '-'));
  EXPECT_EQ(WithoutDiskSpace(tree.Read("LISTS/Run.Log")), CrLfLines(log));
}

// Bool() runs the test with false and with true, so both placements are covered.
INSTANTIATE_TEST_SUITE_P(BeforeOrAfterTheAreas, SkipMissingPlacement, ::testing::Bool());

// The keyword stands before the SCHED line and the areas after it, so the setting has to carry
// over into the section.
TEST_F(MissingAreasRun, SkipMissingInTheGlobalPartCoversTheSchedulesSection) {
  tree.Write("VELLUMEX.CFG",
             "SKIPMISSING\r\n"
             "BOXTYPE 1\r\n"
             "SCHED NIGHTLY\r\n"
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "FLAGNEW 7\r\n" +
                 std::string(kAreas));
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), ExpectedMaster("FIRST AREA", "CD-ROM DISC ONE", "SECOND AREA"));
  // Searching for the joined text proves that the lines are adjacent. Without VERBOSE, no report
  // follows the BEGIN line.
  EXPECT_NE(result.Output.find(LfLines({kReading, "", kMissingLine}) + "* BEGIN Vellumex"), std::string::npos)
      << result.Output;
}

TEST_F(MissingAreasRun, SkipMissingInASectionIsAnError) {
  tree.Write("VELLUMEX.CFG",
             "BOXTYPE 1\r\n"
             "SCHED NIGHTLY\r\n"
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "SKIPMISSING\r\n" +
                 std::string(kAreas));
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, kBanner + LfLines({kReading, "",
                                                "'SKIPMISSING' must be a GLOBAL Configuration File keyword.",
                                                "  (line 4 of C:\\Vellumex.Cfg)",
                                                "Invalid Directory 'C:\\Cdrom\\Disc1' in AREA Statement.",
                                                "  (line 6 of C:\\Vellumex.Cfg)",
                                                "Drive C: is the host directory '" + tree.Root() + "'."}));
  // A configuration error ends the run before any list is written.
  EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Lst"));
}

// The areas come from SYSTEMBBS instead of AREA lines, yet the progress lines and the list body
// must be the same as for kAreas. Only the headings differ.
TEST_F(MissingAreasRun, SkipMissingThroughTheOpusAreaFiles) {
  auto opus = [&](int n, const std::string& path) {
    tree.Write("OPUS/SYSTEM" + std::to_string(n) + ".BBS", OpusAreaFile(path, 300, '\x01', '\x02'));
  };
  tree.Write("OPUS/SYSTEM.BBS", std::string(200, '\0'));
  opus(1, "C:\\FILES\\A\\");
  opus(2, "C:\\CDROM\\DISC1\\");
  opus(3, "C:\\FILES\\B\\");
  // The text of Dir.Bbs becomes the area's heading, in capitals. The missing area cannot have one,
  // as its directory does not exist.
  tree.Write("FILES/A/DIR.BBS", "Files on the first disk\r\n");
  tree.Write("FILES/B/DIR.BBS", "More files\r\n");
  tree.Write("VELLUMEX.CFG",
             "SKIPMISSING\r\n"
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "FLAGNEW 7\r\n"
             "BOXTYPE 1\r\n"
             "SYSTEMBBS C:\\OPUS\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // Without a Dir.Bbs the missing area's heading is its path.
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"),
            ExpectedMaster("FILES ON THE FIRST DISK", "C:\\CDROM\\DISC1\\", "MORE FILES"));
  std::vector<std::string> console = {
      kReading, "", kMissingLine, "* BEGIN Vellumex 1.50 - Wed, Jan 3, 1990  21:45:00 - DiskSpace: Nb", ""};
  console.insert(console.end(), ProgressLines().begin(), ProgressLines().end());
  EXPECT_EQ(WithoutDiskSpace(result.Output), kBanner + LfLines(console));
}

// ---------------------------------------------------------------- drive hints

TEST_F(MissingAreasRun, WithoutVellumexDrivesDriveCIsTheHostsRoot) {
  // The areas are written as a sysop writes them for a drive C that held
  // the BBS; the tree is reached from the working directory.
  tree.Write("VELLUMEX.CFG",
             "OUTFILE LISTS\\ALLFILES.LST\r\n"
             "AREA FILES\\A\r\n"
             "AREA C:\\VXFILES\\UTIL Utilities\r\n"
             "AREA C:\\VXFILES\\CPM\r\n");
  // Unset tells a variable that is absent from one that is present but empty, which Value alone
  // could not express.
  struct Case {
    const char* Name;
    bool Unset;
    const char* Value;
  };
  // All three cases expect the same output: an empty value or one of bare separators maps no drive
  // and is reported as not set.
  for (const Case& c : {Case{"unset", true, ""}, Case{"empty", false, ""}, Case{"empty pieces", false, ";;"}}) {
    SCOPED_TRACE(c.Name);
    RunOptions options = Options();
    // Drops any mapping that Options() supplied, so that in the unset case the name does not stand
    // in both Env and Unset.
    options.Env.erase("VELLUMEX_DRIVES");
    if (c.Unset)
      options.Unset.push_back("VELLUMEX_DRIVES");
    else
      options.Env["VELLUMEX_DRIVES"] = c.Value;
    const RunResult result = RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 1);
    // The configuration file's name holds the host path of the tree; the
    // line hints name it as the reading line does.
    const std::string reading = "Reading Configuration File '";
    const std::string reading_end = "\\Vellumex.Cfg'...\n";
    const std::size_t start = result.Output.find(reading);
    const std::size_t after = result.Output.find(reading_end);
    ASSERT_NE(after, std::string::npos) << result.Output;
    ASSERT_NE(start, std::string::npos) << result.Output;
    // The 13 characters are the backslash and Vellumex.Cfg, so the name ends just before the
    // closing quote. Both searches must have succeeded before this arithmetic is valid, hence the
    // two assertions above.
    const std::string config = result.Output.substr(start + reading.size(), after + 13 - start - reading.size());
    EXPECT_EQ(result.Output.substr(after + reading_end.size()),
              LfLines({"", "Invalid Directory 'C:\\Vxfiles\\Util' in AREA Statement.",
                         "  (line 3 of " + config + ")",
                         "Drive C: is the host directory '/' (VELLUMEX_DRIVES is not set).",
                         "Invalid Directory 'C:\\Vxfiles\\Cpm' in AREA Statement.",
                         "  (line 4 of " + config + ")"}));
  }
}

// The failure comes before any reading line, so the banner and the messages are the whole output.
// An unmapped drive gets only the mapping hint; a mapped one also shows the host file, the
// system's error and the drive's directory.
TEST_F(MissingAreasRun, TheConfigurationFileOnADriveThatIsNotThere) {
  struct Case {
    const char* Drives;  // nullptr: unset
    const char* Switch;
    std::string Console;
  };
  // The switch letter is tried in both cases and the path with both kinds of slash. In the last
  // case /tmp/./vx//.. is reported as /tmp, and the mapping of Q is not mentioned because the file
  // is on C.
  const std::vector<Case> cases = {
      {"C=/tmp", "-cq:\\bbs\\x.cfg",
       LfLines({"Unable to Open Configuration File 'Q:\\Bbs\\X.Cfg'.", "Drive Q: is not mapped in VELLUMEX_DRIVES."})},
      {nullptr, "-C/vxnosuch/bbs/vellumex.cfg",
       LfLines({"Unable to Open Configuration File 'C:\\Vxnosuch\\Bbs\\Vellumex.Cfg'.",
                "  host file '/Vxnosuch/Bbs/Vellumex.Cfg': No such file or directory",
                "Drive C: is the host directory '/' (VELLUMEX_DRIVES is not set)."})},
      {"C=/tmp/./vx//..;Q=.", "-CC:\\VXNOSUCH.CFG",
       LfLines({"Unable to Open Configuration File 'C:\\Vxnosuch.Cfg'.",
                "  host file '/tmp/Vxnosuch.Cfg': No such file or directory", "Drive C: is the host directory '/tmp'."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Switch);
    RunOptions options = Options();
    options.Env.erase("VELLUMEX_DRIVES");
    // A null pointer means the variable is removed, which is not the same as setting it to an
    // empty string.
    if (c.Drives == nullptr)
      options.Unset.push_back("VELLUMEX_DRIVES");
    else
      options.Env["VELLUMEX_DRIVES"] = c.Drives;
    const RunResult result = RunProgram({c.Switch}, options);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Output, kBanner + c.Console);
  }
}

}  // namespace
