// MULTILINE: indented Files.Bbs lines after a file line are further lines of
// its description, written under each of its entry lines (and its offline
// line), never counted as comments or files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "areas/files_bbs.h"
#include "areas/area_listing_fixture.h"
#include "support/archivers.h"

namespace {

// Today is 10 June 1989, FLAGNEW 7 days, SHOWORPHAN, the new-files list
// written. Every kind of line that starts or ends a run of continuation
// lines, over five files that the lines list in full.
class MultiLineAreaTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    run.Settings.MultiLine = true;
    AddFile("GAME1.ZIP", 100, 1989, 6, 9);
    AddFile("GAME2.ZIP", 200, 1989, 5, 1);
    AddFile("GAME3.ZIP", 300, 1989, 6, 10);
    AddFile("TOOL.EXE", 50, 1989, 6, 1);
    AddFile("BARE.ZIP", 10, 1989, 6, 8);
    WriteFilesBbs(CrLfLines({
        "\tTab-led first line",
        "-- Games --",
        " Games of the month",
        "GAME?.ZIP  Three games",
        "           | first further line",
        "\t\tsecond further line",
        " ",
        "GONE.ZIP   Offline one",
        "  + was here once",
        "    and here",
        "TOOL.EXE   A tool",
        "   ",
        "   indented after a line of blanks",
        "BARE.ZIP",
        "\tBare's own text",
        "\tand more",
    }));
  }

  // The lines of the area, worked out by hand: further lines start in the
  // description column, 32 with dates and 23 with NODATE.
  static std::vector<std::string> Dated(bool kill_offline, bool comments) {
    const std::string in(31, ' ');
    std::vector<std::string> lines = {""};
    if (comments) lines.insert(lines.end(), {"\tTab-led first line", "-- Games --", " Games of the month"});
    for (const char* game : {"GAME1.ZIP    " "    100" " 06-09-89" "* " "Three games",
                             "GAME2.ZIP    " "    200" " 05-01-89" "  " "Three games",
                             "GAME3.ZIP    " "    300" " 06-10-89" "* " "Three games"})
      lines.insert(lines.end(), {game, in + "| first further line", in + "second further line"});
    if (comments) lines.push_back(" ");
    if (!kill_offline)
      lines.insert(lines.end(),
                   {"GONE.ZIP     " " STORED OFF-LINE" "  " "Offline one", in + "+ was here once", in + "and here"});
    lines.push_back("TOOL.EXE     " "     50" " 06-01-89" "  " "A tool");
    if (comments) lines.insert(lines.end(), {"   ", "   indented after a line of blanks"});
    lines.insert(lines.end(), {"BARE.ZIP     " "     10" " 06-08-89" "* " "Bare's own text", in + "and more"});
    return lines;
  }

  void ExpectCounters(long comments_written, long offline_written) const {
    EXPECT_EQ(run.Listing.ListedCount, 5);
    EXPECT_EQ(run.Listing.CommentCount, 6);
    EXPECT_EQ(run.Listing.CommentsWritten, comments_written);
    EXPECT_EQ(run.Listing.OfflineCount, 1);
    EXPECT_EQ(run.Listing.OfflineWritten, offline_written);
    EXPECT_EQ(run.Listing.OrphansWritten, 0);
    EXPECT_EQ(run.Counts.AreaFiles, 5);
    EXPECT_EQ(run.Counts.AreaBytes, 660);
    EXPECT_EQ(run.Counts.AreaNewFiles, 3);
    EXPECT_EQ(run.Counts.AreaNewBytes, 410);
  }

  const std::vector<std::string> kNewFiles = {
      "",
      "GAME1.ZIP    " "    100" " 06-09-89" "  " "Three games",
      std::string(31, ' ') + "| first further line",
      std::string(31, ' ') + "second further line",
      "GAME3.ZIP    " "    300" " 06-10-89" "  " "Three games",
      std::string(31, ' ') + "| first further line",
      std::string(31, ' ') + "second further line",
      "BARE.ZIP     " "     10" " 06-08-89" "  " "Bare's own text",
      std::string(31, ' ') + "and more",
  };
};

TEST_F(MultiLineAreaTest, FurtherLinesFollowEveryEntryAndTheOfflineLine) {
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines(Dated(false, true)));
  EXPECT_EQ(NewFiles(), CrLfLines(kNewFiles));
  ExpectCounters(6, 1);
  EXPECT_EQ(console, "");
}

TEST_F(MultiLineAreaTest, WithoutDatesTheFurtherLinesStartInColumn23) {
  run.Settings.NoDate = true;
  ListFilesBbs(run);
  const std::string in(22, ' ');
  EXPECT_EQ(Master(), CrLfLines({
                          "",
                          "\tTab-led first line",
                          "-- Games --",
                          " Games of the month",
                          "GAME1.ZIP    " "    100" "* " "Three games",
                          in + "| first further line",
                          in + "second further line",
                          "GAME2.ZIP    " "    200" "  " "Three games",
                          in + "| first further line",
                          in + "second further line",
                          "GAME3.ZIP    " "    300" "* " "Three games",
                          in + "| first further line",
                          in + "second further line",
                          " ",
                          "GONE.ZIP     " "OFFLINE" "  " "Offline one",
                          in + "+ was here once",
                          in + "and here",
                          "TOOL.EXE     " "     50" "  " "A tool",
                          "   ",
                          "   indented after a line of blanks",
                          "BARE.ZIP     " "     10" "* " "Bare's own text",
                          in + "and more",
                      }));
  EXPECT_EQ(NewFiles(), CrLfLines({
                            "",
                            "GAME1.ZIP    " "    100" "  " "Three games",
                            in + "| first further line",
                            in + "second further line",
                            "GAME3.ZIP    " "    300" "  " "Three games",
                            in + "| first further line",
                            in + "second further line",
                            "BARE.ZIP     " "     10" "  " "Bare's own text",
                            in + "and more",
                        }));
}

TEST_F(MultiLineAreaTest, KillOfflineDropsTheFurtherLinesWithTheOfflineLine) {
  run.Settings.KillOffline = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines(Dated(true, true)));
  ExpectCounters(6, 0);
}

// The further lines are descriptions, not comments: NOCOMMENTS keeps them.
// Comments dropped by it still end a run, so an indented line after one is
// a comment and goes too.
TEST_F(MultiLineAreaTest, NoCommentsKeepsTheFurtherLines) {
  run.Settings.NoComments = true;
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines(Dated(false, false)));
  EXPECT_EQ(NewFiles(), CrLfLines(kNewFiles));
  ExpectCounters(0, 1);
}

// Without MULTILINE the same Files.Bbs lists as it always did: TAB-led
// lines are file lines with an empty name, blank-led lines comments.
TEST_F(MultiLineAreaTest, WithoutMultiLineEveryIndentedLineIsWhatItWas) {
  run.Settings.MultiLine = false;
  ListFilesBbs(run);
  const std::string tab_offline = "             " " STORED OFF-LINE" "  ";
  EXPECT_EQ(Master(), CrLfLines({
                          "",
                          tab_offline + "Tab-led first line",
                          "-- Games --",
                          " Games of the month",
                          "GAME1.ZIP    " "    100" " 06-09-89" "* " "Three games",
                          "GAME2.ZIP    " "    200" " 05-01-89" "  " "Three games",
                          "GAME3.ZIP    " "    300" " 06-10-89" "* " "Three games",
                          "           | first further line",
                          tab_offline + "second further line",
                          " ",
                          "GONE.ZIP     " " STORED OFF-LINE" "  " "Offline one",
                          "  + was here once",
                          "    and here",
                          "TOOL.EXE     " "     50" " 06-01-89" "  " "A tool",
                          "   ",
                          "   indented after a line of blanks",
                          "BARE.ZIP     " "     10" " 06-08-89" "* " "No description given at upload",
                          tab_offline + "Bare's own text",
                          tab_offline + "and more",
                      }));
  EXPECT_EQ(run.Listing.CommentCount, 8);
  EXPECT_EQ(run.Listing.OfflineCount, 5);
}

// A continuation line is read as its first 79 characters like every line,
// then written from the description column and cut at column 79; a TAB
// inside it stays. A file line without a description takes the first one,
// cut as a description is.
TEST_F(ListingTest, LongContinuationLinesAreCutAtColumn79) {
  run.Settings.MultiLine = true;
  const std::string text = "123456789a123456789b123456789c123456789d123456789e123456789f123456789g123456789h";
  AddFile("LONG.ZIP", 1, 1989, 1, 1);
  AddFile("EMPTY.ZIP", 2, 1989, 1, 1);
  WriteFilesBbs(CrLfLines({"LONG.ZIP Long one", "\t" + text + text, "  A\tB", "EMPTY.ZIP   ",
                           "    " + text, "    last"}));
  ListFilesBbs(run);
  const std::string in(31, ' ');
  EXPECT_EQ(Master(), CrLfLines({"",
                                 "LONG.ZIP     " "      1" " 01-01-89" "  " "Long one",
                                 in + text.substr(0, 48),
                                 in + "A\tB",
                                 "EMPTY.ZIP    " "      2" " 01-01-89" "  " + text.substr(0, 48),
                                 in + "last"}));

  run.Settings.NoDate = true;
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &run.Lists.Master));
  ListFilesBbs(run);
  const std::string undated(22, ' ');
  EXPECT_EQ(Master(), CrLfLines({"",
                                 "LONG.ZIP     " "      1" "  " "Long one",
                                 undated + text.substr(0, 57),
                                 undated + "A\tB",
                                 "EMPTY.ZIP    " "      2" "  " + text.substr(0, 57),
                                 undated + "last"}));
}

// USEDIZ reads a file's own description only for a file line that gives
// none: one with continuation lines gives one.
TEST_F(ListingTest, UseDizReadsNoArchiveOfAFileLineWithContinuationLines) {
  run.Settings.MultiLine = true;
  run.Settings.UseDiz = true;
  for (const std::string name : {"OWN.ZIP", "MORE.ZIP", "BOTH.ZIP"}) {
    tree.Write("src/FILE_ID.DIZ", "Inside " + name + "\r\nits second line\r\n");
    ASSERT_TRUE(RunArchiver(tree, "src", "zip", {"-q", tree.Path("src/made.zip"), "FILE_ID.DIZ"}));
    std::filesystem::rename(tree.Path("src/made.zip"), tree.Path(area + "/" + name));
    tree.SetTime(area + "/" + name, UtcSeconds(1989, 1, 1, 12));
  }
  const std::string own_size = std::to_string(std::filesystem::file_size(tree.Path(area + "/OWN.ZIP")));
  const std::string more_size = std::to_string(std::filesystem::file_size(tree.Path(area + "/MORE.ZIP")));
  const std::string both_size = std::to_string(std::filesystem::file_size(tree.Path(area + "/BOTH.ZIP")));
  WriteFilesBbs(CrLfLines({"OWN.ZIP", "MORE.ZIP", "   Said in Files.Bbs", "   and more", "BOTH.ZIP Described",
                           "   further"}));
  ListFilesBbs(run);
  const std::string in(31, ' ');
  auto size = [](const std::string& digits) { return std::string(7 - digits.size(), ' ') + digits; };
  EXPECT_EQ(Master(), CrLfLines({"",
                                 "OWN.ZIP      " + size(own_size) + " 01-01-89" "  " "Inside OWN.ZIP",
                                 in + "its second line",
                                 "MORE.ZIP     " + size(more_size) + " 01-01-89" "  " "Said in Files.Bbs",
                                 in + "and more",
                                 "BOTH.ZIP     " + size(both_size) + " 01-01-89" "  " "Described",
                                 in + "further"}));
}

// Files.Bbs is read a batch of lines at a time. A group of seven lines
// (an entry and its further line, a comment, an offline line and its
// further line, an entry whose only text is on its further line), sixteen
// times over so that each of its lines falls at every place of a batch,
// lists the same lines each time.
TEST_F(ListingTest, EveryLineKeepsItsPlaceWhereverItFalls) {
  run.Settings.MultiLine = true;
  run.Settings.FlagNew = false;
  std::string files_bbs;
  std::vector<std::string> expected = {""};
  const std::string in(31, ' ');
  for (int i = 1000; i < 1016; ++i) {
    const std::string n = std::to_string(i);
    AddFile("F" + n + ".ZIP", 10, 1989, 1, 1);
    AddFile("G" + n + ".ZIP", 20, 1989, 1, 2);
    files_bbs += "F" + n + ".ZIP  File " + n + "\r\n" + "  more " + n + "\r\n" + "-- group " + n + " --\r\n" +
                 "X" + n + ".ZIP Gone\r\n" + "   was " + n + "\r\n" + "G" + n + ".ZIP\r\n" + "\tits own " + n +
                 "\r\n";
    expected.insert(expected.end(), {"F" + n + ".ZIP    " "     10" " 01-01-89" "  " "File " + n, in + "more " + n,
                                     "-- group " + n + " --", "X" + n + ".ZIP    " " STORED OFF-LINE" "  " "Gone",
                                     in + "was " + n, "G" + n + ".ZIP    " "     20" " 01-02-89" "  " "its own " + n});
  }
  WriteFilesBbs(files_bbs);
  ListFilesBbs(run);
  EXPECT_EQ(ListLines(Master()), expected);
  EXPECT_EQ(run.Listing.ListedCount, 32);
  EXPECT_EQ(run.Listing.CommentCount, 16);
  EXPECT_EQ(run.Listing.OfflineCount, 16);
  EXPECT_EQ(run.Listing.OrphansWritten, 0);
}

}  // namespace
