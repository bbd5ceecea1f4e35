// The box characters chosen by BOXTYPE, framing the list header, the area
// headings and the totals box. Every list box is 79 characters wide.
#pragma once

#include "run/text.h"

// The inside of a list box, between its two sides.
constexpr int kBoxInnerWidth = 77;

struct BoxStyle {
  char TopLeft = '\xD5';
  char TopRight = '\xB8';
  char BottomLeft = '\xD4';
  char BottomRight = '\xBE';
  char Horizontal = '\xCD';
  char Vertical = '\xB3';
  Text<79> Rule;  // kBoxInnerWidth Horizontal characters
};

// The centring of the two list titles.
struct TitleCentring {
  Text<80> MasterTitle;
  Text<80> NewTitle;
  Text<7> LeftPad;
  Text<7> RightPad;
  int TitleLength = 0;
  int SpareWidth = 0;
  double HalfSpare = 0;
  int LeftLength = 0;
  int RightLength = 0;
};

// One line of a box: its left character, the inside, its right character.
std::string Framed(char left, const std::string& inside, char right);

// Sets the six characters for `box_type` ("0" to "4"; any other value
// changes none of them) and builds the Rule.
void ChooseBoxStyle(const std::string& box_type, BoxStyle& box);
