// What the configuration readers say when an area's drive or directory is
// missing: the drive hints after the messages, and SKIPMISSING, which lists
// such an area as empty instead of stopping the run.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "areas/opus_areas.h"
#include "run/dos_path.h"
#include "settings/settings_fixture.h"
#include "support/opus_area_file.h"

namespace {

class MissingAreasTest : public SettingsFixture {
 protected:
  void MapDrives(const std::string& value, bool is_set = true) {
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives(value, is_set, tree.Root(), &bad)) << bad;
  }

  // One fresh run of the file: every hint may be shown again.
  void ReadFresh(int number = 1) {
    run.Hints = HintsShown();
    run.ErrorsSeen = false;
    run.NoScheduleSections = false;
    run.Settings.ConfigFile = ExpandPath("Vellumex.Cfg");
    CountAndRead(number);
  }

  // The console line after a message about line `number` of the file that
  // ReadFresh reads, named as the drive mapping in force expands it.
  static std::string LineHint(int number) {
    return "  (line " + std::to_string(number) + " of " + ExpandPath("Vellumex.Cfg") + ")\n";
  }
};

TEST_F(MissingAreasTest, OneDriveHintPerLetterAfterItsFirstMessage) {
  // E is given relative to the working directory, with "." "..", and a
  // doubled "/": the hint shows it as the mapping keeps it.
  tree.MakeDir("sub");
  MapDrives("C=" + tree.Root() + ";E=./sub//x/..");
  WriteConfig(
      "AREA C:\\NO\\ONE\r\n"
      "AREA C:\\NO\\TWO\r\n"
      "AREA d:\\cpm CP/M on a drive nobody mapped\r\n"
      "AREA E:\\GONE\r\n"
      "AREA C:\\NO\\THREE\r\n"
      "AREA e:\\also\\gone\r\n");
  ReadFresh();
  EXPECT_EQ(console,
            "\n"
            "Invalid Directory 'C:\\No\\One' in AREA Statement.\n" + LineHint(1) +
            "Drive C: is the host directory '" + tree.Root() + "'.\n"
            "Invalid Directory 'C:\\No\\Two' in AREA Statement.\n" + LineHint(2) +
            "Invalid Directory 'D:\\Cpm' in AREA Statement.\n" + LineHint(3) +
            "Drive D: is not mapped in VELLUMEX_DRIVES.\n"
            "Invalid Directory 'E:\\Gone' in AREA Statement.\n" + LineHint(4) +
            "Drive E: is the host directory '" + tree.Root() + "/sub'.\n"
            "Invalid Directory 'C:\\No\\Three' in AREA Statement.\n" + LineHint(5) +
            "Invalid Directory 'E:\\Also\\Gone' in AREA Statement.\n" + LineHint(6));
  EXPECT_TRUE(run.ErrorsSeen);
}

TEST_F(MissingAreasTest, TheDefaultMappingSaysSo) {
  struct Case {
    const char* Value;
    bool IsSet;
  };
  for (const Case& c : {Case{"", false}, Case{"", true}, Case{";;", true}}) {
    SCOPED_TRACE(c.Value);
    MapDrives(c.Value, c.IsSet);
    WriteConfig("AREA C:\\VXNOSUCH\\FILES\r\nAREA \\VXNOSUCH\\MORE\r\n");
    console.clear();
    ReadFresh();
    EXPECT_EQ(console,
              "\n"
              "Invalid Directory 'C:\\Vxnosuch\\Files' in AREA Statement.\n" + LineHint(1) +
              "Drive C: is the host directory '/' (VELLUMEX_DRIVES is not set).\n"
              "Invalid Directory 'C:\\Vxnosuch\\More' in AREA Statement.\n" + LineHint(2));
  }
}

TEST_F(MissingAreasTest, SkipMissingListsEveryKindOfMissingDirectoryAsEmpty) {
  tree.MakeDir("files/here");
  tree.Write("files/plain.txt", "a plain file passes the test\r\n");
  ASSERT_EQ(mkfifo(tree.Path("files/fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("nowhere", tree.Path("files/dangling"));
  WriteConfig(
      "SKIPMISSING\r\n"
      "SCHED NIGHT\r\n"
      "AREA C:\\FILES\\HERE\r\n"
      "AREA C:\\FILES\\CDROM\\DISC1\\ The CD shelf\r\n"
      "AREA D:\\CPM\r\n"
      "AREA files\\fifo\r\n"
      "AREA C:\\FILES\\DANGLING\r\n"
      "AREA C:\\FILES\\PLAIN.TXT\r\n");
  ReadFresh();
  EXPECT_EQ(console,
            "\n"
            "Area Directory 'C:\\Files\\Cdrom\\Disc1' is missing: listed as empty.\n"
            "Area Directory 'D:\\Cpm' is missing: listed as empty.\n"
            "Area Directory 'C:\\Files\\Fifo' is missing: listed as empty.\n"
            "Area Directory 'C:\\Files\\Dangling' is missing: listed as empty.\n");
  EXPECT_FALSE(run.ErrorsSeen);
  EXPECT_TRUE(run.Settings.SkipMissing);
  EXPECT_EQ(run.Areas.AreaCount, 6);
  EXPECT_EQ(run.Areas.Entries[1].Path, "C:\\FILES\\CDROM\\DISC1\\");
  EXPECT_EQ(run.Areas.Entries[1].Description, "The CD shelf");
}

TEST_F(MissingAreasTest, WhereSkipMissingIsAccepted) {
  const std::string kMissingLine = "Area Directory 'C:\\Cdrom' is missing: listed as empty.\n";
  // The message about an AREA line `line`, its line hint and the drive hint.
  const auto invalid_lines = [&](int line) {
    return "Invalid Directory 'C:\\Cdrom' in AREA Statement.\n" + LineHint(line) +
           "Drive C: is the host directory '" + tree.Root() + "'.\n";
  };
  struct Case {
    const char* Name;
    std::string Config;
    int Schedule;
    std::string Console;
    bool Applied;
  };
  const std::vector<Case> cases = {
      // A file without schedule lines is one section: the keyword counts
      // for the AREA lines above it too, with its modifier (drive C, its
      // trailing blanks no part of it).
      {"after the areas of a file without schedules", "AREA C:\\CDROM\r\nskipmissing  c:  \r\n", 1,
       "\n" + kMissingLine, true},
      {"global part, first schedule", "SKIPMISSING\r\nSCHED A\r\nAREA C:\\CDROM\r\nSCHED B\r\nAREA C:\\CDROM\r\n", 1,
       "\n" + kMissingLine, true},
      {"global part, second schedule", "SKIPMISSING\r\nSCHED A\r\nAREA C:\\CDROM\r\nSCHED B\r\nAREA C:\\CDROM\r\n", 2,
       "\n" + kMissingLine, true},
      {"a section of a file with schedules", "SCHED A\r\nSKIPMISSING\r\nAREA C:\\CDROM\r\n", 1,
       "\n'SKIPMISSING' must be a GLOBAL Configuration File keyword.\n" + LineHint(2) + invalid_lines(3), false},
      // A SCHED keyword that is no schedule line ends the only section:
      // what follows it is never read.
      {"after the end of the only section", "AREA C:\\CDROM\n SCHED X\nSKIPMISSING\n", 1,
       "\n" + invalid_lines(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteConfig(c.Config);
    ReadFresh(c.Schedule);
    EXPECT_EQ(console, c.Console);
    EXPECT_EQ(run.Settings.SkipMissing, c.Applied);
    EXPECT_EQ(run.ErrorsSeen, !c.Applied);
  }
}

// With paths after SKIPMISSING only the areas on that drive or below that
// directory may be missing; any other missing area is still an error. The
// working directory of drive C is its root, of drive D (not mapped) too.
TEST_F(MissingAreasTest, SkipMissingPathsCoverTheirDrivesAndDirectoriesOnly) {
  tree.MakeDir("cd/here");
  WriteConfig(
      "SKIPMISSING d:\r\n"
      "SKIPMISSING C:\\CD\\  \r\n"
      "SKIPMISSING c:\\cd\r\n"
      "SCHED NIGHT\r\n"
      "AREA D:\\CDROM\\DISC1\r\n"
      "AREA C:\\CD\\HERE\r\n"
      "AREA C:\\CD\\DISC2\\ Second disc\r\n"
      "AREA c:\\Cd\\Deeper\\Still\r\n"
      "AREA C:\\CD\r\n"
      "AREA C:\\CDX\r\n"
      "AREA C:\\CD.OLD\r\n"
      "AREA C:\\FILES\\CD\r\n"
      "AREA E:\\CD\r\n");
  ReadFresh();
  EXPECT_EQ(console,
            "\n"
            "Area Directory 'D:\\Cdrom\\Disc1' is missing: listed as empty.\n"
            "Area Directory 'C:\\Cd\\Disc2' is missing: listed as empty.\n"
            "Area Directory 'C:\\Cd\\Deeper\\Still' is missing: listed as empty.\n"
            "Invalid Directory 'C:\\Cdx' in AREA Statement.\n" + LineHint(10) +
            "Drive C: is the host directory '" + tree.Root() + "'.\n"
            "Invalid Directory 'C:\\Cd.Old' in AREA Statement.\n" + LineHint(11) +
            "Invalid Directory 'C:\\Files\\Cd' in AREA Statement.\n" + LineHint(12) +
            "Invalid Directory 'E:\\Cd' in AREA Statement.\n" + LineHint(13) +
            "Drive E: is not mapped in VELLUMEX_DRIVES.\n");
  EXPECT_TRUE(run.ErrorsSeen);
  // The same directory twice is one path; a drive is its root.
  EXPECT_EQ(run.Settings.SkipMissingUnder, (std::vector<std::string>{"D:\\", "C:\\Cd"}));
  std::vector<bool> missing;
  for (int i = 0; i < run.Areas.AreaCount; ++i) missing.push_back(run.Areas.Entries[i].Missing);
  EXPECT_EQ(missing, (std::vector<bool>{true, false, true, true, false, false, false, false, false}));
}

TEST_F(MissingAreasTest, TheFormWithoutAPathCoversEveryAreaWhateverTheOthersSay) {
  for (const char* order : {"SKIPMISSING D:\r\nSKIPMISSING   \r\n", "skipmissing\r\nskipmissing d:\\cd\r\n"}) {
    SCOPED_TRACE(order);
    WriteConfig(std::string(order) + "SCHED NIGHT\r\nAREA C:\\FILES\\GONE\r\n");
    console.clear();
    ReadFresh();
    EXPECT_EQ(console, "\nArea Directory 'C:\\Files\\Gone' is missing: listed as empty.\n");
    EXPECT_FALSE(run.ErrorsSeen);
  }
}

// A modifier with a blank, a TAB or a wildcard in it is no path: reported
// where its line stands, and it covers nothing. In a file without schedule
// lines the good ones still count for the AREA lines above them.
TEST_F(MissingAreasTest, AModifierThatIsNoPathIsAnError) {
  struct Case {
    const char* Name;
    std::string Config;
    std::string Console;
  };
  const std::vector<Case> cases = {
      {"global part",
       "SKIPMISSING D:\\CD ROM\r\nSKIPMISSING D:\\*.*\r\nSCHED A\r\nAREA D:\\CD\r\n",
       "The SKIPMISSING keyword modifier 'D:\\CD ROM' is not a Drive or Directory.\n" + LineHint(1) +
           "The SKIPMISSING keyword modifier 'D:\\*.*' is not a Drive or Directory.\n" + LineHint(2) +
           "\n"  // the schedule section's first line
           "Invalid Directory 'D:\\Cd' in AREA Statement.\n" + LineHint(4) +
           "Drive D: is not mapped in VELLUMEX_DRIVES.\n"},
      {"a file without schedule lines",
       "AREA D:\\CD\r\nBOXTYPE 9\r\nSKIPMISSING if the\tCD is out\r\nSKIPMISSING D:\r\n",
       "\nArea Directory 'D:\\Cd' is missing: listed as empty.\n"
           "The SKIPMISSING keyword modifier 'IF THE?CD IS OUT' is not a Drive or Directory.\n" + LineHint(3) +
           "The BOXTYPE keyword modifier '9' is out of range.\n" + LineHint(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteConfig(c.Config);
    console.clear();
    ReadFresh();
    EXPECT_EQ(console, c.Console);
    EXPECT_TRUE(run.ErrorsSeen);
  }
}

TEST_F(MissingAreasTest, SkipMissingCoversTheOpusAreaFiles) {
  tree.MakeDir("opus");
  tree.MakeDir("files/a");
  auto opus = [&](int n, const std::string& path) {
    tree.Write("opus/System" + std::to_string(n) + ".Bbs", OpusAreaFile(path));
  };
  opus(1, "C:\\FILES\\A\\");
  opus(2, "C:\\FILES\\GONE\\");
  opus(3, "q:\\dl\\x");
  run.Settings.SystemBbsPath = "C:\\OPUS\\";
  run.Settings.SkipMissing = true;
  ReadOpusAreas(run);
  EXPECT_EQ(console,
            "Area Directory 'C:\\Files\\Gone' is missing: listed as empty.\n"
            "Area Directory 'Q:\\Dl\\X' is missing: listed as empty.\n");
  EXPECT_FALSE(run.ErrorsSeen);
  ASSERT_EQ(run.Areas.AreaCount, 3);
  EXPECT_EQ(run.Areas.Entries[1].Path, "C:\\FILES\\GONE\\");
}

}  // namespace
