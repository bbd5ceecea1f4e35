// BBS text turned into page text, and the anchors of the areas.
#include "lists/html_text.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

struct TextCase {
  const char* Label;
  std::string Cp437;
  std::string Html;
};

class HtmlTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(HtmlTextCases, BecomesText) { EXPECT_EQ(HtmlText(GetParam().Cp437), GetParam().Html); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, HtmlTextCases,
    ::testing::Values(
        TextCase{"Plain", "PKZIP 2.04g, the archiver", "PKZIP 2.04g, the archiver"},
        TextCase{"Markup", "<a href='x'>\"&\"</a>", "&lt;a href=&#39;x&#39;&gt;&quot;&amp;&quot;&lt;/a&gt;"},
        TextCase{"Reference", "&amp;&#60;", "&amp;amp;&amp;#60;"},
        TextCase{"NulAndControls", std::string("\x00\x01\x07\x0C\x1B\x1F", 6),
                 "\xE2\x90\x80\xE2\x98\xBA\xE2\x80\xA2\xE2\x99\x80\xE2\x86\x90\xE2\x96\xBC"},
        TextCase{"TabStaysWhiteSpace", "a\tb", "a\tb"},
        TextCase{"Delete", "\x7F", "\xE2\x8C\x82"},
        TextCase{"BoxDrawing", "\xDA\xC4\xBF\xB3\xC9\xCD\xBB", "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\xE2\x94\x82"
                                                              "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
        TextCase{"Letters", "\x80\x81\x82\xE1", "\xC3\x87\xC3\xBC\xC3\xA9\xC3\x9F"},
        TextCase{"LastByteIsNoBreakSpace", "\xFF", "\xC2\xA0"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.Label); });

// Every byte, whatever comes around it, becomes well-formed UTF-8 without a
// markup character, a quote or a control character (TAB aside), and an "&"
// only where a character reference begins.
TEST(HtmlText, NoByteBecomesMarkup) {
  for (int b = 0; b < 256; ++b) {
    const std::string text = HtmlText(std::string("a") + static_cast<char>(b) + "b");
    ASSERT_GE(text.size(), 3u);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      EXPECT_TRUE(c >= 0x20 || c == '\t') << "byte " << b;
      EXPECT_NE(c, 0x7F) << "byte " << b;
      EXPECT_TRUE(c != '<' && c != '>' && c != '"' && c != '\'') << "byte " << b;
      if (c == '&') {
        EXPECT_NE(text.find(';', i), std::string::npos) << "byte " << b;
      }
      if (c >= 0x80) {
        // A lead byte and its continuation bytes.
        const int length = c >= 0xE0 ? 3 : 2;
        ASSERT_TRUE(c >= 0xC2 && c <= 0xEF) << "byte " << b;
        for (int k = 1; k < length; ++k)
          ASSERT_EQ(static_cast<unsigned char>(text[i + k]) & 0xC0, 0x80) << "byte " << b;
        i += static_cast<std::size_t>(length - 1);
      }
    }
  }
}

// A byte becomes the same text wherever it stands in a longer text, and
// the plain bytes around it stay as they are.
TEST(HtmlText, EveryByteInALongPlainTextBecomesItsCharacter) {
  const std::string plain = "PKZIP 2.04g, Archiver";
  for (int b = 0; b < 256; ++b) {
    const std::string alone = HtmlText(std::string(1, static_cast<char>(b)));
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      std::string text = plain;
      text.insert(at, 1, static_cast<char>(b));
      const std::string expected = plain.substr(0, at) + alone + plain.substr(at);
      ASSERT_EQ(HtmlText(text), expected) << "byte " << b << " at " << at;
    }
  }
  // Every printable ASCII character but the five markup ones is plain.
  std::string ascii;
  for (int b = 0x20; b < 0x7F; ++b)
    if (std::string("&<>\"'").find(static_cast<char>(b)) == std::string::npos) ascii += static_cast<char>(b);
  EXPECT_EQ(HtmlText(ascii), ascii);
}

TEST(AreaAnchor, IsTheDirectoryInLettersAndDigits) {
  std::unordered_set<std::string> taken;
  EXPECT_EQ(AreaAnchor("C:\\Files\\Util\\", &taken), "c-files-util");
  EXPECT_EQ(AreaAnchor("D:\\CD_ROM\\Disc #2\\", &taken), "d-cd-rom-disc-2");
  EXPECT_EQ(AreaAnchor("C:\\", &taken), "c");
  EXPECT_EQ(AreaAnchor("\x80\xFF", &taken), "area");
}

TEST(AreaAnchor, ASecondAreaOfTheSameAnchorGetsANumber) {
  std::unordered_set<std::string> taken;
  EXPECT_EQ(AreaAnchor("C:\\Files\\Util\\", &taken), "c-files-util");
  EXPECT_EQ(AreaAnchor("C:\\FILES\\UTIL\\", &taken), "c-files-util-2");
  EXPECT_EQ(AreaAnchor("C:\\Files_Util\\", &taken), "c-files-util-3");
  EXPECT_EQ(AreaAnchor("C:\\Files\\Util\\2\\", &taken), "c-files-util-2-2");
}

}  // namespace
