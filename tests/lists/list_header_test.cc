/*
 * Checks the top of the two lists, from the creation of their files to the framed title box, and
 * the copying of text files into them. The header tests set the clock and settings, then run
 * ChooseBoxStyle, CreateLists and WriteListHeaders in that order on one RunState, and compare the
 * closed lists byte for byte. The order matters because the headers need both the frame characters
 * and open lists. The remaining tests call CreateLists or CopyTextFile directly, for lists that
 * cannot be created and for the handling of line ends, long lines and absent sources.
 */
#include "lists/list_header.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lists/box_style.h"
#include "lists/list_files.h"
#include "lists/list_fixture.h"

namespace {

// The box is 79 columns wide: 77 inside and one frame character at each side.
const std::string kSingleTop = "\xDA" + std::string(77, '\xC4') + "\xBF";
const std::string kSingleBottom = "\xC0" + std::string(77, '\xC4') + "\xD9";
const std::string kSingleEmpty = "\xB3" + std::string(77, ' ') + "\xB3";
const std::string kMay5Title = "Master List of ALL files in system on Friday, May 5, 1989 at 09:30";
const std::string kMay5NewTitle = "Master List of NEW files in system on Friday, May 5, 1989 at 09:30";
// The two blanks before the 7 are one separator and one blank of padding, as the day count is
// right-aligned in two columns.
const std::string kSevenDaysLegend =
    "    Files marked with * following the FileDate are less than  7 days old.    ";
const std::string kSevenDaysOnly =
    "     This listing only contains the files that are less than  7 days old.    ";

std::string Single(const std::string& inside) { return "\xB3" + inside + "\xB3"; }

class ListHeader : public ListFixture {
 protected:
  // Can be called again in one test once the lists are closed, since it creates both files afresh;
  // settings changed in between take effect.
  void Write(const char* box_type = "1") {
    run.Settings.BoxType = box_type;
    ChooseBoxStyle(run.Settings.BoxType, run.Box);
    CreateLists(run);
    WriteListHeaders(run);
  }
};

// The padding fills the title up to 77 columns: 77 - 66 leaves 11, split into 6 on the left and 5
// on the right.
TEST_F(ListHeader, ShortestTitleHasSixBlanksBeforeAndFiveAfter) {
  Write();
  EXPECT_EQ(Master(), Lines({kSingleTop, Single("      " + kMay5Title + "     "), kSingleBottom}));
  EXPECT_EQ(run.Titles.MasterTitle.size(), 66u);
  EXPECT_EQ(run.Titles.SpareWidth, 11);
  EXPECT_EQ(run.Titles.LeftPad.str(), "      ");
  EXPECT_EQ(run.Titles.RightPad.str(), "     ");
  // The full names stay in the clock texts, not the three-letter forms.
  EXPECT_EQ(run.Clock.WeekdayName.str(), "Friday");
  EXPECT_EQ(run.Clock.DayText.str(), "5");
  EXPECT_EQ(run.Clock.YearText.str(), "1989");
}

TEST_F(ListHeader, LongestTitleHasOneBlankBeforeAndNoneAfter) {
  // The title has 76 characters, so the spare width is 1 and the left side gets it. The 58 seconds
  // are dropped, not rounded up to the next minute.
  SetClock(1989, 9, 27, 23, 59, 58);
  Write();
  const std::string title = "Master List of ALL files in system on Wednesday, September 27, 1989 at 23:59";
  EXPECT_EQ(Master(), Lines({kSingleTop, Single(" " + title), kSingleBottom}));
  EXPECT_EQ(run.Titles.LeftLength, 1);
  EXPECT_EQ(run.Titles.RightLength, 0);
}

TEST_F(ListHeader, OddSpareWidthPutsTheExtraBlankOnTheLeft) {
  // A 68-character title leaves 9: 5 before it and 4 after it.
  SetClock(1989, 3, 6, 0, 5, 0);
  Write();
  // Hour and minute are padded to two digits but the day is not, so the title's width changes with
  // the day as well as with the names.
  const std::string title = "Master List of ALL files in system on Monday, March 6, 1989 at 00:05";
  EXPECT_EQ(Master(), Lines({kSingleTop, Single("     " + title + "    "), kSingleBottom}));
}

TEST_F(ListHeader, EvenSpareWidthIsSplitEqually) {
  // A 67-character title leaves 10: 5 and 5.
  SetClock(1989, 6, 2, 0, 5, 0);
  Write();
  const std::string title = "Master List of ALL files in system on Friday, June 2, 1989 at 00:05";
  EXPECT_EQ(Master(), Lines({kSingleTop, Single("     " + title + "     "), kSingleBottom}));
}

// The five lines of a master box from top to bottom, each with its frame characters already in
// place.
struct StyleCase {
  const char* Type;
  std::string Top, TitleLine, Empty, Legend, Bottom;
};

TEST_F(ListHeader, EachBoxStyleFramesTheMasterBox) {
  const std::string title = "      " + kMay5Title + "     ";
  const StyleCase cases[] = {
      {"0", std::string(79, '-'), " " + title + " ", std::string(79, ' '), " " + kSevenDaysLegend + " ",
       std::string(79, '-')},
      {"1", kSingleTop, "\xB3" + title + "\xB3", kSingleEmpty, "\xB3" + kSevenDaysLegend + "\xB3",
       kSingleBottom},
      {"2", "\xC9" + std::string(77, '\xCD') + "\xBB", "\xBA" + title + "\xBA",
       "\xBA" + std::string(77, ' ') + "\xBA", "\xBA" + kSevenDaysLegend + "\xBA",
       "\xC8" + std::string(77, '\xCD') + "\xBC"},
      {"3", "\xD6" + std::string(77, '\xC4') + "\xB7", "\xBA" + title + "\xBA",
       "\xBA" + std::string(77, ' ') + "\xBA", "\xBA" + kSevenDaysLegend + "\xBA",
       "\xD3" + std::string(77, '\xC4') + "\xBD"},
      {"4", "\xD5" + std::string(77, '\xCD') + "\xB8", "\xB3" + title + "\xB3",
       "\xB3" + std::string(77, ' ') + "\xB3", "\xB3" + kSevenDaysLegend + "\xB3",
       "\xD4" + std::string(77, '\xCD') + "\xBE"},
  };
  for (const StyleCase& style : cases) {
    SCOPED_TRACE(style.Type);
    // Flagging new files adds the empty line and the legend to the box; without it the box has
    // three lines, as in the tests above.
    run.Settings.FlagNew = true;
    Write(style.Type);
    // Closes the list as well as reading it, so the next style starts with a new file.
    const std::string master = Master();
    EXPECT_EQ(master, Lines({style.Top, style.TitleLine, style.Empty, style.Legend, style.Bottom}));
    for (const std::string& line : {style.Top, style.TitleLine, style.Empty, style.Legend, style.Bottom})
      EXPECT_EQ(line.size(), 79u);
  }
}

struct DaysCase {
  int Days;
  bool NoDate;
  const char* Flag;
  std::string Legend, OnlyLine;
};

// A count of 7 is written as " 7" and 14 as "14". Only the legend depends on the flag character
// and on NoDate, which makes it name FileSize in place of FileDate, the column the flag then
// follows.
TEST_F(ListHeader, LegendAndAgeLineCarryTheDayCountInTwoColumns) {
  const DaysCase cases[] = {
      {7, false, "*", kSevenDaysLegend, kSevenDaysOnly},
      {14, true, "+", "    Files marked with + following the FileSize are less than 14 days old.    ",
       "     This listing only contains the files that are less than 14 days old.    "},
      // Three digits widen both lines by one.
      {100, false, "*", "    Files marked with * following the FileDate are less than 100 days old.    ",
       "     This listing only contains the files that are less than 100 days old.    "},
  };
  for (const DaysCase& days : cases) {
    SCOPED_TRACE(days.Days);
    run.Settings.FlagNew = true;
    run.Settings.NewFile = true;
    run.Settings.FlagNewDays = days.Days;
    run.Settings.NoDate = days.NoDate;
    run.Settings.FlagChar = days.Flag;
    Write();
    EXPECT_EQ(Master(), Lines({kSingleTop, Single("      " + kMay5Title + "     "), kSingleEmpty,
                               Single(days.Legend), kSingleBottom}));
    EXPECT_EQ(NewFiles(), Lines({kSingleTop, Single("      " + kMay5NewTitle + "     "), kSingleEmpty,
                                 Single(days.OnlyLine), kSingleBottom}));
  }
}

// The header text stands above the box in both lists, while the extra text follows the box in the
// master list alone.
TEST_F(ListHeader, HeaderGoesIntoBothListsAndExtraIntoTheMasterListOnly) {
  const std::string long_line =
      "0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ"
      "this rest is dropped";
  // CR LF, a lone LF (files written on Linux) and a long line.
  tree.Write("VELLUMEX.HDR", "Welcome to The Opus Board\r\n" + long_line + "\r\nCall 555-1234\n");
  tree.Write("VELLUMEX.EXI", "Upload your files here.\r\n");
  run.Settings.FlagNew = true;
  run.Settings.NewFile = true;
  Write();
  // The first 80 characters of long_line; the remainder is cut off, not wrapped onto a line of its
  // own.
  const std::string cut = "0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ";
  EXPECT_EQ(Master(),
            Lines({"Welcome to The Opus Board", cut, "Call 555-1234", kSingleTop,
                   Single("      " + kMay5Title + "     "), kSingleEmpty, Single(kSevenDaysLegend),
                   kSingleBottom, "Upload your files here."}));
  EXPECT_EQ(NewFiles(),
            Lines({"Welcome to The Opus Board", cut, "Call 555-1234", kSingleTop,
                   Single("      " + kMay5NewTitle + "     "), kSingleEmpty, Single(kSevenDaysOnly),
                   kSingleBottom}));
}

TEST_F(ListHeader, EmptyHeaderFileGivesOneEmptyLineAndMissingExtraNothing) {
  // An empty file is not the same as a missing one: it still yields one empty line, whereas the
  // extra file, which does not exist here, yields none.
  tree.Write("VELLUMEX.HDR", "");
  run.Settings.NewFile = true;
  run.Settings.FlagNew = true;
  Write();
  EXPECT_EQ(Master(), Lines({"", kSingleTop, Single("      " + kMay5Title + "     "), kSingleEmpty,
                             Single(kSevenDaysLegend), kSingleBottom}));
  EXPECT_EQ(NewFiles(), Lines({"", kSingleTop, Single("      " + kMay5NewTitle + "     "), kSingleEmpty,
                               Single(kSevenDaysOnly), kSingleBottom}));
}

TEST_F(ListHeader, WithoutNewFileNoNewFilesListIsMade) {
  Write();
  Master();
  EXPECT_FALSE(tree.Exists("lists/Newfiles.Lst"));
  // A missing file alone would not rule out a list still being written, so the handle is checked
  // too.
  EXPECT_FALSE(host::IsOpen(run.Lists.NewFiles));
}

// The old file keeps its content until the new list is closed. The new list then takes over the
// host spelling already there, ALLFILES.LST, and no second file named Allfiles.Lst appears.
TEST_F(ListHeader, AnExistingListIsReplacedOnlyWhenFinished) {
  tree.Write("lists/ALLFILES.LST", std::string(5000, 'x'));
  Write();
  EXPECT_EQ(tree.Read("lists/ALLFILES.LST"), std::string(5000, 'x'));
  // Closed directly because Master() would read lists/Allfiles.Lst, which does not exist in this
  // test.
  host::CloseTextWrite(&run.Lists.Master);
  EXPECT_FALSE(tree.Exists("lists/Allfiles.Lst"));
  EXPECT_EQ(tree.Read("lists/ALLFILES.LST"),
            Lines({kSingleTop, Single("      " + kMay5Title + "     "), kSingleBottom}));
}

// A list that cannot be created ends the run with its message; a master
// list already begun gives way, and the previous lists stay.
TEST_F(ListHeader, AListThatCannotBeCreatedEndsTheRunAndLeavesThePreviousOnes) {
  // The first case fails on the master list, the second on the new-files list after the master
  // list has been begun.
  struct Case {
    const char* OutFile;
    const char* NewFileName;
    std::string Message;
  } cases[] = {
      {"C:\\Nowhere\\Allfiles.Lst", "C:\\Lists\\Newfiles.Lst",
       "Unable to Write to selected Master File List 'C:\\Nowhere\\Allfiles.Lst'.\n"
       "  host file '" + tree.Root() + "/Nowhere/Allfiles.Lst': No such file or directory\n"},
      {"C:\\Lists\\Allfiles.Lst", "C:\\Nowhere\\Newfiles.Lst",
       "Unable to Write to selected New File List 'C:\\Nowhere\\Newfiles.Lst'.\n"
       "  host file '" + tree.Root() + "/Nowhere/Newfiles.Lst': No such file or directory\n"},
  };
  tree.Write("lists/Allfiles.Lst", "previous master list");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.OutFile);
    console.clear();
    // A new RunState for each case keeps list handles of one failed run out of the next; only the
    // settings are carried over.
    RunState fresh;
    fresh.Settings = run.Settings;
    fresh.Settings.NewFile = true;
    fresh.Settings.OutFile = c.OutFile;
    fresh.Settings.NewFileName = c.NewFileName;
    try {
      CreateLists(fresh);
      FAIL() << "the run went on";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.ExitCode, 1);
    }
    EXPECT_EQ(console, c.Message);
  }
  EXPECT_EQ(tree.Read("lists/Allfiles.Lst"), "previous master list");
  // A single entry, the previous master list, shows that the list begun in the second case left no
  // partial file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Path("lists")),
                          std::filesystem::directory_iterator()), 1);
}

class CopyText : public ListFixture {
 protected:
  // Opens the lists anew for each source, so the result holds the copied text and nothing from an
  // earlier call.
  std::string Copy(const std::string& bytes) {
    tree.Write("SOURCE.TXT", bytes);
    OpenLists();
    CopyTextFile("C:\\Source.Txt", &run.Lists.Master);
    return Master();
  }
};

// CR LF, a lone LF and a lone CR each end a line, and every copied line ends in CR LF. The byte
// 0x1A ends the text: what follows it is dropped, but the line before it is still completed. Lines
// are cut at 80 characters, so 81 and 2000 both give 80, and bytes above 0x7F pass unchanged.
TEST_F(CopyText, LinesAreCopiedWithCrLfEnds) {
  struct Case {
    std::string Source, Copied;
  } cases[] = {
      {"", "\r\n"},
      {"one", "one\r\n"},
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"one\r\n\r\n", "one\r\n\r\n"},
      {"one\ntwo\rthree\r\n", "one\r\ntwo\r\nthree\r\n"},
      {"one\r\ntwo\x1A" "after the end mark", "one\r\ntwo\r\n"},
      {"\x80\x82\x9A\xE1 accents stay\r\n", "\x80\x82\x9A\xE1 accents stay\r\n"},
      {std::string(81, 'a') + "\r\nnext\r\n", std::string(80, 'a') + "\r\nnext\r\n"},
      {std::string(2000, 'b') + "\r\n", std::string(80, 'b') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Source.substr(0, 20));
    EXPECT_EQ(Copy(c.Source), c.Copied);
  }
}

// A missing file, a directory and an unmapped drive are all passed over without a message or an
// empty line.
TEST_F(CopyText, MissingSourceOrDirectoryWritesNothing) {
  OpenLists();
  tree.MakeDir("ADIR");
  CopyTextFile("C:\\Missing.Txt", &run.Lists.Master);
  CopyTextFile("C:\\Adir", &run.Lists.Master);
  CopyTextFile("Q:\\Unmapped.Txt", &run.Lists.Master);
  EXPECT_EQ(Master(), "");
  EXPECT_EQ(console, "");
}

// A source that is the list being written (EXTRA naming OUTFILE) is the
// previous list as it stands on disk, never the one being written.
TEST_F(CopyText, SourceThatIsTheListItselfIsThePreviousList) {
  tree.Write("lists/Allfiles.Lst", "yesterday\r\n");
  OpenLists();
  std::string written;
  // Each line is 82 bytes with its CR LF, so 82000 bytes go into the new list before the copy
  // starts; none of them may come back through the source.
  for (int i = 0; i < 1000; ++i) written += std::string(80, 'n') + "\r\n";
  host::WriteText(&run.Lists.Master, written);
  CopyTextFile(run.Settings.OutFile, &run.Lists.Master);
  EXPECT_EQ(Master(), written + "yesterday\r\n");
}

}  // namespace
