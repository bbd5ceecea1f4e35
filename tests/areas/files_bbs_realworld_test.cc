// Real Files.Bbs lists from BBS archives and CD-ROMs, listed over an area
// that holds a few of the files they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "areas/files_bbs.h"
#include "areas/files_bbs_line.h"
#include "areas/area_listing_fixture.h"
#include "run/dos_path.h"
#include "support/archivers.h"
#include "support/realworld_samples.h"

namespace {

bool IsComment(const std::string& line) { return line.empty() || line[0] == ' ' || line[0] == '-'; }

struct SampleCase {
  const char* File;
  std::size_t Lines;
  long Comments;
};

class RealWorldTest : public ListingTest, public ::testing::WithParamInterface<SampleCase> {
 protected:
  void UseSample(const std::string& name) {
    WriteFilesBbs(Sample(name));
    tree.SetTime(area + "/files.bbs", UtcSeconds(1989, 6, 1, 12));
  }
};

// Over a directory that holds none of the named files every line gives one
// line of the master list: comment lines exactly as read (cut to 79), file
// lines as offline lines.
TEST_P(RealWorldTest, EveryLineIsACommentCopyOrAnOfflineLine) {
  const SampleCase& c = GetParam();
  UseSample(c.File);
  ListFilesBbs(run);
  const std::vector<std::string> input = SampleLines(Sample(c.File));
  const std::vector<std::string> master = ListLines(Master());
  ASSERT_EQ(input.size(), c.Lines);
  ASSERT_EQ(master.size(), 1 + c.Lines);
  EXPECT_EQ(master[0], "");
  EXPECT_EQ(run.Listing.CommentCount, c.Comments);
  EXPECT_EQ(run.Listing.CommentsWritten, c.Comments);
  EXPECT_EQ(run.Listing.OfflineCount + run.Listing.ListedCount, static_cast<long>(c.Lines) - c.Comments);
  for (std::size_t i = 0; i < input.size(); ++i) {
    const std::string& out = master[i + 1];
    EXPECT_LE(out.size(), 79u) << c.File << " line " << i + 1;
    if (IsComment(input[i])) {
      EXPECT_EQ(out, input[i]) << c.File << " line " << i + 1;
    } else if (out.compare(0, 13, "FILES.BBS    ") != 0) {
      EXPECT_EQ(out.substr(13, 18), " STORED OFF-LINE  ") << c.File << " line " << i + 1;
    }
  }
  EXPECT_EQ(NewFiles(), CrLfLines({""}));
}

// The first plain 8.3 names that the sample's file lines give, upper-cased,
// each once (the BBS's own files left out).
std::vector<std::string> PlainNames(const std::vector<std::string>& lines, std::size_t most) {
  const std::regex plain("[A-Z0-9_-]{1,8}(\\.[A-Z0-9_-]{1,3})?");
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    if (IsComment(line) || names.size() == most) continue;
    const std::string name = UpperText(SplitFileLine(line, false).Name);
    if (!std::regex_match(name, plain) || name.find("BBS") != std::string::npos) continue;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// Without USEDIZ the lists do not depend on what the files hold: the named
// files and two orphans made ZIPs that carry a FILE_ID.DIZ give the very
// lists of plain files of the same sizes and dates.
TEST_P(RealWorldTest, WithoutUseDizTheFilesContentsChangeNothing) {
  const SampleCase& c = GetParam();
  UseSample(c.File);
  std::vector<std::string> names = PlainNames(SampleLines(Sample(c.File)), 12);
  names.push_back("ZZORPH1.ZIP");
  names.push_back("ZZORPH2.ZIP");
  for (const std::string& name : names) {
    tree.Write("src/FILE_ID.DIZ", "Own description of " + name + "\r\nSecond line\r\n");
    ASSERT_TRUE(RunArchiver(tree, "src", "zip", {"-q", tree.Path("src/made.zip"), "FILE_ID.DIZ"}));
    std::filesystem::rename(tree.Path("src/made.zip"), tree.Path(area + "/" + name));
    tree.SetTime(area + "/" + name, UtcSeconds(1989, 6, 8, 12));
  }
  ListFilesBbs(run);
  const std::string master = Master();
  const std::string new_files = NewFiles();
  // The same tree with USEDIZ: the orphans show what they carry.
  run.Settings.UseDiz = true;
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &run.Lists.Master));
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\NEWFILES.LST", &run.Lists.NewFiles));
  ListFilesBbs(run);
  EXPECT_NE(Master().find("* Own description of ZZORPH1.ZIP\r\n" + std::string(31, ' ') + "Second line\r\n"),
            std::string::npos);
  run.Settings.UseDiz = false;

  for (const std::string& name : names) {
    const std::string path = area + "/" + name;
    tree.Write(path, std::string(std::filesystem::file_size(tree.Path(path)), ' '));
    tree.SetTime(path, UtcSeconds(1989, 6, 8, 12));
  }
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &run.Lists.Master));
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\NEWFILES.LST", &run.Lists.NewFiles));
  ListFilesBbs(run);
  EXPECT_EQ(Master(), master);
  EXPECT_EQ(NewFiles(), new_files);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, RealWorldTest,
    ::testing::Values(SampleCase{"aminet_amiga_cdrom-walnut_creek-1994.bbs", 82, 10},
                      SampleCase{"aminet_cd_10-1996.bbs", 22, 0},
                      SampleCase{"bfds_fidonet_archive.excerpt.bbs", 584, 498},
                      SampleCase{"cpm_cdrom-walnut_creek-1994.bbs", 251, 5},
                      SampleCase{"edandd_door-diz_as_files.bbs", 5, 1},
                      SampleCase{"expanding_your_bbs-1995.excerpt.bbs", 607, 477},
                      SampleCase{"gus_archive-toastednet.bbs", 181, 40},
                      SampleCase{"night_owl_7-1992.bbs", 667, 563},
                      SampleCase{"project_gutenberg_cdrom-1994.bbs", 35, 10},
                      // It names itself: one line is an entry of FILES.BBS.
                      SampleCase{"superhackerdocs-cp866.FILES.BBS", 131, 0},
                      SampleCase{"synchronet_style_filelist-unknown1.bbs", 181, 110}));

using RealWorldLinesTest = RealWorldTest;

TEST_F(RealWorldLinesTest, CpmCdromHeaderCommentsEntriesAndBlankTail) {
  AddFile("256CRKT.UPD", 100, 1989, 6, 1);
  UseSample("cpm_cdrom-walnut_creek-1994.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  EXPECT_EQ(master[1], " CP/M CDROM, Sep. 1994.  Walnut Creek CDROM.");
  EXPECT_EQ(master[4], " path: \\kaypro");
  EXPECT_EQ(master[6], "256CRKT.UPD  " "    100" " 06-01-89" "  " "Corrected 256K Kaypro RAM circuit");
  EXPECT_EQ(master[7], "256NEW.ANS   " " STORED OFF-LINE" "  " "Answer to Kaypro RAM upgrade problem");
  // WS-UROM.FIX followed only by blanks.
  EXPECT_EQ(master[249], "WS-UROM.FIX  " " STORED OFF-LINE" "  " "No description given at upload");
  EXPECT_EQ(run.Listing.ListedCount, 1);
  EXPECT_EQ(run.Listing.OfflineCount, 245);
}

TEST_F(RealWorldLinesTest, NightOwlEndsAtCtrlZ) {
  AddFile("1WOLF3D.ZIP", 4096, 1989, 6, 9);
  UseSample("night_owl_7-1992.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  ASSERT_EQ(master.size(), 668u);
  EXPECT_EQ(master[1], "1WOLF3D.ZIP  " "   4096" " 06-09-89" "* " "[0]  Wolfenstein 3-D - Shareware demo version ");
  EXPECT_EQ(master[2], "                               | game.  Has 3-D \"fast\" game play, Soundblaster");
  EXPECT_EQ(master.back(), "                               | words that are constantly missed.  <ASP>");
  EXPECT_EQ(NewFiles(), CrLfLines({"", "1WOLF3D.ZIP  " "   4096" " 06-09-89" "  "
                                       "[0]  Wolfenstein 3-D - Shareware demo version "}));
}

// LF line ends and long mixed-case names: a name of 13 or more characters
// loses its description, and its first 12 are matched by 8.3 rules.
TEST_F(RealWorldLinesTest, AminetLongNames) {
  AddFile("8N1.LHA", 27648, 1989, 6, 1);
  AddFile("amigafax", 1, 1989, 6, 1);
  UseSample("aminet_cd_10-1996.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  EXPECT_EQ(master[1], "8N1.LHA      " "  27648" " 06-01-89" "  " "27K Replaces serial.device.  V37.13");
  EXPECT_EQ(master[2], "AHP4.LHA     " " STORED OFF-LINE" "  " "539K Packet Radio HOST-MODE for amiga");
  EXPECT_EQ(master[3], "AMIGAFAX     " "      1" " 06-01-89" "  " "No description given at upload");
  EXPECT_EQ(master[4], "AMIGANCP18.L " " STORED OFF-LINE" "  " "No description given at upload");
  EXPECT_EQ(master[5], "AMINOTE22.LH " " STORED OFF-LINE" "  " "No description given at upload");
  EXPECT_EQ(run.Listing.ListedCount, 2);
  EXPECT_EQ(run.Listing.OfflineCount, 20);
}

// Cyrillic bytes pass unchanged; a name that is a sub-directory is offline;
// the list names itself.
TEST_F(RealWorldLinesTest, SuperHackerDocsListsItself) {
  AddFile("386.DOC", 333, 1989, 6, 1);
  AddFile("TCPBOOK", 44, 1989, 6, 1);
  tree.MakeDir(area + "/DNS");
  UseSample("superhackerdocs-cp866.FILES.BBS");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  EXPECT_EQ(master[1], "386.DOC      " "    333" " 06-01-89" "  " "80386 processor manual (Russian)");
  EXPECT_EQ(master[28], "DNS          " " STORED OFF-LINE" "  " "Domain Name Service");
  EXPECT_EQ(master[92], "TCPBOOK      " "     44" " 06-01-89" "  "
                        "\x91\xa5\xac\xa5\xa9\xe1\xe2\xa2\xae \xaf\xe0\xae\xe2\xae\xaa\xae\xab\xae\xa2 TCP/IP");
  EXPECT_EQ(master[131], "FILES.BBS    " "   5927" " 06-01-89" "  " "Description File");
  EXPECT_EQ(run.Listing.ListedCount, 3);
  EXPECT_EQ(run.Files.DirCount, 2);
}

// A FILE_ID.DIZ put in place of a Files.Bbs: every line not led by a blank
// is a file line whose first word is taken for a name.
TEST_F(RealWorldLinesTest, DizInPlaceOfFilesBbs) {
  UseSample("edandd_door-diz_as_files.bbs");
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({
                          "",
                          "\xB0\xB1\xB2\xDB         " " STORED OFF-LINE" "  "
                          "Enhanced Dragons & Dungeons \xDB\xB2\xB1\xB0",
                          "VERSION      " " STORED OFF-LINE" "  " "1.02 Beta. A great D&D Kill",
                          "EM'          " " STORED OFF-LINE" "  " "type door game, with lots of ANSIs",
                          "AND          " " STORED OFF-LINE" "  " "Options! Multi-Node Compatible.",
                          "           **FREEWARE**",
                      }));
  run.Settings.KillOffline = true;
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &run.Lists.Master));
  ListFilesBbs(run);
  EXPECT_EQ(Master(), CrLfLines({"", "           **FREEWARE**"}));
  EXPECT_EQ(run.Listing.OfflineCount, 4);
}

TEST_F(RealWorldLinesTest, SynchronetHeaderAndLongLines) {
  AddFile("CALCRT_1.ZIP", 5000, 1989, 6, 1);
  UseSample("synchronet_style_filelist-unknown1.bbs");
  ListFilesBbs(run);
  const std::vector<std::string> master = ListLines(Master());
  EXPECT_EQ(master[1], "WINDOWS      " " STORED OFF-LINE" "  " "Clip Art" + std::string(39, ' ') + "F");
  EXPECT_EQ(master[2], std::string(79, '-'));
  // An 81-character line: the description is cut to 48 characters.
  EXPECT_EQ(master[31], "CALCRT_1.ZIP " "   5000" " 06-01-89" "  " "09/06/93 Calendar Critters I v1.0; Collection of");
  EXPECT_EQ(master.back(), "");
}

// Continuation lines led by tabs are file lines with an empty name: offline
// lines with a blank name column, or nothing with KILLOFFLINE.
TEST_F(RealWorldLinesTest, GusArchiveTabContinuations) {
  AddFile("ZONE66G.ZIP", 700000, 1989, 6, 1);
  AddFile("XIXIT.ZIP", 12, 1989, 6, 1);
  UseSample("gus_archive-toastednet.bbs");
  ListFilesBbs(run);
  std::vector<std::string> master = ListLines(Master());
  EXPECT_EQ(master[1], "ZONE66G.ZIP  " " 700000" " 06-01-89" "  " "[00] **ZONE 66**  Add-on Gravis Ultrasound");
  EXPECT_EQ(master[2], "             " " STORED OFF-LINE" "  " "musical sound track for Zone 66.  Requires");
  EXPECT_EQ(master[6], " ");
  EXPECT_EQ(master[10], "XIXIT.ZIP    " "     12" " 06-01-89" "  " "[00] \xB0\xB1  TERMINAL VELOCITY v1.2 from 3D Realms! ");
  EXPECT_EQ(run.Listing.OfflineCount, 139);

  run.Settings.KillOffline = true;
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &run.Lists.Master));
  ListFilesBbs(run);
  master = ListLines(Master());
  ASSERT_EQ(master.size(), 1u + 40u + 2u);
  EXPECT_EQ(master[1].substr(0, 13), "ZONE66G.ZIP  ");
  EXPECT_EQ(master[2], " ");
  EXPECT_EQ(master[3], " ");
  EXPECT_EQ(master[4].substr(0, 13), "XIXIT.ZIP    ");
}

}  // namespace
