/*
 * Checks the lines that close an area and the box that closes a whole list. WriteAreaTotals turns
 * the area counts and settings of the shared run state into text in lists that stay open.
 * WriteListTrailer uses the run's overall counts, appends the box to one list, closes it and
 * reports on the console; the text can be read under the list's own name only after
 * host::PublishTextWrite. The last group sends a list to a full device to see the failure end the
 * run through RunStop.
 */
#include "lists/totals_trailer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lists/box_style.h"
#include "lists/list_fixture.h"
#include "run/text.h"

namespace {

// One corner, 77 line characters and one corner make 79 bytes, the width shared by the box's
// lines. The bytes are CP437 box drawing characters.
const std::string kSingleTop = "\xDA" + std::string(77, '\xC4') + "\xBF";
const std::string kSingleBottom = "\xC0" + std::string(77, '\xC4') + "\xD9";
const std::string kSingleEmpty = "\xB3" + std::string(77, ' ') + "\xB3";
// The space after \xB3 also ends the hex escape; a C directly behind it would be read as another
// hex digit.
const std::string kTrailerLine =
    "\xB3 Compiled using Vellumex v1.50 - Freeware for the Sysops of Opus and FidoNet \xB3";

TEST(MakerNotice, HasFortySixCharactersAfterASpaceHyphenSpace) {
  static_assert(sizeof(MakerNotice) - 1 == 46, "the trailer line is 79 characters wide");
  EXPECT_EQ(std::strlen(MakerNotice), 46u);
  EXPECT_EQ(std::string(MakerNotice).substr(0, 3), " - ");
}

// The width is a minimum: 123456 at width 5 keeps its six digits. The last value does not fit 32
// bits.
TEST(ZeroPadded, FillsWithZerosUpToTheWidth) {
  struct Case {
    std::int64_t Value;
    int Width;
    const char* Text;
  } cases[] = {
      {0, 5, "00000"},          {1, 5, "00001"},          {12, 5, "00012"},
      {99999, 5, "99999"},      {123456, 5, "123456"},    {0, 9, "000000000"},
      {345678, 9, "000345678"}, {1234567890, 9, "1234567890"}, {5000000000LL, 9, "5000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZeroPadded(c.Value, c.Width), c.Text) << c.Value;
}

using AreaTotals = ListFixture;

// One row of input counts and settings with the complete text expected in each list; an empty
// string means that nothing may be written.
struct TotalsCase {
  const char* What;
  bool NewFile, NoTotal;
  std::int64_t Files, Bytes, NewFiles, NewBytes;
  std::string Master, New;
};

TEST_F(AreaTotals, LinesFollowTheCountsAndSettings) {
  // The master line needs at least one file and no NOTOTAL. The new-files list needs NEWFILE: a
  // count of 0 gives the "No NEW files" line even under NOTOTAL, a positive count gives a total
  // unless NOTOTAL is set, and -1 gives nothing. Totals begin with a blank line, the "No NEW
  // files" line does not, and a count of 1 takes the singular.
  const TotalsCase cases[] = {
      {"one file", false, false, 1, 1234, 0, 0, "\r\n> Total of 1 file (1234 bytes) in this Area\r\n", ""},
      {"none new", true, false, 12, 345678, 0, 0,
       "\r\n> Total of 12 files (345678 bytes) in this Area\r\n", "> No NEW files in this area.\r\n"},
      {"one new", true, false, 12, 345678, 1, 100,
       "\r\n> Total of 12 files (345678 bytes) in this Area\r\n",
       "\r\n> Total of 1 NEW file (100 bytes) in this Area\r\n"},
      {"three new", true, false, 3, 300, 3, 300, "\r\n> Total of 3 files (300 bytes) in this Area\r\n",
       "\r\n> Total of 3 NEW files (300 bytes) in this Area\r\n"},
      {"new ones without NEWFILE", false, false, 3, 300, 2, 200,
       "\r\n> Total of 3 files (300 bytes) in this Area\r\n", ""},
      {"NOTOTAL, none new", true, true, 12, 345678, 0, 0, "", "> No NEW files in this area.\r\n"},
      {"NOTOTAL, some new", true, true, 12, 345678, 2, 20, "", ""},
      {"Files.Bbs not opened", true, false, 0, 0, -1, 0, "", ""},
      {"empty Files.Bbs", true, false, 0, 0, 0, 0, "", "> No NEW files in this area.\r\n"},
      {"beyond 32 bits", false, false, 2, 5000000000LL, 0, 0,
       "\r\n> Total of 2 files (5000000000 bytes) in this Area\r\n", ""},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Reopening clears what the previous row wrote, since the whole text is compared.
    OpenLists();
    run.Settings.NewFile = c.NewFile;
    run.Settings.NoTotal = c.NoTotal;
    run.Counts.AreaFiles = c.Files;
    run.Counts.AreaBytes = c.Bytes;
    run.Counts.AreaNewFiles = c.NewFiles;
    run.Counts.AreaNewBytes = c.NewBytes;
    WriteAreaTotals(run);
    EXPECT_EQ(Master(), c.Master);
    EXPECT_EQ(NewFiles(), c.New);
  }
  // Checked once after the loop, so it covers the output of every row.
  EXPECT_EQ(console, "");
}

class ListTrailer : public ListFixture {
 protected:
  // Type "1" yields the single-line frame that the kSingle constants spell out. A test wanting
  // another frame must choose it again before it writes the trailer.
  void SetUp() override {
    ListFixture::SetUp();
    run.Settings.BoxType = "1";
    ChooseBoxStyle(run.Settings.BoxType, run.Box);
    OpenLists();
  }
};

TEST_F(ListTrailer, MasterListGetsTheTotalsBoxAndIsClosed) {
  run.Counts.TotalFiles = 12;
  run.Counts.TotalBytes = 345678;
  run.Counts.TotalNewFiles = 3;
  run.Counts.TotalNewBytes = 300;
  // Text written beforehand shows that the trailer is appended, with a blank line between.
  host::WriteText(&run.Lists.Master, "listed before");
  host::WriteLineEnd(&run.Lists.Master);
  WriteListTrailer(run, ListKind::Master);
  EXPECT_FALSE(host::IsOpen(run.Lists.Master));
  EXPECT_FALSE(tree.Exists("lists/Allfiles.Lst"));  // replaced with the schedule's other outputs
  ASSERT_TRUE(host::PublishTextWrite(&run.Lists.Master));
  // Only the list named by the kind is closed; the other stays open for its own trailer.
  EXPECT_TRUE(host::IsOpen(run.Lists.NewFiles));
  // Totals are right-aligned with spaces, files to 5 places and bytes to 9; the console line below
  // pads the same numbers with zeros.
  const std::string totals =
      "\xB3 Total number of files =    12             Total number of bytes =    345678 \xB3";
  EXPECT_EQ(totals.size(), 79u);
  EXPECT_EQ(kTrailerLine.size(), 79u);
  EXPECT_EQ(tree.Read("lists/Allfiles.Lst"),
            Lines({"listed before", "", kSingleTop, totals, kSingleEmpty, kTrailerLine, kSingleBottom}));
  EXPECT_EQ(console, "ORGANIZING: Master Files List ..................... Files=00012 Bytes=000345678\n");
}

// Both pairs of totals are set to different values, so taking 12 and 345678 by mistake would show.
TEST_F(ListTrailer, NewFilesListUsesTheNewTotals) {
  run.Counts.TotalFiles = 12;
  run.Counts.TotalBytes = 345678;
  run.Counts.TotalNewFiles = 3;
  run.Counts.TotalNewBytes = 300;
  run.Settings.NewFile = true;
  WriteListTrailer(run, ListKind::NewFiles);
  EXPECT_FALSE(host::IsOpen(run.Lists.NewFiles));
  ASSERT_TRUE(host::PublishTextWrite(&run.Lists.NewFiles));
  EXPECT_EQ(tree.Read("lists/Newfiles.Lst"),
            Lines({"", kSingleTop,
                   "\xB3 Total number of files =     3             Total number of bytes =       300 \xB3",
                   kSingleEmpty, kTrailerLine, kSingleBottom}));
  EXPECT_EQ(console, "ORGANIZING: New Files List ........................ Files=00003 Bytes=000000300\n");
}

// Each number is one digit wider than its field, so the totals line grows from 79 to 81 characters
// while the other lines of the box stay at 79.
TEST_F(ListTrailer, WideTotalsWidenTheLineAndStayWholeOnTheConsole) {
  run.Counts.TotalFiles = 123456;
  run.Counts.TotalBytes = 1234567890;
  WriteListTrailer(run, ListKind::Master);
  ASSERT_TRUE(host::PublishTextWrite(&run.Lists.Master));
  EXPECT_EQ(tree.Read("lists/Allfiles.Lst"),
            Lines({"", kSingleTop,
                   "\xB3 Total number of files = 123456             Total number of bytes = 1234567890 \xB3",
                   kSingleEmpty, kTrailerLine, kSingleBottom}));
  EXPECT_EQ(console, "ORGANIZING: Master Files List ..................... Files=123456 Bytes=1234567890\n");
}

// Type "0" draws hyphens above and below and spaces at the sides, still 79 wide. The counts are
// left as the fixture provides them.
TEST_F(ListTrailer, EmptyListsShowZeros) {
  run.Settings.BoxType = "0";
  ChooseBoxStyle(run.Settings.BoxType, run.Box);
  WriteListTrailer(run, ListKind::Master);
  ASSERT_TRUE(host::PublishTextWrite(&run.Lists.Master));
  EXPECT_EQ(tree.Read("lists/Allfiles.Lst"),
            Lines({"", std::string(79, '-'),
                   "  Total number of files =     0             Total number of bytes =         0  ",
                   std::string(79, ' '),
                   "  Compiled using Vellumex v1.50 - Freeware for the Sysops of Opus and FidoNet  ",
                   std::string(79, '-')}));
  EXPECT_EQ(console, "ORGANIZING: Master Files List ..................... Files=00000 Bytes=000000000\n");
}

// A list on a full disk is not a finished list: the run ends when it is
// closed.
class FullDisk : public ListFixture {
 protected:
  // Drive D: stands for /dev, so D:\Full reaches /dev/full, a Linux device that can be opened but
  // refuses writes for lack of space. No lists are opened here; each test creates the one it
  // needs.
  void SetUp() override {
    ListFixture::SetUp();
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root() + ";D=/dev", true, tree.Root(), &bad)) << bad;
    run.Settings.BoxType = "1";
    ChooseBoxStyle(run.Settings.BoxType, run.Box);
  }

  // Turns the stop into a value that can be compared; 0 means that the trailer returned normally.
  int TrailerExitCode(ListKind kind) {
    try {
      WriteListTrailer(run, kind);
    } catch (const RunStop& stop) {
      return stop.ExitCode;
    }
    return 0;
  }
};

TEST_F(FullDisk, MasterListThatCannotBeWrittenEndsTheRun) {
  run.Settings.OutFile = "D:\\Full";
  // Creating the file must succeed, so that the failure can only come from writing or closing it.
  ASSERT_TRUE(host::CreateText(run.Settings.OutFile, &run.Lists.Master));
  run.Counts.TotalFiles = 1;
  run.Counts.TotalBytes = 10;
  EXPECT_EQ(TrailerExitCode(ListKind::Master), 1);
  // The list is closed even though its text could not be written.
  EXPECT_FALSE(host::IsOpen(run.Lists.Master));
  // The progress line comes first, so it is printed before the failure is reported. The last line
  // gives the host's path and reason.
  EXPECT_EQ(console,
            "ORGANIZING: Master Files List ..................... Files=00001 Bytes=000000010\n"
            "Unable to Write to selected Master File List 'D:\\Full'.\n"
            "  host file '/dev/full': No space left on device\n");
}

TEST_F(FullDisk, NewFilesListThatCannotBeWrittenEndsTheRun) {
  run.Settings.NewFile = true;
  run.Settings.NewFileName = "D:\\Full";
  ASSERT_TRUE(host::CreateText(run.Settings.NewFileName, &run.Lists.NewFiles));
  // Nothing was listed before, so the trailer's own text is enough to bring out the error.
  EXPECT_EQ(TrailerExitCode(ListKind::NewFiles), 1);
  EXPECT_EQ(console,
            "ORGANIZING: New Files List ........................ Files=00000 Bytes=000000000\n"
            "Unable to Write to selected New File List 'D:\\Full'.\n"
            "  host file '/dev/full': No space left on device\n");
}

// The counterpart to the two tests above: with the same drive setup but lists in the test tree, no
// RunStop is thrown and only the progress line appears.
TEST_F(FullDisk, ListOnAWorkingDiskIsNotReported) {
  OpenLists();
  EXPECT_EQ(TrailerExitCode(ListKind::Master), 0);
  EXPECT_EQ(console, "ORGANIZING: Master Files List ..................... Files=00000 Bytes=000000000\n");
}

}  // namespace
