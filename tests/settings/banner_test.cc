/*
 * Compares the start banner and the settings report with their exact console text. ShowBanner
 * builds its two lines from the maker's constants and the version; ShowSettingsReport turns the
 * RunSettings into one sentence per choice, in a fixed order. Each test changes a few settings in
 * the shared run, calls one of the two functions and reads what the console captured. Some report
 * lines switch between two wordings, while others appear just when their setting is on.
 */
#include "settings/banner.h"

#include <gtest/gtest.h>

#include <cstring>

#include "settings/settings_fixture.h"

namespace {

using BannerTest = SettingsFixture;

TEST_F(BannerTest, MakerTextsHaveTheLengthsTheLayoutNeeds) {
  // The layout rests on these lengths: 14 characters of "Vellumex v1.50" plus 52 make 66, and so
  // do 46 plus 20. A changed text with another length would break the common right edge.
  EXPECT_EQ(std::strlen(kBannerCredit), 52u);
  EXPECT_EQ(std::strlen(kBannerNotice), 46u);
  EXPECT_EQ(std::strlen(kBannerNoticeEnd), 20u);
}

TEST_F(BannerTest, BannerLinesEndInTheSameColumn) {
  ShowBanner(run);
  const std::string line2 = std::string("Vellumex v1.50") + kBannerCredit;
  const std::string line3 = std::string(kBannerNotice) + kBannerNoticeEnd;
  EXPECT_EQ(console, "\n" + line2 + "\n" + line3 + "\n\n");
  EXPECT_EQ(line2.size(), 66u);
  EXPECT_EQ(line3.size(), 66u);
}

TEST_F(BannerTest, LongerVersionPushesTheNoticeEndRight) {
  // The first line grows to 20 + 52 = 72 columns. The second needs the same width, 46 + 6 + 20 =
  // 72, so the blanks go between the notice and its end.
  run.Settings.VersionSuffix = "-beta3";  // 4 + 6 characters: 6 blanks
  ShowBanner(run);
  EXPECT_EQ(console, std::string("\nVellumex v1.50-beta3") + kBannerCredit + "\n" + kBannerNotice + "      " +
                         kBannerNoticeEnd + "\n\n");
}

// Report tests start from reset settings with Verbose on and list and archive names filled in. The
// names are there even when their feature is off, so a test can tell that the switch, and not an
// empty name, keeps a line out.
class SettingsReportTest : public SettingsFixture {
 protected:
  // As the driver leaves the settings before the report.
  void SetUp() override {
    SettingsFixture::SetUp();
    // The reset comes before the assignments, which it could otherwise undo. What is not assigned
    // below, such as the box type, the archiver or the flag character, keeps its default and shows
    // up as 4, LHARC and '*' in the expected reports.
    ResetScheduleSettings(run.Settings);
    RunSettings& s = run.Settings;
    s.Verbose = true;
    s.HeaderFile = "C:\\Bbs\\Vellumex.Hdr";
    s.ExtraFile = "C:\\Bbs\\Vellumex.Exi";
    s.OutFile = "C:\\Lists\\Allfiles.Lst";
    s.NewFileName = "D:\\New\\Newfiles.Lst";
    s.MasterArchive = "Allfiles.Lzh";
    s.NewArchive = "Newfiles.Lzh";
  }
  // The opening lines shared by the reports that leave the header, extra and master names
  // unchanged. The string is built once, on the first call, and returned by reference.
  static const std::string& Head() {
    static const std::string head =
        "RunTime Configuration...\n"
        "\n"
        "Header File:      C:\\Bbs\\Vellumex.Hdr\n"
        "Extra Info File:  C:\\Bbs\\Vellumex.Exi\n"
        "Master List:      C:\\Lists\\Allfiles.Lst\n";
    return head;
  }
};

TEST_F(SettingsReportTest, NothingWithoutVerbose) {
  run.Settings.Verbose = false;
  // Archive is on to show that Verbose alone decides whether the report appears.
  run.Settings.Archive = true;
  ShowSettingsReport(run);
  EXPECT_EQ(console, "");
}

TEST_F(SettingsReportTest, DefaultsGiveTheSingularArchiveLine) {
  // With NewFile off there is one list to speak of, hence "the finished list"; the next test turns
  // it on and gets "lists". No NewFile List line appears, although NewFileName is set.
  ShowSettingsReport(run);
  EXPECT_EQ(console, Head() +
                         "\n"
                         "Vellumex will create header blocks using BoxType 4\n"
                         "Vellumex will NOT keep a LogFile of activity.\n"
                         "Vellumex will NOT create a NewFile list\n"
                         "Vellumex will NOT archive the finished list\n"
                         "Vellumex will include files.bbs comments in master list\n"
                         "Vellumex will include file dates in master list\n"
                         "Vellumex will NOT flag new files\n"
                         "Vellumex will include missing or offline files in master list\n"
                         "Vellumex will NOT include Orphan files in final lists\n"
                         "Vellumex will report files/bytes totals for each area\n"
                         "\n");
}

TEST_F(SettingsReportTest, NewFileWithoutArchive) {
  RunSettings& s = run.Settings;
  // Turning NewFile on adds the list's path at the top and drops the "will NOT create a NewFile
  // list" sentence.
  s.NewFile = true;
  s.FlagNew = true;
  // FlagNew brings two sentences, one with the days and one with the character; when it is off, a
  // single "will NOT flag" sentence takes their place.
  s.FlagNewDays = 14;
  s.FlagChar = "+";
  s.Move = true;  // without ARCHIVE no MOVE line
  ShowSettingsReport(run);
  EXPECT_EQ(console, Head() +
                         "NewFile List:     D:\\New\\Newfiles.Lst\n"
                         "\n"
                         "Vellumex will create header blocks using BoxType 4\n"
                         "Vellumex will NOT keep a LogFile of activity.\n"
                         "Vellumex will NOT archive the finished lists\n"
                         "Vellumex will include files.bbs comments in master list\n"
                         "Vellumex will include file dates in master list\n"
                         "Vellumex will flag files less than 14 days old\n"
                         "Vellumex will use the '+' character to mark New Files\n"
                         "Vellumex will include missing or offline files in master list\n"
                         "Vellumex will NOT include Orphan files in final lists\n"
                         "Vellumex will report files/bytes totals for each area\n"
                         "\n");
}

TEST_F(SettingsReportTest, ArchiveWithoutMoveAndEveryOtherFlagTurned) {
  RunSettings& s = run.Settings;
  // Each archive line joins the directory of its list to the archive's name: D:\New\Newfiles.Lst
  // and Newfiles.Zip give D:\New\Newfiles.Zip.
  s.Archive = true;
  s.Archiver = "ZIP";
  s.MasterArchive = "Allfiles.Zip";
  s.NewArchive = "Newfiles.Zip";
  // Head() does not fit here, since the Master List line shows the directory as it was set, in
  // capitals, and the archive line below it does not.
  s.OutFile = "C:\\LISTS\\Allfiles.Lst";  // the archive line proper-cases the directory
  s.NewFile = true;
  s.FlagNew = true;
  // A negative number of days is printed as it stands.
  s.FlagNewDays = -3;
  s.BoxType = "0";
  // SystemBbs, like SkipMissing further down, has a sentence for the on state and none for the off
  // state, so the default report is silent about both.
  s.SystemBbs = true;
  s.LogActivity = true;
  s.LogFile = "C:\\Vellumex.Log";
  s.NoComments = true;
  s.NoDate = true;
  s.KillOffline = true;
  s.ShowOrphan = true;
  s.NoTotal = true;
  s.SkipMissing = true;
  ShowSettingsReport(run);
  EXPECT_EQ(console,
            "RunTime Configuration...\n"
            "\n"
            "Header File:      C:\\Bbs\\Vellumex.Hdr\n"
            "Extra Info File:  C:\\Bbs\\Vellumex.Exi\n"
            "Master List:      C:\\LISTS\\Allfiles.Lst\n"
            "Master Archive:   C:\\Lists\\Allfiles.Zip\n"
            "NewFile List:     D:\\New\\Newfiles.Lst\n"
            "NewFile Archive:  D:\\New\\Newfiles.Zip\n"
            "\n"
            "Vellumex will create header blocks using BoxType 0\n"
            "Vellumex will use Opus System.Bbs files for Path Information\n"
            "Vellumex will keep a LogFile of activity (C:\\Vellumex.Log).\n"
            "Vellumex will use ZIP for archiving\n"
            "Vellumex will NOT delete the original after archiving\n"
            "Vellumex will NOT include files.bbs comments in master list\n"
            "Vellumex will NOT include file dates in master list\n"
            "Vellumex will flag files less than -3 days old\n"
            "Vellumex will use the '*' character to mark New Files\n"
            "Vellumex will NOT include missing or offline files in master list\n"
            "Vellumex will include Orphan files in final lists\n"
            "Vellumex will NOT report files/bytes totals for each area\n"
            "Vellumex will list missing area directories as empty\n"
            "\n");
}

TEST_F(SettingsReportTest, ArchiveWithMoveAndWithoutNewFile) {
  RunSettings& s = run.Settings;
  s.Archive = true;
  // With Archive on, Move selects "will delete the original"; the test before this one covers the
  // opposite wording. The NewFile Archive line stays out because NewFile is off, even though
  // NewArchive has a name.
  s.Move = true;
  ShowSettingsReport(run);
  EXPECT_EQ(console, Head() +
                         "Master Archive:   C:\\Lists\\Allfiles.Lzh\n"
                         "\n"
                         "Vellumex will create header blocks using BoxType 4\n"
                         "Vellumex will NOT keep a LogFile of activity.\n"
                         "Vellumex will NOT create a NewFile list\n"
                         "Vellumex will use LHARC for archiving\n"
                         "Vellumex will delete the original after archiving\n"
                         "Vellumex will include files.bbs comments in master list\n"
                         "Vellumex will include file dates in master list\n"
                         "Vellumex will NOT flag new files\n"
                         "Vellumex will include missing or offline files in master list\n"
                         "Vellumex will NOT include Orphan files in final lists\n"
                         "Vellumex will report files/bytes totals for each area\n"
                         "\n");
}

// MULTILINE's line stands right after the comments line, whichever way
// that line reads.
TEST_F(SettingsReportTest, MultiLineLineFollowsTheCommentsLine) {
  run.Settings.MultiLine = true;
  for (const bool no_comments : {false, true}) {
    run.Settings.NoComments = no_comments;
    // The console collects output across calls, so it is emptied before each report; otherwise the
    // second search could match text from the first.
    console.clear();
    ShowSettingsReport(run);
    const std::string comments = no_comments ? "Vellumex will NOT include files.bbs comments in master list\n"
                                             : "Vellumex will include files.bbs comments in master list\n";
    // The searched text runs from the archive line to the file dates line, so it matches just when
    // the four sentences follow one another without a gap.
    EXPECT_NE(console.find("Vellumex will NOT archive the finished list\n" + comments +
                           "Vellumex will keep indented Files.Bbs lines with the file above them\n"
                           "Vellumex will include file dates in master list\n"),
              std::string::npos)
        << console;
  }
  run.Settings.MultiLine = false;
  console.clear();
  ShowSettingsReport(run);
  // With MultiLine off the sentence is left out altogether and has no "will NOT" form; "indented"
  // occurs in no other report line.
  EXPECT_EQ(console.find("indented"), std::string::npos);
}

}  // namespace
