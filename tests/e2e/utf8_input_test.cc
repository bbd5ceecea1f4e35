// A BBS whose configuration, header, Files.Bbs and Dir.Bbs were edited on
// Linux in UTF-8, beside CP437 files: the lists hold the CP437 bytes of
// what was written (stand-ins for what the code page lacks), worked out
// from the CP437 table, and an area directory written in the configuration
// with an accented letter finds the host directory named in UTF-8.
#include "e2e/listing_fixture.h"

namespace {

class Utf8InputRun : public EndToEndRun {
 protected:
  Utf8InputRun() : EndToEndRun(UtcSeconds(1990, 1, 3, 21, 45, 0)) {}

  void SetUp() override {
    tree.MakeDir("LISTS");
    // The directory CAFÉ, its name in UTF-8 on the host.
    const std::string cafe = "FILES/CAF\xC3\x89/";
    AddFile(cafe + "DOOM.ZIP", 100, UtcSeconds(1990, 1, 2, 12));  // new
    AddFile(cafe + "ROGUE.ZIP", 200, UtcSeconds(1989, 6, 1, 12));
    AddFile(cafe + "LONG.ZIP", 300, UtcSeconds(1989, 6, 1, 12));
    std::string accents;
    for (int i = 0; i < 50; ++i) accents += "\xC3\xA9";  // 50 times é: 100 bytes, 50 characters
    tree.Write(cafe + "FILES.BBS",
               "\xE2\x80\x94 Games \xE2\x80\x99n\xE2\x80\x99 more \xE2\x80\x94\r\n"  // — Games ’n’ more —
               "DOOM.ZIP Doom \xE2\x80\x93 shareware \xE2\x80\xA6 1\xE2\x82\xAC \xF0\x9F\x98\x80\r\n"  // – … € 😀
               "ROGUE.ZIP Rogue \xE2\x80\xA2 dungeon \xC2\xBD\r\n"  // • ½
               "LONG.ZIP " + accents + "\r\n");
    // ART: the title from Dir.Bbs, saved in UTF-8 with a binary record
    // after its Ctrl-Z; a CP437 Files.Bbs.
    AddFile("FILES/ART/ART1.GIF", 10, UtcSeconds(1989, 6, 1, 12));
    tree.Write("FILES/ART/DIR.BBS",
               "Art \xE2\x80\x9CGallery\xE2\x80\x9D \xE2\x80\xA6 \xE2\x98\xBA\r\n"  // “Gallery” … ☺
               "\x1A\xFF\xFE\x80SAUCE00");
    tree.Write("FILES/ART/FILES.BBS", "ART1.GIF \xB0\xB1\xB2 Amus\x82ment\r\n");
    // The header with a byte-order mark.
    tree.Write("TEXT/HEAD.TXT", "\xEF\xBB\xBFWelcome to the Caf\xC3\xA9 BBS \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n");
    tree.Write("VELLUMEX.CFG", ListingConfig("HEADER C:\\TEXT\\HEAD.TXT\r\n",
                                            "AREA C:\\FILES\\CAF\xC3\x89 Door games \xE2\x80\x93 the Caf\xC3\xA9 \xE2\x96\x91\r\n"
                                            "AREA C:\\FILES\\ART\r\n"));
  }

  std::string Master() const { return tree.Read("LISTS/Allfiles.Lst"); }
  std::string NewFiles() const { return tree.Read("LISTS/Newfiles.Lst"); }
};

TEST_F(Utf8InputRun, ListsHoldTheCp437BytesOfWhatWasWritten) {
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  // "Welcome to the Café BBS ╔═╗": é 130, ╔ 201, ═ 205, ╗ 187.
  const std::vector<std::string> header = {"Welcome to the Caf\x82 BBS \xC9\xCD\xBB"};
  // "Door games – the Café ░" upper-cased: – as "-", é 130 (not a letter a
  // to z, so it stays), ░ 176.
  const std::vector<std::string> cafe_heading = Heading("DOOR GAMES - THE CAF\x82 \xB0");
  // “ ” as '"', … as "...", ☺ (the picture of byte 1) as "?".
  const std::vector<std::string> art_heading = Heading("ART \"GALLERY\" ... ?");
  EXPECT_EQ(Master(),
            CrLfBlocks({header, MasterHeader(), cafe_heading,
                        {
                            "",
                            "- Games 'n' more -",
                            "DOOM.ZIP     " "    100" " 01-02-90" "* " "Doom - shareware ... 1? ?",
                            "ROGUE.ZIP    " "    200" " 06-01-89" "  " "Rogue \xF9 dungeon \xAB",
                            // 48 of the 50 characters: cut as CP437 bytes.
                            "LONG.ZIP     " "    300" " 06-01-89" "  " + std::string(48, '\x82'),
                            "",
                            "> Total of 3 files (600 bytes) in this Area",
                        },
                        art_heading,
                        {"", "ART1.GIF     " "     10" " 06-01-89" "  " "\xB0\xB1\xB2 Amus\x82ment", "",
                         "> Total of 1 file (10 bytes) in this Area"},
                        Trailer("    4", "      610")}));
  EXPECT_EQ(NewFiles(),
            CrLfBlocks({header, kNewHeader, cafe_heading,
                        {"", "DOOM.ZIP     " "    100" " 01-02-90" "  " "Doom - shareware ... 1? ?", "",
                         "> Total of 1 NEW file (100 bytes) in this Area"},
                        art_heading, {"", "> No NEW files in this area."}, Trailer("    1", "      100")}));
}

}  // namespace
