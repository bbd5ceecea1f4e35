// The real-world Files.Bbs samples listed with MULTILINE: their indented
// lines follow the file above them, in the master list and the new-files
// list, with dates and without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/files_bbs.h"
#include "areas/area_listing_fixture.h"
#include "support/realworld_samples.h"

namespace {

// Sum of the fields before the description: 13 for the name, 7 for the size, 9 for the date and 2
// for the new-file mark make 31. Lines are kept to 79 characters, which leaves 48 for the text,
// and that is where the long descriptions expected below break off.
const std::string kIn(31, ' ');       // the description column with dates
// Without the 9 characters of the date the column is 13 + 7 + 2 = 22, so 57 characters of text
// fit. Descriptions cut in the dated tests therefore come out longer in the NODATE ones.
const std::string kUndated(22, ' ');  // and with NODATE

// Puts a whole sample in place as the area's Files.Bbs and lists it with MULTILINE on. A test adds
// its files and sets its options first, then calls UseSample and ListFilesBbs. A name in the
// sample with no added file comes out as an offline line.
class RealWorldMultiLineTest : public ListingTest {
 protected:
  // MultiLine is set after the base SetUp, so nothing done there to the settings can undo it.
  void SetUp() override {
    ListingTest::SetUp();
    run.Settings.MultiLine = true;
  }
  // The time is set after the file is written, so that the write cannot replace it. Noon on 1 June
  // 1989 keeps it the same from run to run.
  void UseSample(const std::string& name) {
    WriteFilesBbs(Sample(name));
    tree.SetTime(area + "/files.bbs", UtcSeconds(1989, 6, 1, 12));
  }
  // Lists the area again into fresh lists.
  void Relist() {
    // Settings stay as the test left them between listings, while the listing's counts start over:
    // the DIZ test below reads 4 offline lines after its second listing, not 8. A failed ASSERT
    // here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &run.Lists.Master));
    ASSERT_TRUE(host::CreateText("C:\\LISTS\\NEWFILES.LST", &run.Lists.NewFiles));
    ListFilesBbs(run);
  }
};

// Night Owl: every further line is led by 31 blanks and a "|", so it is
// written as it stood. ADR11A.ZIP is not there: its "<ASP>" line follows
// its offline line and, with KILLOFFLINE, goes with it, so AEROSOFT.ZIP's
// lines stay its own and no other file carries them.
TEST_F(RealWorldMultiLineTest, NightOwlBarLedRuns) {
  // The two dates fall on either side of what counts as new: the file of 9 June gets the "*" and
  // enters the new-files list, the one of 20 May does neither.
  AddFile("1WOLF3D.ZIP", 4096, 1989, 6, 9);
  AddFile("AEROSOFT.ZIP", 2048, 1989, 5, 20);
  UseSample("night_owl_7-1992.bbs");
  ListFilesBbs(run);
  // The indent of the sample is replaced by the description column, but blanks inside the text, as
  // after "game.", stay.
  const std::vector<std::string> wolf_more = {
      kIn + "| game.  Has 3-D \"fast\" game play, Soundblaster",
      kIn + "| sound effects.  Requires at least an 80286",
      kIn + "| CPU, VGA and Soundblaster.   <ASP>",
  };
  const std::vector<std::string> aerosoft = {
      "AEROSOFT.ZIP " "   2048" " 05-20-89" "  " "[0]  Aerosoft Fitness Log v2.4:",
      kIn + "| Track up to 999 individuals'",
      kIn + "| fitness training. Logs printed can",
      kIn + "| be submitted for the Presidential",
      kIn + "| Sports Award.  <ASP>",
  };
  std::vector<std::string> master = ListLines(Master());
  // The master list opens with an empty line, then gives one line for each of the sample's 667.
  ASSERT_EQ(master.size(), 668u);
  std::vector<std::string> head = {"", "1WOLF3D.ZIP  " "   4096" " 06-09-89" "* "
                                       "[0]  Wolfenstein 3-D - Shareware demo version "};
  head.insert(head.end(), wolf_more.begin(), wolf_more.end());
  // The offline mark fills the 16 characters of size and date together, so the description still
  // starts at column 31. Its 48 characters end at "WilsonWinWar"; the rest of the name shows up in
  // the NODATE test.
  head.push_back("ADR11A.ZIP   " " STORED OFF-LINE" "  " "[0]  Address book for Win 3.0. From WilsonWinWar");
  head.push_back(kIn + "|             <ASP>");
  head.insert(head.end(), aerosoft.begin(), aerosoft.end());
  head.push_back("ATH11.ZIP    " " STORED OFF-LINE" "  " "[0]  AROUND THE HOUSE v1.1 <ASP> - A home and");
  head.push_back(kIn + "| personal information manager. Track names,");
  EXPECT_EQ(std::vector<std::string>(master.begin(), master.begin() + 14), head);
  EXPECT_EQ(master.back(), kIn + "| words that are constantly missed.  <ASP>");
  // The first line is spelled out again because the new-files list leaves the "*" out and has two
  // blanks there. The further lines are the same in both lists.
  std::vector<std::string> fresh = {"", "1WOLF3D.ZIP  " "   4096" " 06-09-89" "  "
                                        "[0]  Wolfenstein 3-D - Shareware demo version "};
  fresh.insert(fresh.end(), wolf_more.begin(), wolf_more.end());
  EXPECT_EQ(NewFiles(), CrLfLines(fresh));
  EXPECT_EQ(run.Listing.CommentCount, 0);
  EXPECT_EQ(run.Listing.ListedCount, 2);
  // The counts account for the whole sample: 2 listed, 102 offline and no comments leave 667 - 104
  // = 563 further lines, the number given for this sample in the table at the end.
  EXPECT_EQ(run.Listing.OfflineCount, 102);
  EXPECT_EQ(run.Counts.AreaFiles, 2);

  // Every other file is offline: the list holds the two files' lines alone.
  run.Settings.KillOffline = true;
  Relist();
  // The first five lines of the head are the empty line, 1WOLF3D.ZIP and its three further lines.
  // ADR11A.ZIP and its "<ASP>" line come next there and must be gone, so AEROSOFT.ZIP follows
  // directly.
  std::vector<std::string> kept(head.begin(), head.begin() + 5);
  kept.insert(kept.end(), aerosoft.begin(), aerosoft.end());
  EXPECT_EQ(Master(), CrLfLines(kept));
  EXPECT_EQ(NewFiles(), CrLfLines(fresh));
}

// With NODATE the further lines must move left along with the description, to column 22. "OFFLINE"
// takes just the 7 characters of the size.
TEST_F(RealWorldMultiLineTest, NightOwlWithoutDates) {
  AddFile("1WOLF3D.ZIP", 4096, 1989, 6, 9);
  run.Settings.NoDate = true;
  UseSample("night_owl_7-1992.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  // The Wolfenstein text is 46 characters with its trailing blank, short of both limits, so it is
  // the same here as with dates: trailing blanks are not trimmed.
  EXPECT_EQ(std::vector<std::string>(master.begin(), master.begin() + 7),
            std::vector<std::string>({
                "",
                "1WOLF3D.ZIP  " "   4096" "* " "[0]  Wolfenstein 3-D - Shareware demo version ",
                kUndated + "| game.  Has 3-D \"fast\" game play, Soundblaster",
                kUndated + "| sound effects.  Requires at least an 80286",
                kUndated + "| CPU, VGA and Soundblaster.   <ASP>",
                "ADR11A.ZIP   " "OFFLINE" "  " "[0]  Address book for Win 3.0. From WilsonWinWare.",
                kUndated + "|             <ASP>",
            }));
  EXPECT_EQ(NewFiles(), CrLfLines({
                            "",
                            "1WOLF3D.ZIP  " "   4096" "  " "[0]  Wolfenstein 3-D - Shareware demo version ",
                            kUndated + "| game.  Has 3-D \"fast\" game play, Soundblaster",
                            kUndated + "| sound effects.  Requires at least an 80286",
                            kUndated + "| CPU, VGA and Soundblaster.   <ASP>",
                        }));
}

// The gus archive: further lines led by two TABs and two blanks, each run
// ended by a line of one blank, which stays a comment.
TEST_F(RealWorldMultiLineTest, GusArchiveTabLedRuns) {
  // The file of 5 June is new and the one of 1 June is not, so XIXIT.ZIP carries no "*" and stays
  // out of the new-files list.
  AddFile("ZONE66G.ZIP", 700000, 1989, 6, 5);
  AddFile("XIXIT.ZIP", 12, 1989, 6, 1);
  UseSample("gus_archive-toastednet.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> zone = {
      "ZONE66G.ZIP  " " 700000" " 06-05-89" "* " "[00] **ZONE 66**  Add-on Gravis Ultrasound",
      kIn + "musical sound track for Zone 66.  Requires",
      kIn + "Zone 66.  [Sysops,  if you're downloading",
      kIn + "the game to post on your BBS,  please be",
      kIn + "sure to post this one too]",
  };
  // The first description is cut after "Realms! ", its 48th character, which drops the two closing
  // block characters. The second line has room for its own, as do both in the NODATE test.
  const std::vector<std::string> xixit = {
      "XIXIT.ZIP    " "     12" " 06-01-89" "  " "[00] \xB0\xB1  TERMINAL VELOCITY v1.2 from 3D Realms! ",
      kIn + "\xB0\xB1   Shareware Episode v1.1 - v1.2 Patch   \xB1\xB0",
      kIn + "This patch will update your shareware copy of",
      kIn + "Terminal Velocity v1.1 to v1.2. This patch",
      kIn + "requires that you currently have your copy of",
      kIn + "the game installed.  If you have the CD-ROM",
      kIn + "or the disk based registered version, then",
      kIn + "you need a different file.  From 3D Realms.",
  };
  std::vector<std::string> head = {""};
  head.insert(head.end(), zone.begin(), zone.end());
  // The single blanks are the sample's separators, written as read. Each ends the run of the file
  // above it, so "GUS Patch." belongs to XWINGUPD.ZIP alone.
  head.insert(head.end(), {" ", "XWINGUPD.ZIP " " STORED OFF-LINE" "  " "[00] Xwing/Tie Fighter",
                           kIn + "GUS Patch.", " "});
  head.insert(head.end(), xixit.begin(), xixit.end());
  head.push_back(" ");
  std::vector<std::string> master = ListLines(Master());
  ASSERT_EQ(master.size(), 182u);
  EXPECT_EQ(std::vector<std::string>(master.begin(), master.begin() + 19), head);
  std::vector<std::string> fresh = {"", "ZONE66G.ZIP  " " 700000" " 06-05-89" "  "
                                        "[00] **ZONE 66**  Add-on Gravis Ultrasound"};
  // Starts at the second line of zone, since the first differs by its "*".
  fresh.insert(fresh.end(), zone.begin() + 1, zone.end());
  EXPECT_EQ(NewFiles(), CrLfLines(fresh));
  // No TAB-led line is an offline line any more: 48 file lines, 2 there.
  EXPECT_EQ(run.Listing.CommentCount, 40);
  // 181 lines less 40 comments and 93 further lines leave 48 file lines; two of them are on disk.
  EXPECT_EQ(run.Listing.OfflineCount, 46);

  // KILLOFFLINE: XWINGUPD.ZIP's "GUS Patch." goes with it; the separators
  // stay.
  run.Settings.KillOffline = true;
  Relist();
  master = ListLines(Master());
  // The empty first line, the 40 comments, and the 5 and 8 lines of the two files on disk.
  ASSERT_EQ(master.size(), 1u + 40u + 5u + 8u);
  std::vector<std::string> kept = {""};
  kept.insert(kept.end(), zone.begin(), zone.end());
  // Two separators now stand together: the one that ended ZONE66G.ZIP's run and the one that ended
  // the dropped XWINGUPD.ZIP's.
  kept.insert(kept.end(), {" ", " "});
  kept.insert(kept.end(), xixit.begin(), xixit.end());
  kept.push_back(" ");
  EXPECT_EQ(std::vector<std::string>(master.begin(), master.begin() + 17), kept);

  // NOCOMMENTS drops the separators and keeps every further line.
  run.Settings.KillOffline = false;
  run.Settings.NoComments = true;
  Relist();
  master = ListLines(Master());
  // Only the 40 comments are missing from the full 182 lines. Offline files are back, as
  // KillOffline was switched off again.
  ASSERT_EQ(master.size(), 1u + 181u - 40u);
  std::vector<std::string> packed = {""};
  packed.insert(packed.end(), zone.begin(), zone.end());
  packed.insert(packed.end(), {"XWINGUPD.ZIP " " STORED OFF-LINE" "  " "[00] Xwing/Tie Fighter", kIn + "GUS Patch."});
  packed.insert(packed.end(), xixit.begin(), xixit.end());
  EXPECT_EQ(std::vector<std::string>(master.begin(), master.begin() + 16), packed);
  EXPECT_EQ(NewFiles(), CrLfLines(fresh));
  EXPECT_EQ(run.Listing.CommentsWritten, 0);
}

TEST_F(RealWorldMultiLineTest, GusArchiveWithoutDates) {
  AddFile("ZONE66G.ZIP", 700000, 1989, 6, 5);
  AddFile("XIXIT.ZIP", 12, 1989, 6, 1);
  run.Settings.NoDate = true;
  UseSample("gus_archive-toastednet.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  EXPECT_EQ(std::vector<std::string>(master.begin(), master.begin() + 12),
            std::vector<std::string>({
                "",
                "ZONE66G.ZIP  " " 700000" "* " "[00] **ZONE 66**  Add-on Gravis Ultrasound",
                kUndated + "musical sound track for Zone 66.  Requires",
                kUndated + "Zone 66.  [Sysops,  if you're downloading",
                kUndated + "the game to post on your BBS,  please be",
                kUndated + "sure to post this one too]",
                " ",
                "XWINGUPD.ZIP " "OFFLINE" "  " "[00] Xwing/Tie Fighter",
                kUndated + "GUS Patch.",
                " ",
                "XIXIT.ZIP    " "     12" "  " "[00] \xB0\xB1  TERMINAL VELOCITY v1.2 from 3D Realms! \xB1\xB0",
                kUndated + "\xB0\xB1   Shareware Episode v1.1 - v1.2 Patch   \xB1\xB0",
            }));
  EXPECT_EQ(NewFiles(), CrLfLines({
                            "",
                            "ZONE66G.ZIP  " " 700000" "  " "[00] **ZONE 66**  Add-on Gravis Ultrasound",
                            kUndated + "musical sound track for Zone 66.  Requires",
                            kUndated + "Zone 66.  [Sysops,  if you're downloading",
                            kUndated + "the game to post on your BBS,  please be",
                            kUndated + "sure to post this one too]",
                        }));
}

// The Synchronet-style list: each long description on one line led by a
// blank; the last run is ended by the file's last, empty line.
TEST_F(RealWorldMultiLineTest, SynchronetRunEndedByAnEmptyLine) {
  AddFile("WI.ZIP", 77, 1989, 6, 7);
  UseSample("synchronet_style_filelist-unknown1.bbs");
  ListFilesBbs(run);
  std::vector<std::string> master = ListLines(Master());
  ASSERT_EQ(master.size(), 182u);
  // The row of dashes is one of this sample's two comments; the empty line at its end is the
  // other. WINDOWS is read as the name of a file, and its description is cut at 8 + 39 + 1 = 48
  // characters.
  EXPECT_EQ(std::vector<std::string>(master.begin(), master.begin() + 5),
            std::vector<std::string>({
                "",
                "WINDOWS      " " STORED OFF-LINE" "  " "Clip Art" + std::string(39, ' ') + "F",
                std::string(79, '-'),
                "15_GOAT.ZIP  " " STORED OFF-LINE" "  " "04/28/93 PCX Graphics of A Goat Ram",
                kIn + "PCX Graphics of A Goat Ram ",
            }));
  EXPECT_EQ(std::vector<std::string>(master.end() - 4, master.end()),
            std::vector<std::string>({
                "WI.ZIP       " "     77" " 06-07-89" "* " "01/02/94 Clipart Image of Wisconsin Map w/Counti",
                kIn + "Clipart Image of Wisconsin Map w/Counties in",
                kIn + "PCX and CGM format ",
                "",
            }));
  // The closing empty line is in the master list but not here: as a comment it ends WI.ZIP's run
  // and does not go along with the file.
  EXPECT_EQ(NewFiles(), CrLfLines({
                            "",
                            "WI.ZIP       " "     77" " 06-07-89" "  " "01/02/94 Clipart Image of Wisconsin Map w/Counti",
                            kIn + "Clipart Image of Wisconsin Map w/Counties in",
                            kIn + "PCX and CGM format ",
                        }));
  EXPECT_EQ(run.Listing.CommentCount, 2);

  run.Settings.NoDate = true;
  Relist();
  master = ListLines(Master());
  // The same description now runs to 57 characters, up to "PCX" instead of "w/Counti".
  EXPECT_EQ(std::vector<std::string>(master.end() - 4, master.end()),
            std::vector<std::string>({
                "WI.ZIP       " "     77" "* " "01/02/94 Clipart Image of Wisconsin Map w/Counties in PCX",
                kUndated + "Clipart Image of Wisconsin Map w/Counties in",
                kUndated + "PCX and CGM format ",
                "",
            }));
  EXPECT_EQ(NewFiles(), CrLfLines({
                            "",
                            "WI.ZIP       " "     77" "  " "01/02/94 Clipart Image of Wisconsin Map w/Counties in PCX",
                            kUndated + "Clipart Image of Wisconsin Map w/Counties in",
                            kUndated + "PCX and CGM format ",
                        }));
}

// BFDS: lower-case names, further lines led by 33 blanks; a "+" or a row of
// dashes that leads the text stays as written; an 80-character line loses
// its last character as it is read.
TEST_F(RealWorldMultiLineTest, BfdsPlusLedAndLongLines) {
  // The date and size in the expected descriptions are the sample's own text. The fields before
  // them come from the files added here.
  AddFile("ALMDN102.ZIP", 53363, 1989, 6, 1);
  AddFile("BATKIT57.ZIP", 88438, 1989, 6, 1);
  UseSample("bfds_fidonet_archive.excerpt.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  ASSERT_EQ(master.size(), 585u);
  EXPECT_EQ(std::vector<std::string>(master.begin() + 111, master.begin() + 120),
            std::vector<std::string>({
                "ALMDN102.ZIP " "  53363" " 06-01-89" "  " "12/15/2010 06:36 PM  53363 Bytes",
                kIn + "Alarm v1.02 - by Dale Nurden",
                kIn + "-------------------------------------",
                kIn + "+ DOS based alarm clock to remind you of up",
                kIn + "to 100 important events.",
                kIn + "Small (2.8k) TSR module also includes a",
                kIn + "hotkey-activated popup clock/status bar, and",
                kIn + "clock can be loaded separately, in an even",
                kIn + "smaller TSR, if alarms are not required.",
            }));
  EXPECT_EQ(master[120], kIn + "+ Requires 286 or greater with 128k memory.");
  EXPECT_EQ(master[424], "BATKIT57.ZIP " "  88438" " 06-01-89" "  " "12/15/2010 06:45 PM  88438 Bytes");
  // The 33 blanks and these 46 characters make 79, so the 80th is lost on reading. The line
  // written is only 31 + 46 = 77 long, so the limit on output plays no part.
  EXPECT_EQ(master[430], kIn + "time-out, display formatting & branching, more");
  EXPECT_EQ(run.Listing.CommentCount, 0);
  // 584 lines less 498 further lines are 86 file lines, two of them on disk.
  EXPECT_EQ(run.Listing.OfflineCount, 84);
}

// A FILE_ID.DIZ put in place of a Files.Bbs: its centred last line is now a
// further line of the offline "file" AND, and goes with it.
TEST_F(RealWorldMultiLineTest, DizInPlaceOfFilesBbs) {
  UseSample("edandd_door-diz_as_files.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  // The empty line, four lines taken as files by their first word, and one further line.
  ASSERT_EQ(master.size(), 6u);
  EXPECT_EQ(master[4], "AND          " " STORED OFF-LINE" "  " "Options! Multi-Node Compatible.");
  EXPECT_EQ(master[5], kIn + "**FREEWARE**");
  EXPECT_EQ(run.Listing.CommentCount, 0);
  run.Settings.KillOffline = true;
  Relist();
  EXPECT_EQ(Master(), CrLfLines({""}));
  // Offline files are counted even when KILLOFFLINE keeps them out of the list.
  EXPECT_EQ(run.Listing.OfflineCount, 4);
}

// An indent deeper than the description column is not kept: the 34 blanks become 31.
TEST_F(RealWorldMultiLineTest, ExpandingYourBbsIndentOf34Blanks) {
  UseSample("expanding_your_bbs-1995.excerpt.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  EXPECT_EQ(std::vector<std::string>(master.begin(), master.begin() + 4),
            std::vector<std::string>({
                "",
                "1LINE14B.ZIP " " STORED OFF-LINE" "  " "55475  03-27-92  {THP}'s One Liners Door v1.4b (",
                kIn + "designed to load in login, to let users add a",
                kIn + "line of garble, displays last few callers,",
            }));
}

// A line of blanks or TABs alone does not count as indented. That is what makes the gus archive's
// one-blank separators comments, which end a run instead of continuing it.
bool IsIndented(const std::string& line) {
  return !line.empty() && (line[0] == ' ' || line[0] == '\t') && line.find_first_not_of(" \t") != std::string::npos;
}

// What is expected of one sample listed over an area without its files. The lines not counted as
// comments or continuations must be file lines, as in 181 - 40 - 93 = 48 for the gus archive.
struct MultiLineSample {
  const char* File;
  std::size_t Lines;
  long Comments;       // with MULTILINE
  long Continuations;  // lines that follow a file line
};

// A class of its own, so that the tests above run once and only the TEST_P below runs for each
// sample.
class RealWorldMultiLineSampleTest : public RealWorldMultiLineTest,
                                     public ::testing::WithParamInterface<MultiLineSample> {};

// Over a directory that holds none of the named files every line still gives
// one line of the master list: a comment as read, a file line its offline
// line, a continuation line its text from the description column. A sample
// without continuation lines lists as it does without MULTILINE.
TEST_P(RealWorldMultiLineSampleTest, EveryLineKeepsItsPlace) {
  const MultiLineSample& c = GetParam();
  UseSample(c.File);
  ListFilesBbs(run);
  const std::vector<std::string> input = SampleLines(Sample(c.File));
  const std::vector<std::string> master = ListLines(Master());
  // Both sizes are asserted, not just expected, because the loop below reads master[i + 1] for
  // each input line.
  ASSERT_EQ(input.size(), c.Lines);
  ASSERT_EQ(master.size(), 1 + c.Lines);
  EXPECT_EQ(run.Listing.CommentCount, c.Comments);
  EXPECT_EQ(run.Listing.CommentsWritten, c.Comments);
  EXPECT_EQ(run.Listing.OfflineCount + run.Listing.ListedCount,
            static_cast<long>(c.Lines) - c.Comments - c.Continuations);
  long continuations = 0;
  // True while the last line that was not a continuation was a file line. An indented line met
  // while it is false is a comment.
  bool in_run = false;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const std::string& line = input[i];
    const std::string& out = master[i + 1];
    EXPECT_LE(out.size(), 79u) << c.File << " line " << i + 1;
    if (in_run && IsIndented(line)) {
      ++continuations;
      // The expected text is worked out from the input: indent removed, description column put in
      // front, the whole cut to 79 characters.
      EXPECT_EQ(out, (kIn + line.substr(line.find_first_not_of(" \t"))).substr(0, 79)) << c.File << " line " << i + 1;
      // Leaves in_run true, so that the next indented line belongs to the same file.
      continue;
    }
    // A file line starts with something other than a blank, a TAB or a dash. File lines are
    // checked here for length only; their number was checked by the sum above.
    in_run = !line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '-';
    if (!in_run) {
      EXPECT_EQ(out, line) << c.File << " line " << i + 1;
    }
  }
  EXPECT_EQ(continuations, c.Continuations);
  EXPECT_EQ(NewFiles(), CrLfLines({""}));

  if (c.Continuations != 0) return;
  // Saved before Relist creates the lists anew, to compare the listing without MULTILINE against
  // it in full.
  const std::string with = CrLfLines(master);
  run.Settings.MultiLine = false;
  Relist();
  EXPECT_EQ(Master(), with);
}

// A new sample needs its three counts worked out by hand. The five rows with 0 continuations also
// go through the second listing, without MULTILINE.
INSTANTIATE_TEST_SUITE_P(
    Samples, RealWorldMultiLineSampleTest,
    ::testing::Values(MultiLineSample{"aminet_amiga_cdrom-walnut_creek-1994.bbs", 82, 10, 0},
                      MultiLineSample{"aminet_cd_10-1996.bbs", 22, 0, 0},
                      MultiLineSample{"bfds_fidonet_archive.excerpt.bbs", 584, 0, 498},
                      MultiLineSample{"cpm_cdrom-walnut_creek-1994.bbs", 251, 5, 0},
                      MultiLineSample{"edandd_door-diz_as_files.bbs", 5, 0, 1},
                      MultiLineSample{"expanding_your_bbs-1995.excerpt.bbs", 607, 0, 477},
                      MultiLineSample{"gus_archive-toastednet.bbs", 181, 40, 93},
                      MultiLineSample{"night_owl_7-1992.bbs", 667, 0, 563},
                      MultiLineSample{"project_gutenberg_cdrom-1994.bbs", 35, 10, 0},
                      MultiLineSample{"superhackerdocs-cp866.FILES.BBS", 131, 0, 0},
                      MultiLineSample{"synchronet_style_filelist-unknown1.bbs", 181, 2, 108}));

}  // namespace
