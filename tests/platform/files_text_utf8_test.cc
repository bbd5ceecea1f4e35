// Text files saved in UTF-8: converted to CP437 before their lines are cut,
// piece by piece; every other text, the real-world samples among them,
// read byte for byte as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/host_test.h"
#include "support/realworld_samples.h"
#include "support/temp_tree.h"

namespace {

using Lines = std::vector<std::string>;

class Utf8TextFilesTest : public HostTest {
 protected:
  // Every line of the file as "repeat ReadTextLine until TextAtEnd" reads
  // them.
  Lines ReadAll(const std::string& bytes, std::size_t max = 255) {
    tree.Write("IN.TXT", bytes);
    host::TextReader reader;
    EXPECT_TRUE(host::OpenTextRead("C:\\IN.TXT", &reader));
    Lines lines;
    do {
      std::string line;
      host::ReadTextLine(&reader, max, &line);
      lines.push_back(line);
    } while (!host::TextAtEnd(&reader) && lines.size() < 100000);
    return lines;
  }
};

TEST_F(Utf8TextFilesTest, AUtf8TextIsConvertedBeforeItsLinesAreCut) {
  // "Café – ok" is 9 CP437 characters; cut to 6 they are "Caf", 130, " -".
  EXPECT_EQ(ReadAll("Caf\xC3\xA9 \xE2\x80\x93 ok\r\nline two\r\n", 6), Lines({"Caf\x82 -", "line t"}));
  EXPECT_EQ(ReadAll("\xE2\x96\x91\xE2\x96\x91\xE2\x96\x91\tend\n"), Lines({"\xB0\xB0\xB0\tend"}));
}

TEST_F(Utf8TextFilesTest, AByteOrderMarkAtTheStartIsDropped) {
  EXPECT_EQ(ReadAll("\xEF\xBB\xBFHello \xC3\xA9\r\n"), Lines({"Hello \x82"}));
  // The mark alone makes a text of plain ASCII UTF-8.
  EXPECT_EQ(ReadAll("\xEF\xBB\xBF" "A\r\nB"), Lines({"A", "B"}));
  EXPECT_EQ(ReadAll("\xEF\xBB\xBF"), Lines({""}));
  // Not at the start it is a character CP437 lacks.
  EXPECT_EQ(ReadAll("A\xEF\xBB\xBF\r\n"), Lines({"A?"}));
  // In a CP437 text the three bytes stay.
  EXPECT_EQ(ReadAll("\xEF\xBB\xBF\x82\r\n"), Lines({"\xEF\xBB\xBF\x82"}));
}

TEST_F(Utf8TextFilesTest, OnlyTheBytesBeforeTheFirstCtrlZAreTested) {
  // An art file's binary record after the Ctrl-Z is no UTF-8 and does not
  // count.
  EXPECT_EQ(ReadAll("Caf\xC3\xA9\r\n\x1A\xFF\xFE\x80SAUCE00"), Lines({"Caf\x82"}));
  // UTF-8 after the Ctrl-Z does not make a CP437 text UTF-8.
  EXPECT_EQ(ReadAll("Caf\x82\r\n\x1A\xC3\xA9"), Lines({"Caf\x82"}));
  EXPECT_EQ(ReadAll("plain\x1A\xC3\xA9"), Lines({"plain"}));
}

TEST_F(Utf8TextFilesTest, Cp437TextStaysByteForByte) {
  // Valid UTF-8 in its first line, box lines in its second: CP437 throughout.
  EXPECT_EQ(ReadAll("\xC3\xA9 first\r\n\xDA\xC4\xC4\xBF\r\n"), Lines({"\xC3\xA9 first", "\xDA\xC4\xC4\xBF"}));
  EXPECT_EQ(ReadAll("\xB0\xB1\xB2 Amus\x82ments\r\n"), Lines({"\xB0\xB1\xB2 Amus\x82ments"}));
}

TEST_F(Utf8TextFilesTest, ACharacterAcrossTwoPiecesIsConvertedWhole) {
  // The three bytes of "─" start two, one and no bytes before a 64 KiB
  // piece ends.
  for (std::size_t start : {65534u, 65535u, 65536u}) {
    const std::string text = std::string(start - 2, 'a') + "\r\n\xE2\x94\x80" + "end\r\n";
    EXPECT_EQ(ReadAll(text, 5), Lines({"aaaaa", "\xC4" "end"})) << start;
  }
}

TEST_F(Utf8TextFilesTest, WhatFollowsTheFirstPieceSettlesTheEncoding) {
  const std::string ascii(100000, 'b');
  EXPECT_EQ(ReadAll(ascii + "\r\n\xC3\xA9\r\n", 3), Lines({"bbb", "\x82"}));
  EXPECT_EQ(ReadAll(ascii + "\r\n\xC3\xA9\x82\r\n", 3), Lines({"bbb", "\xC3\xA9\x82"}));
  EXPECT_EQ(ReadAll(ascii + "\x1A\xC3\xA9", 3), Lines({"bbb"}));
}

TEST_F(Utf8TextFilesTest, LinesReadCountsTheLinesGiven) {
  tree.Write("IN.TXT", "one\r\n\r\nthree\r\n");
  host::TextReader reader;
  ASSERT_TRUE(host::OpenTextRead("C:\\IN.TXT", &reader));
  std::string line;
  for (std::size_t expected = 1; expected <= 3; ++expected) {
    host::ReadTextLine(&reader, 80, &line);
    EXPECT_EQ(reader.LinesRead, expected);
  }
  host::ReadTextLine(&reader, 80, &line);  // at the end: nothing read
  EXPECT_EQ(reader.LinesRead, 3u);
  ASSERT_TRUE(host::OpenTextRead("C:\\IN.TXT", &reader));
  EXPECT_EQ(reader.LinesRead, 0u);
}

TEST_F(Utf8TextFilesTest, RealWorldSamplesReadAsTheyAre) {
  const char* const samples[] = {
      "aminet_amiga_cdrom-walnut_creek-1994.bbs", "aminet_cd_10-1996.bbs",
      "bfds_fidonet_archive.excerpt.bbs",         "cpm_cdrom-walnut_creek-1994.bbs",
      "edandd_door-diz_as_files.bbs",             "expanding_your_bbs-1995.excerpt.bbs",
      "gus_archive-toastednet.bbs",               "night_owl_7-1992.bbs",
      "project_gutenberg_cdrom-1994.bbs",         "superhackerdocs-cp866.FILES.BBS",
      "synchronet_style_filelist-unknown1.bbs",
  };
  for (const char* sample : samples) {
    const std::string bytes = Sample(sample);
    ASSERT_FALSE(bytes.empty()) << sample;
    EXPECT_EQ(ReadAll(bytes), SampleLines(bytes, 255)) << sample;
  }
}

}  // namespace
