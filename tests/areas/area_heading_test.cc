/*
 * Checks the boxed title that WriteAreaHeading writes for an area. SetUp prepares the second of
 * two areas, Describe sets its description, and each test then compares the stored title, the
 * lists or the console text. The expected title comes from the description, else from the first
 * line of Dir.Bbs, else from the directory; SYSTEMBBS passes over the description.
 */
#include "areas/area_heading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lists/box_style.h"
#include "lists/list_fixture.h"

namespace {

class AreaHeading : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    tree.MakeDir("bbs/files/util");
    run.Settings.BoxType = "1";
    ChooseBoxStyle(run.Settings.BoxType, run.Box);
    run.Areas.AreaCount = 2;
    // AreaIndex counts from 1: 2 stands for Entries[1], the entry that Describe changes. The first
    // entry has a description of its own, so a heading taken from the wrong area would show.
    run.Areas.AreaIndex = 2;
    run.Areas.Entries[0].Description = "First area";
    run.Areas.Entries[1].Path = "C:\\BBS\\FILES\\UTIL";
    // As the driver prepares them for this entry.
    run.Area.AreaDirectory = "C:\\Bbs\\Files\\Util\\";
    run.Area.DirBbsPath = "C:\\BBS\\FILES\\UTIL\\Dir.Bbs";
    OpenLists();
  }

  void Describe(const std::string& description) { run.Areas.Entries[1].Description = description; }
};

// The box of BOXTYPE 1 around `title`, after its empty line.
std::string SingleBox(const std::string& title) {
  // Two blanks on each side of the title make the 4: "UTILITIES" has 9 characters and gets a bar
  // of 13, and the corners bring the box to 15.
  const std::string bar(title.size() + 4, '\xC4');
  return Lines({"", "\xDA" + bar + "\xBF", "\xB3  " + title + "  \xB3", "\xC0" + bar + "\xD9"});
}

TEST_F(AreaHeading, DescriptionMakesAnUpperCaseTitleInAFittingBox) {
  Describe("Utilities");
  WriteAreaHeading(run);
  EXPECT_EQ(run.Area.AreaTitle.str(), "UTILITIES");
  // Spelled out byte by byte instead of with SingleBox, so that the helper the other tests rely on
  // is not the only measure of the layout.
  EXPECT_EQ(Master(), "\r\n"
                      "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF\r\n"
                      "\xB3  UTILITIES  \xB3\r\n"
                      "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9\r\n");
  // Without NEWFILE the new-files list gets nothing.
  EXPECT_EQ(NewFiles(), "");
}

TEST_F(AreaHeading, NewFilesListGetsTheSameHeading) {
  Describe("Utilities");
  run.Settings.NewFile = true;
  WriteAreaHeading(run);
  EXPECT_EQ(Master(), SingleBox("UTILITIES"));
  EXPECT_EQ(NewFiles(), SingleBox("UTILITIES"));
}

// In DirBbs, nullopt means that there is no file, while "" means an empty one; both must lead to
// the directory as title.
struct TitleCase {
  const char* What;
  std::string Description;
  bool SystemBbs, NoBigTitle;
  std::optional<std::string> DirBbs;
  std::string Title;
};

TEST_F(AreaHeading, TitleComesFromDescriptionDirBbsOrPath) {
  // Five characters over the 65 that a title holds, so the cut shows in the Dir.Bbs case below.
  const std::string seventy = "Seventy characters of a title, which is more than any area title holds";
  ASSERT_EQ(seventy.size(), 70u);
  // The literal is split after \x87 because the "a" that follows is a hex digit and would be read
  // as part of the escape. NOBIGTITLE cases keep the case of their source; the others are
  // upper-cased, accented bytes excepted.
  const TitleCase cases[] = {
      {"description", "Utilities", false, false, "Not this one\r\n", "UTILITIES"},
      {"description, NOBIGTITLE", "Utilities for DOS", false, true, std::nullopt, "Utilities for DOS"},
      {"accented letters stay", "Jeux \x82t\x82 \x87" "a \x81\x94\x9A", false, false, std::nullopt,
       "JEUX \x82T\x82 \x87" "A \x81\x94\x9A"},
      {"Dir.Bbs first line", "", false, false, "Utility programs for DOS\r\nSecond line\r\n",
       "UTILITY PROGRAMS FOR DOS"},
      {"Dir.Bbs ends at LF", "", false, true, "Games\nMore games\n", "Games"},
      {"Dir.Bbs ends at CR", "", false, true, "Games\rMore games", "Games"},
      {"Dir.Bbs ends at Ctrl-Z", "", false, true, "Games\x1A" "More games", "Games"},
      {"Dir.Bbs without a line end", "", false, true, "Games", "Games"},
      {"Dir.Bbs line of 70", "", false, true, seventy + "\r\n", seventy.substr(0, 65)},
      {"Dir.Bbs empty", "", false, false, "", "C:\\BBS\\FILES\\UTIL\\"},
      {"Dir.Bbs starts with CR", "", false, false, "\r\nTitle below\r\n", "C:\\BBS\\FILES\\UTIL\\"},
      {"no Dir.Bbs", "", false, false, std::nullopt, "C:\\BBS\\FILES\\UTIL\\"},
      {"no Dir.Bbs, NOBIGTITLE", "", false, true, std::nullopt, "C:\\Bbs\\Files\\Util\\"},
      {"SYSTEMBBS takes Dir.Bbs", "Utilities", true, false, "From the Opus area\r\n", "FROM THE OPUS AREA"},
      {"SYSTEMBBS without Dir.Bbs", "Utilities", true, false, std::nullopt, "C:\\BBS\\FILES\\UTIL\\"},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case needs fresh lists, as Master() is compared with a single heading.
    OpenLists();
    Describe(c.Description);
    run.Settings.SystemBbs = c.SystemBbs;
    run.Settings.NoBigTitle = c.NoBigTitle;
    // The tree outlives a round, so a case without Dir.Bbs must remove the one an earlier case
    // wrote. Its result is not looked at: the file may already be gone.
    if (c.DirBbs)
      tree.Write("bbs/files/util/DIR.BBS", *c.DirBbs);
    else
      std::remove(tree.Path("bbs/files/util/DIR.BBS").c_str());
    WriteAreaHeading(run);
    EXPECT_EQ(run.Area.AreaTitle.str(), c.Title);
    EXPECT_EQ(Master(), SingleBox(c.Title));
  }
}

TEST_F(AreaHeading, LongPathIsCutToSixtyFiveCharacters) {
  // 73 characters: the cut at 65 falls inside the second long name and takes the closing backslash
  // with it.
  const std::string directory =
      "C:\\Bbs\\Files\\A-very-long-directory-name\\Another-long-directory-name\\Util\\";
  ASSERT_GT(directory.size(), 65u);
  run.Area.AreaDirectory = directory;
  Describe("");
  WriteAreaHeading(run);
  const std::string title = "C:\\BBS\\FILES\\A-VERY-LONG-DIRECTORY-NAME\\ANOTHER-LONG-DIRECTORY-NA";
  ASSERT_EQ(title.size(), 65u);
  EXPECT_EQ(run.Area.AreaTitle.str(), title);
  const std::string master = Master();
  EXPECT_EQ(master, SingleBox(title));
  // The widest heading box: 71 characters.
  EXPECT_EQ(master.find("\r\n", 2), 2u + 71u);
}

TEST_F(AreaHeading, HyphenStyleHasBlanksForSides) {
  // SetUp has already filled run.Box for style 1, so changing BoxType alone would not be enough.
  // The bars run the full width: 5 + 4 + 2 = 11 hyphens.
  run.Settings.BoxType = "0";
  ChooseBoxStyle(run.Settings.BoxType, run.Box);
  Describe("Games");
  WriteAreaHeading(run);
  EXPECT_EQ(Master(), Lines({"", "-----------", "   GAMES   ", "-----------"}));
}

TEST_F(AreaHeading, TitleIsShownOnATerminalOnly) {
  Describe("Utilities");
  host::SetConsoleTerminal(true);
  WriteAreaHeading(run);
  EXPECT_EQ(console, "UTILITIES");

  // Without this the first heading's text would still be there and the check for an empty console
  // would fail.
  console.clear();
  host::SetConsoleTerminal(false);
  WriteAreaHeading(run);
  EXPECT_EQ(console, "");
}

}  // namespace
