// UTF-8 text: the test that tells it from CP437 text, and the conversion of
// its characters to CP437 bytes (expected bytes from the CP437 table).
#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"

namespace {

bool ReadsAsUtf8(const std::string& bytes) {
  host::Utf8Check check;
  host::CheckUtf8(&check, bytes.data(), bytes.size());
  return host::ReadsAsUtf8(check);
}

std::string AsCp437(const std::string& utf8) {
  std::string out;
  EXPECT_EQ(host::AppendUtf8AsCp437(utf8.data(), utf8.size(), &out), utf8.size()) << utf8;
  return out;
}

TEST(Utf8TextTest, WhatReadsAsUtf8) {
  struct Case {
    const char* Bytes;
    bool Utf8;
  };
  const Case cases[] = {
      {"Caf\xC3\xA9", true},                      // é
      {"\xE2\x80\x93 \xE2\x96\x91", true},        // – ░
      {"\xF0\x9F\x98\x80", true},                 // 😀
      {"\xEF\xBB\xBFplain", true},                // a byte-order mark is a character of three bytes
      {"plain ASCII\r\n\t~", false},              // no character of more than one byte
      {"", false},
      // CP437 text: an accented letter after a plain one, box lines, shade
      // blocks, CP866 Cyrillic.
      {"Caf\x82", false},
      {"\xDA\xC4\xC4\xC4\xBF", false},
      {"\xB0\xB1\xB2\xDB", false},
      {"\xC9\xCD\xBB", false},
      {"\x91\xA5\xAC\xA5\xA9\xE1\xE2\xA2\xAE", false},
      // Forms UTF-8 does not allow.
      {"\xC0\x80", false},          // overlong NUL
      {"\xC1\xBF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong "/"
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\x80", false},              // a continuation byte alone
      {"\xC3", false},              // a character cut off at the end
      {"\xE2\x80", false},
      {"\xC3\xA9\xC4\xC4", false},  // valid at first, box lines after
  };
  for (const Case& c : cases) EXPECT_EQ(ReadsAsUtf8(c.Bytes), c.Utf8) << c.Bytes;
}

TEST(Utf8TextTest, ACharacterIsSeenWhereverItStandsInLongPlainText) {
  // Plain text before and after, of every length up to two words, so the
  // character starts, and a bad byte stands, at every place in a word.
  for (std::size_t before = 0; before <= 17; ++before) {
    for (std::size_t after = 0; after <= 17; after += 3) {
      const std::string plain_before(before, 'a');
      const std::string plain_after(after, 'z');
      EXPECT_TRUE(ReadsAsUtf8(plain_before + "\xE2\x94\x80" + plain_after)) << before << " " << after;
      EXPECT_FALSE(ReadsAsUtf8(plain_before + "\xE2\x94" + plain_after)) << before << " " << after;
      EXPECT_FALSE(ReadsAsUtf8(plain_before + "\xC3\xA9\x82" + plain_after)) << before << " " << after;
      EXPECT_FALSE(ReadsAsUtf8(plain_before + plain_after + "\xC3")) << before << " " << after;
    }
  }
}

TEST(Utf8TextTest, TheCheckTakesTheTextInAnyPieces) {
  const std::string text = "A\xE2\x94\x80\xF0\x9F\x98\x80\xC3\xA9";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    host::Utf8Check check;
    host::CheckUtf8(&check, text.data(), cut);
    host::CheckUtf8(&check, text.data() + cut, text.size() - cut);
    EXPECT_TRUE(host::ReadsAsUtf8(check)) << cut;
  }
  // Byte by byte, an overlong form split after its lead byte is still seen.
  host::Utf8Check check;
  for (const char c : std::string("\xE0\x9F\xBF")) host::CheckUtf8(&check, &c, 1);
  EXPECT_FALSE(host::ReadsAsUtf8(check));
}

TEST(Utf8TextTest, CharactersBecomeTheirCp437Bytes) {
  struct Case {
    const char* Utf8;
    const char* Cp437;
  };
  const Case cases[] = {
      {"plain\tASCII ~\x7F\x01", "plain\tASCII ~\x7F\x01"},  // U+0000 to U+007F stay, TAB and controls too
      {"Caf\xC3\xA9", "Caf\x82"},                            // é 130
      {"CAF\xC3\x89", "CAF\x90"},                            // É 144
      {"\xC3\x87\xC3\xBC", "\x80\x81"},                      // Ç ü: 128, 129
      {"\xC3\x9F\xCE\xA3\xC2\xB5", "\xE1\xE4\xE6"},          // ß Σ µ
      {"\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\xE2\x96\x88", "\xB0\xB1\xB2\xDB"},  // ░▒▓█
      {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xC9\xCD\xBB"},                  // ╔═╗
      {"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90", "\xDA\xC4\xBF"},                  // ┌─┐
      {"\xC2\xB7\xE2\x88\x99\xE2\x96\xA0", "\xFA\xF9\xFE"},                      // · ∙ ■
      {"\xC2\xA0", "\xFF"},                                  // the no-break space
      {"\xC2\xBD\xC2\xBC\xE2\x88\x9A\xCF\x80", "\xAB\xAC\xFB\xE3"},              // ½ ¼ √ π
      // Stand-ins for what CP437 lacks.
      {"a\xE2\x80\x90" "b\xE2\x80\x93" "c\xE2\x80\x94" "d\xE2\x80\x95", "a-b-c-d-"},  // ‐ – — ―
      {"\xE2\x80\x98x\xE2\x80\x99\xE2\x80\x9A\xE2\x80\xB2", "'x'''"},                  // ‘ ’ ‚ ′
      {"\xE2\x80\x9Cx\xE2\x80\x9D\xE2\x80\x9E\xE2\x80\xB3", "\"x\"\"\""},              // “ ” „ ″
      {"wait\xE2\x80\xA6", "wait..."},                       // …
      {"\xE2\x80\xA2 item", "\xF9 item"},                    // • as 249
      {"5 \xE2\x82\xAC", "5 ?"},                             // €
      {"\xF0\x9F\x98\x80!", "?!"},                           // 😀
      {"\xC2\x80\xEF\xBB\xBF", "??"},                        // a C1 control; a byte-order mark inside
      // The pictures CP437 shows for control bytes never become those bytes.
      {"\xE2\x99\xA5\xE2\x86\x92\xE2\x8C\x82\xE2\x98\xBA", "????"},  // ♥ → ⌂ ☺
  };
  for (const Case& c : cases) EXPECT_EQ(AsCp437(c.Utf8), c.Cp437) << c.Utf8;
}

TEST(Utf8TextTest, ACharacterCutOffIsLeftForTheNextPiece) {
  const std::string text = "ab\xE2\x94";
  std::string out;
  EXPECT_EQ(host::AppendUtf8AsCp437(text.data(), text.size(), &out), 2u);
  EXPECT_EQ(out, "ab");
  // Bytes that are no UTF-8 after all are "?" each.
  out.clear();
  const std::string broken = "\x82x\xC3y";
  EXPECT_EQ(host::AppendUtf8AsCp437(broken.data(), broken.size(), &out), broken.size());
  EXPECT_EQ(out, "?x?y");
}

TEST(Utf8TextTest, EveryHighCp437CharacterFindsItsByteAndNoPictureDoes) {
  for (int byte = 128; byte < 256; ++byte)
    EXPECT_EQ(host::Cp437HighByte(host::Cp437Character(static_cast<unsigned char>(byte))), byte);
  for (int byte = 1; byte < 32; ++byte)
    EXPECT_EQ(host::Cp437HighByte(host::Cp437Character(static_cast<unsigned char>(byte))), -1) << byte;
  EXPECT_EQ(host::Cp437HighByte(host::Cp437Character(127)), -1);
  EXPECT_EQ(host::Cp437HighByte('A'), -1);
}

}  // namespace
