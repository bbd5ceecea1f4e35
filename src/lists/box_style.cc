#include "lists/box_style.h"

#include <string>

#include "run/text.h"

namespace {

// One box style: corners, horizontal and vertical, as CP437 code values.
struct BoxCharacters {
  unsigned char TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical;
};

// BOXTYPE "0" to "4": hyphens without sides, single line, double line,
// single horizontal with double vertical, double horizontal with single
// vertical.
const BoxCharacters kBoxStyles[5] = {
    {45, 45, 45, 45, 45, 32},
    {218, 191, 192, 217, 196, 179},
    {201, 187, 200, 188, 205, 186},
    {214, 183, 211, 189, 196, 186},
    {213, 184, 212, 190, 205, 179},
};

}  // namespace

void ChooseBoxStyle(const std::string& type, BoxStyle& box) {
  // Any other value was reported while the configuration was read; the run
  // stops before a list is written, so the characters stay as they are.
  if (type.size() == 1 && type[0] >= '0' && type[0] <= '4') {
    const BoxCharacters& style = kBoxStyles[type[0] - '0'];
    box.TopLeft = static_cast<char>(style.TopLeft);
    box.TopRight = static_cast<char>(style.TopRight);
    box.BottomLeft = static_cast<char>(style.BottomLeft);
    box.BottomRight = static_cast<char>(style.BottomRight);
    box.Horizontal = static_cast<char>(style.Horizontal);
    box.Vertical = static_cast<char>(style.Vertical);
  }
  box.Rule = Repeated(box.Horizontal, kBoxInnerWidth);
}

std::string Framed(char left, const std::string& inside, char right) { return left + inside + right; }
