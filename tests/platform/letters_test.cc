// Letter case and the blank-or-TAB test.
#include <gtest/gtest.h>

#include "platform/letters.h"

namespace {

TEST(LettersTest, OnlyAsciiLettersChangeCase) {
  EXPECT_EQ(UpperLetter('a'), 'A');
  EXPECT_EQ(UpperLetter('z'), 'Z');
  EXPECT_EQ(UpperLetter('A'), 'A');
  EXPECT_EQ(UpperLetter('\x84'), '\x84');  // CP437 a-umlaut stays
  EXPECT_EQ(LowerLetter('Q'), 'q');
  EXPECT_EQ(LowerLetter('@'), '@');
  EXPECT_EQ(LowerLetter('\x8E'), '\x8E');
  EXPECT_EQ(UpperText("Files.Bbs `{}\x84"), "FILES.BBS `{}\x84");
}

TEST(LettersTest, OnlyABlankOrATabSeparatesWords) {
  EXPECT_TRUE(IsBlankOrTab(' '));
  EXPECT_TRUE(IsBlankOrTab('\t'));
  EXPECT_FALSE(IsBlankOrTab('\r'));
  EXPECT_FALSE(IsBlankOrTab('\xFF'));  // CP437's non-breaking blank is no separator
}

}  // namespace
