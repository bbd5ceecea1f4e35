// Cleaning the text of a FILE_ID.DIZ for the lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/diz_text.h"

namespace {

using Lines = std::vector<std::string>;

// One cleaning case. The instantiation names no test, so the tests are only numbered, and What is
// what tells a reader which one failed.
struct CleanCase {
  const char* What;
  // A std::string, because the text may hold NUL bytes. The control-byte case passes a length of 9
  // for its eight characters, which takes in the literal's closing NUL as well, and that must go
  // too.
  std::string Raw;
  // The lines kept, in order and without line ends; an empty list means that nothing was left.
  Lines Expected;
};

class CleanDizTextTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanDizTextTest, Cleans) { EXPECT_EQ(CleanDizText(GetParam().Raw), GetParam().Expected) << GetParam().What; }

// Some limits worked out: in the case with a control byte before the TAB, A and that byte fill two
// columns, so six blanks reach column 8. In the ten-line case the blank line does not use up one
// of the ten. The last case is 65537 bytes long, so y is byte 65536 and is kept, while z is cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanDizTextTest,
    ::testing::Values(
        CleanCase{"CR LF, LF and CR all end lines", "one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
        CleanCase{"Ctrl-Z ends the text", "one\r\ntwo\x1Athree\r\n", {"one", "two"}},
        CleanCase{"CP437 bytes stay", "\xC9\xCD\xBB Box \x82t\xE9\r\n", {"\xC9\xCD\xBB Box \x82t\xE9"}},
        CleanCase{"ANSI colour codes go",
                  "\x1B[1;33mYellow\x1B[0m text\x1B[K\r\n\x1B[2J\x1B[40;37mWhite",
                  {"Yellow text", "White"}},
        CleanCase{"a sequence left open runs to the line end", "Before\x1B[12;34 \r\nNext", {"Before", "Next"}},
        CleanCase{"an ESC without [ is a control byte", "A\x1BZ", {"AZ"}},
        CleanCase{"a title sequence goes whole, up to BEL or ESC \\ or the line end",
                  "\x1B]0;title\aKit\r\nOne\x1B]2;x y\x1B\\Two\r\nThree\x1B]0;open to the end\r\nFour",
                  {"Kit", "OneTwo", "Three", "Four"}},
        CleanCase{"TABs to the next multiple of 8",
                  "a\tb\r\n\tc\r\n1234567\t8\r\n12345678\t9",
                  {"a       b", "        c", "1234567 8", "12345678        9"}},
        // The TAB is expanded before the other control bytes go, so a
        // control byte before it still takes its column.
        CleanCase{"TABs before the control bytes", "A\x01\tB", {"A      B"}},
        CleanCase{"control bytes and DEL go", std::string("N\0u\x07l\x7Fl\x08", 9) + "\r\n", {"Null"}},
        CleanCase{"blank lines inside and at the end are dropped",
                  "\r\n   \r\nFirst\r\n\r\n \t \r\nSecond\r\n\r\n\r\n",
                  {"First", "Second"}},
        CleanCase{"the first line loses its leading blanks, later ones keep them",
                  "    Title   \r\n      indented\r\n\tby a tab  ",
                  {"Title", "      indented", "        by a tab"}},
        CleanCase{"at most 10 lines",
                  "1\n2\n3\n\n4\n5\n6\n7\n8\n9\n10\n11\n12\n",
                  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        CleanCase{"nothing left", "\x1B[0m\r\n \t\r\n\x01\x02\r\n", {}},
        CleanCase{"empty", "", {}},
        CleanCase{"only the first 64 KB", std::string(65535, 'x') + "yz", {std::string(65535, 'x') + "y"}}));

}  // namespace
