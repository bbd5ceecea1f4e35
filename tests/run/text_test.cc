/*
 * Checks the length-limited Text type and the string helpers around it: too long input is cut
 * without an error, and odd positions or counts give a defined result.
 */
#include "run/text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTest, AssignmentCutsToTheDeclaredMaximum) {
  Text<5> five = "ABCDEFG";
  EXPECT_EQ(five.str(), "ABCDE");
  five = std::string("XY");
  EXPECT_EQ(five.str(), "XY");
  Text<1> one = "";
  EXPECT_TRUE(one.empty());
  const std::string with_nul("A\0B", 3);
  Text<3> kept = with_nul;
  EXPECT_EQ(kept.size(), 3u);  // a text may hold any byte
}

TEST(TextTest, PathsKeepEverythingUpToTheTextLimit) {
  PathText path = std::string(300, 'P');
  EXPECT_EQ(path.size(), kTextLimit);
}

TEST(TextTest, PartOfFollowsThePositionRules) {
  EXPECT_EQ(PartOf("ABCDEF", 2, 3), "BCD");
  // Positions count from 1. A start below 1 is taken as 1 and the count is not shortened for it,
  // so (0, 2) gives "AB" and not "A".
  EXPECT_EQ(PartOf("ABCDEF", 0, 2), "AB");
  EXPECT_EQ(PartOf("ABCDEF", -4, 2), "AB");
  EXPECT_EQ(PartOf("ABCDEF", 7, 2), "");
  EXPECT_EQ(PartOf("ABCDEF", 3, -1), "");
  EXPECT_EQ(PartOf("ABCDEF", 5, 10), "EF");
}

TEST(TextTest, NumbersAndFieldWidths) {
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(-12), "-12");
  // Above the range of a signed 32-bit number.
  EXPECT_EQ(NumberText(3000000000LL), "3000000000");
  EXPECT_EQ(RightAligned("42", 5), "   42");
  // A width smaller than the text pads nothing and cuts nothing.
  EXPECT_EQ(RightAligned("123456", 3), "123456");
  EXPECT_EQ(CutToTextLimit(std::string(300, 'j')).size(), 255u);
  EXPECT_EQ(Repeated('.', 3), "...");
  EXPECT_EQ(Repeated('.', -2), "");
}

}  // namespace
