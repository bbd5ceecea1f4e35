#include "areas/files_bbs_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kNone = "No description given at upload";

TEST(FilesBbsLineTest, CommentLines) {
  EXPECT_TRUE(IsCommentLine(""));
  EXPECT_TRUE(IsCommentLine("-- Utilities --"));
  EXPECT_TRUE(IsCommentLine("-"));
  EXPECT_TRUE(IsCommentLine(" "));
  EXPECT_TRUE(IsCommentLine("   | continued description"));
  EXPECT_FALSE(IsCommentLine("\tTab-led"));
  EXPECT_FALSE(IsCommentLine("FOO.ZIP"));
  EXPECT_FALSE(IsCommentLine("+ plus"));
  EXPECT_FALSE(IsCommentLine("\xB0\xB1 shade"));
}

// MULTILINE: the kind of a line by its first bytes and the kind of the line
// before it; without MULTILINE the line before does not matter.
TEST(FilesBbsLineTest, KindsWithAndWithoutMultiLine) {
  using K = FilesBbsLineKind;
  struct Case {
    const char* Line;
    K Previous;
    K Plain;  // without MULTILINE
    K Multi;  // with it
  };
  const Case cases[] = {
      {"FOO.ZIP Text", K::Comment, K::File, K::File},
      {"FOO.ZIP Text", K::Continuation, K::File, K::File},
      {"   | more text", K::File, K::Comment, K::Continuation},
      {"   | more text", K::Continuation, K::Comment, K::Continuation},
      {"   | more text", K::Comment, K::Comment, K::Comment},  // blank-led after a comment
      {"\t\t  more text", K::File, K::File, K::Continuation},
      {"\t\t  more text", K::Continuation, K::File, K::Continuation},
      {"\t\t  more text", K::Comment, K::File, K::Comment},  // also as the first line
      {" \tx", K::File, K::Comment, K::Continuation},
      {"   ", K::File, K::Comment, K::Comment},  // a line of blanks
      {" \t \t", K::File, K::Comment, K::Comment},
      {"\t", K::Continuation, K::File, K::Comment},
      {"", K::File, K::Comment, K::Comment},
      {"-- Section --", K::File, K::Comment, K::Comment},
      {"+ plus", K::File, K::File, K::File},  // a "+" in column 1 leads a file line
  };
  for (const Case& c : cases) {
    for (const K previous : {K::Comment, K::File, K::Continuation})
      EXPECT_EQ(ClassifyLine(c.Line, false, previous), c.Plain) << "[" << c.Line << "]";
    EXPECT_EQ(ClassifyLine(c.Line, true, c.Previous), c.Multi) << "[" << c.Line << "]";
  }
}

TEST(FilesBbsLineTest, ContinuationTextLosesOnlyItsLeadingBlanksAndTabs) {
  EXPECT_EQ(ContinuationText("                               | game.  Has 3-D"), "| game.  Has 3-D");
  EXPECT_EQ(ContinuationText("\t\t  musical sound track \t "), "musical sound track \t ");
  EXPECT_EQ(ContinuationText(" + DOS based alarm clock"), "+ DOS based alarm clock");
  EXPECT_EQ(ContinuationText(" \t"), "");
}

struct SplitCase {
  const char* Label;
  std::string Line;
  std::string Name;
  std::string Dated;    // description with dates
  std::string Undated;  // description with NODATE
};

// Shown by its label: printed as raw bytes, its strings would be read
// through their unset bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.Label; }

class SplitFileLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFileLineTest, NameAndDescription) {
  const SplitCase& c = GetParam();
  const FileLineParts dated = SplitFileLine(c.Line, false);
  EXPECT_EQ(dated.Name.str(), c.Name);
  EXPECT_EQ(dated.Description.str(), c.Dated);
  const FileLineParts undated = SplitFileLine(c.Line, true);
  EXPECT_EQ(undated.Name.str(), c.Name);
  EXPECT_EQ(undated.Description.str(), c.Undated);
}

const std::string k60 = "123456789a123456789b123456789c123456789d123456789e123456789f";

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitFileLineTest,
    ::testing::Values(
        SplitCase{"NameAlone", "FOO.ZIP", "FOO.ZIP", kNone, kNone},
        SplitCase{"NameAndBlanks", "FOO.ZIP     ", "FOO.ZIP", kNone, kNone},
        SplitCase{"NameBlanksAndTabs", "FOO.ZIP \t \t", "FOO.ZIP", kNone, kNone},
        SplitCase{"TabSeparator", "FOO.ZIP\tSome text", "FOO.ZIP", "Some text", "Some text"},
        SplitCase{"LowerCaseAndBlanks", "foo.zip   Some text", "foo.zip", "Some text", "Some text"},
        SplitCase{"MixedBlanksAndTabs", "A.ZIP \t \tText  with  gaps ", "A.ZIP", "Text  with  gaps ",
                  "Text  with  gaps "},
        SplitCase{"TabLed", "\tTab-led line", "", "Tab-led line", "Tab-led line"},
        SplitCase{"TwelveThenBlank", "ABCDEFGH.ZIP Desc", "ABCDEFGH.ZIP", "Desc", "Desc"},
        SplitCase{"TwelveThenTab", "ABCDEFGH.ZIP\tDesc", "ABCDEFGH.ZIP", "Desc", "Desc"},
        // The blank at position 14 is beyond the first 13 characters.
        SplitCase{"ThirteenThenBlank", "ABCDEFGHI.ZIP Desc", "ABCDEFGHI.ZI", kNone, kNone},
        SplitCase{"LongNameNoBlank", "LONGFILENAME.ZIP", "LONGFILENAME", kNone, kNone},
        SplitCase{"SixtyCharacters", "A.ZIP " + k60, "A.ZIP",
                  "123456789a123456789b123456789c123456789d12345678",
                  "123456789a123456789b123456789c123456789d123456789e1234567"},
        // The start is looked for among the 60 characters after the blank.
        SplitCase{"TextAtTheSixtiethPlace", "A " + std::string(59, ' ') + "X", "A", "X", "X"},
        SplitCase{"TextRightAfterTheLookAhead", "A " + std::string(60, ' ') + "X", "A", "X", "X"},
        SplitCase{"BlanksPastTheLookAheadStay", "A " + std::string(61, ' ') + "XY", "A", " XY", " XY"},
        // Blanks that run on past the look-ahead are still no description.
        SplitCase{"OnlyBlanksPastTheLookAhead", "FOO.ZIP" + std::string(71, ' '), "FOO.ZIP", kNone, kNone},
        SplitCase{"OnlyTabsPastTheLookAhead", "FOO.ZIP" + std::string(71, '\t'), "FOO.ZIP", kNone, kNone},
        SplitCase{"HighBytesKept", "\xB0\xB1\xB2\xDB Enhanced \xDB", "\xB0\xB1\xB2\xDB", "Enhanced \xDB",
                  "Enhanced \xDB"}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.Label); });

}  // namespace
