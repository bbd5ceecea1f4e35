/*
 * Feeds single lines straight to the functions that split and classify them, with no file or run
 * behind them. The first split yields an upper-cased keyword of at most 30 characters and a
 * modifier left as written; a second one parts the modifier of an AREA line into directory and
 * description.
 */
#include "settings/config_line.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  std::string Line;
  std::string Keyword;
  std::string Modifier;
};

TEST(ConfigLineTest, SplitsKeywordAndModifierByBlanksAndTabs) {
  // A NUL does not end a keyword, so the last row gives its lengths: 8 for the keyword, 11 with
  // the blank and the two bytes after it.
  const SplitCase cases[] = {
      {"NOTOTAL", "NOTOTAL", ""},
      {"NOTOTAL ", "NOTOTAL", ""},                 // one blank at the end: empty modifier
      {"nototal \t \t", "NOTOTAL", ""},            // only blanks and TABs after it
      {"  ; remark", ";", "remark"},               // an indented ";" is a keyword
      {" \t \t", "", ""},                          // nothing but blanks and TABs
      {"\tHeader\t  c:\\Bbs\\Top.Hdr  ", "HEADER", "c:\\Bbs\\Top.Hdr  "},  // trailing blanks kept
      {"FLAGNEW 7 ", "FLAGNEW", "7 "},
      {"OUTFILE a.lst ; not a comment", "OUTFILE", "a.lst ; not a comment"},
      {"AREA\tC:\\Files\tUtilities", "AREA", "C:\\Files\tUtilities"},
      {std::string(40, 'k') + " x", std::string(30, 'K'), "x"},  // keyword cut to 30
      {std::string("VER\0BOSE \xff\xfe", 11), std::string("VER\0BOSE", 8), "\xff\xfe"},
  };
  for (const SplitCase& c : cases) {
    const ConfigLine parts = SplitConfigLine(c.Line);
    EXPECT_EQ(parts.Keyword.str(), c.Keyword) << "line '" << c.Line << "'";
    EXPECT_EQ(parts.Modifier, c.Modifier) << "line '" << c.Line << "'";
  }
}

TEST(ConfigLineTest, AreaModifierSplitsIntoDirectoryAndDescription) {
  std::string directory, description;
  SplitAtBlank("c:\\Files\\Util \t  Utility Programs ", &directory, &description);
  EXPECT_EQ(directory, "c:\\Files\\Util");
  EXPECT_EQ(description, "Utility Programs ");
  // The same two strings are used again, so the old description has to be overwritten with an
  // empty one.
  SplitAtBlank("c:\\Files\\Util", &directory, &description);
  EXPECT_EQ(directory, "c:\\Files\\Util");
  EXPECT_EQ(description, "");
}

TEST(ConfigLineTest, IgnoredAndScheduleLines) {
  EXPECT_TRUE(IsIgnoredLine(""));
  EXPECT_TRUE(IsIgnoredLine("; a remark"));
  EXPECT_TRUE(IsIgnoredLine(";"));
  EXPECT_FALSE(IsIgnoredLine(" ;indented"));
  EXPECT_FALSE(IsIgnoredLine(" "));

  // Column 6 must hold a blank: 'Sched ' has one, while 'SCHED' ends too soon.
  EXPECT_TRUE(IsScheduleLine("SCHED DAILY"));
  EXPECT_TRUE(IsScheduleLine("sched daily"));
  EXPECT_TRUE(IsScheduleLine("Sched "));  // an empty tag is still a schedule line
  EXPECT_FALSE(IsScheduleLine("SCHED"));
  EXPECT_FALSE(IsScheduleLine("SCHED\tDAILY"));
  EXPECT_FALSE(IsScheduleLine(" SCHED DAILY"));
  EXPECT_FALSE(IsScheduleLine("SCHEDULE DAILY"));
}

}  // namespace
