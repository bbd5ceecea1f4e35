// Wildcard names of Files.Bbs are matched through an index, not by trying
// every file: whatever their fixed characters, a fixed start or none, and
// however many kinds of them an area holds, they list exactly the files
// that the DOS rule matches, in the directory's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "areas/files_bbs.h"
#include "areas/area_listing_fixture.h"

namespace {

// A small generator, so the tree is the same on every run.
struct Numbers {
  std::uint32_t State = 12345;
  std::uint32_t Next(std::uint32_t below) {
    State = State * 1103515245u + 12345u;
    return (State >> 16) % below;
  }
};

std::string Word(Numbers& numbers, const std::string& alphabet, std::size_t length) {
  std::string word;
  for (std::size_t i = 0; i < length; ++i) word += alphabet[numbers.Next(static_cast<std::uint32_t>(alphabet.size()))];
  return word;
}

class WildcardIndexTest : public ListingTest {};

TEST_F(WildcardIndexTest, EveryWildcardListsWhatTheDosRuleMatches) {
  Numbers numbers;
  std::set<std::string> names;
  while (names.size() < 3000) {
    std::string name = Word(numbers, "AB1", 1 + numbers.Next(8));
    const std::size_t extension = numbers.Next(4);
    if (extension > 0) name += "." + Word(numbers, "ZIP", extension);
    names.insert(name);
  }
  for (const std::string& name : names) AddFile(name, 1, 1989, 6, 1);

  // Patterns of every shape: a "?" or a "*" first, a fixed start of few or
  // many names, fixed characters anywhere, far more kinds of fixed
  // positions than the index keeps.
  std::vector<std::string> patterns = {"*.*", "*", "?", "A*", "A*.ZIP", "?1*.Z?P", "????????.???", "B?A", "*.Z"};
  while (patterns.size() < 400) {
    std::string pattern = Word(numbers, "AB1??*", 1 + numbers.Next(8));
    if (numbers.Next(3) > 0) pattern += "." + Word(numbers, "ZIP?*", 1 + numbers.Next(3));
    patterns.push_back(pattern);
  }
  std::string files_bbs;
  for (const std::string& pattern : patterns) files_bbs += pattern + " d\r\n";
  WriteFilesBbs(files_bbs);
  names.insert("FILES.BBS");  // a file of the directory too
  run.Settings.ShowOrphan = false;

  ListFilesBbs(run);

  // What the lines show: each entry's name, or the offline name.
  std::vector<std::string> shown;
  for (const std::string& line : ListLines(Master())) {
    if (line.empty()) continue;
    std::string name = line.substr(0, 13);
    name.erase(name.find_last_not_of(' ') + 1);
    shown.push_back(line.find("STORED OFF-LINE") != std::string::npos ? name + " offline" : name);
  }
  std::vector<std::string> expected;
  for (const std::string& pattern : patterns) {
    bool any = false;
    for (const std::string& name : names) {  // in name order, as the search returns them
      if (!host::MatchesDosPattern(pattern, name)) continue;
      expected.push_back(name);
      any = true;
    }
    if (!any) expected.push_back(pattern + " offline");
  }
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i], expected[i]) << "line " << i;
}

}  // namespace
