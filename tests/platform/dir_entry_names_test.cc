// A search entry keeps its 8.3 name in a fixed array and the host's letter
// case beside it: the host spelling must come back byte for byte, and the
// names must order and compare as the strings they stand for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"

namespace {

TEST(DirEntryNamesTest, TheHostSpellingComesBackWithTheUpperCasedName) {
  const struct {
    std::string Host;
    std::string Name;
  } cases[] = {
      {"ReadMe.Txt", "README.TXT"},     {"abcdefgh.xyz", "ABCDEFGH.XYZ"},  // all 12 positions lower case
      {"A", "A"},                       {"x", "X"},
      {"a~b_1.$$$", "A~B_1.$$$"},      {"Z9{}!#.aB", "Z9{}!#.AB"},
      {"\xE9t\xE9.zip", "\xE9T\xE9.ZIP"},  // only a to z change case
  };
  for (const auto& c : cases) {
    host::DirEntry entry;
    entry.SetHostName(c.Host);
    EXPECT_EQ(entry.Name, c.Name) << c.Host;
    EXPECT_EQ(entry.Name.size(), c.Name.size()) << c.Host;
    EXPECT_EQ(entry.HostName(), c.Host);
  }
}

TEST(DirEntryNamesTest, NamesOrderAndCompareAsTheirBytes) {
  const std::vector<std::string> names = {"", "A", "A.B", "AB", "AB.C", "B", "Z~", "\x80", "\xE9T\xE9.ZIP",
                                          "ABCDEFGH.XYZ"};
  for (const std::string& a : names) {
    const host::ShortName short_a = a;
    EXPECT_EQ(short_a.str(), a);
    EXPECT_TRUE(short_a == a);
    EXPECT_TRUE(short_a == a.c_str());
    for (const std::string& b : names) {
      const host::ShortName short_b = b;
      EXPECT_EQ(short_a < short_b, a < b) << a << " " << b;
      EXPECT_EQ(short_a == short_b, a == b) << a << " " << b;
      EXPECT_EQ(short_a != b, a != b) << a << " " << b;
    }
  }
}

}  // namespace
