/*
 * Checks how ChooseBoxStyle turns a box type into six frame characters and a rule 77 characters
 * long. The tests put the type in a RunState, pass it along with that run's Box and compare the
 * resulting codes. Calls on one Box build on each other, because a type that is not recognised
 * leaves the characters of the call before it in place.
 */
#include "lists/box_style.h"

#include <gtest/gtest.h>

#include <string>

#include "run/run_state.h"

namespace {

struct StyleCase {
  const char* Type;
  int TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical;
};

const StyleCase kStyles[] = {
    {"0", 45, 45, 45, 45, 45, 32},
    {"1", 218, 191, 192, 217, 196, 179},
    {"2", 201, 187, 200, 188, 205, 186},
    {"3", 214, 183, 211, 189, 196, 186},
    {"4", 213, 184, 212, 190, 205, 179},
};

// Where char is signed, code 218 would read as -38; the cast brings it back to 0 to 255.
int Code(char c) { return static_cast<unsigned char>(c); }

TEST(BoxStyle, EachTypeGivesItsCharactersAndA77CharacterRule) {
  for (const StyleCase& style : kStyles) {
    SCOPED_TRACE(style.Type);
    RunState run;
    // Start from another style so every field has to change.
    run.Settings.BoxType = style.Type[0] == '1' ? "2" : "1";
    ChooseBoxStyle(run.Settings.BoxType, run.Box);
    run.Settings.BoxType = style.Type;
    ChooseBoxStyle(run.Settings.BoxType, run.Box);
    EXPECT_EQ(Code(run.Box.TopLeft), style.TopLeft);
    EXPECT_EQ(Code(run.Box.TopRight), style.TopRight);
    EXPECT_EQ(Code(run.Box.BottomLeft), style.BottomLeft);
    EXPECT_EQ(Code(run.Box.BottomRight), style.BottomRight);
    EXPECT_EQ(Code(run.Box.Horizontal), style.Horizontal);
    EXPECT_EQ(Code(run.Box.Vertical), style.Vertical);
    EXPECT_EQ(run.Box.Rule.str(), std::string(77, static_cast<char>(style.Horizontal)));
  }
}

TEST(BoxStyle, DefaultTypeIsDoubleHorizontalSingleVertical) {
  RunState run;
  // The type stays as RunState sets it; 213, 179 and a rule of 0xCD (205) match row "4" above.
  ChooseBoxStyle(run.Settings.BoxType, run.Box);
  EXPECT_EQ(Code(run.Box.TopLeft), 213);
  EXPECT_EQ(Code(run.Box.Vertical), 179);
  EXPECT_EQ(run.Box.Rule.str(), std::string(77, '\xCD'));
}

TEST(BoxStyle, AnUnknownTypeKeepsTheCharactersAndRebuildsTheRule) {
  RunState run;
  run.Settings.BoxType = "2";
  ChooseBoxStyle(run.Settings.BoxType, run.Box);
  for (const char* type : {"5", "X", ""}) {
    SCOPED_TRACE(type);
    run.Settings.BoxType = type;
    // Emptied so that the rule found below must come from this call, built from the horizontal
    // character kept from type "2".
    run.Box.Rule = "";
    ChooseBoxStyle(run.Settings.BoxType, run.Box);
    EXPECT_EQ(Code(run.Box.TopLeft), 201);
    EXPECT_EQ(Code(run.Box.BottomRight), 188);
    EXPECT_EQ(Code(run.Box.Vertical), 186);
    EXPECT_EQ(run.Box.Rule.str(), std::string(77, '\xCD'));
  }
}

}  // namespace
