// Finding the files a Files.Bbs name names in a directory reading: exact
// names, names longer than 8.3, wildcards with and without a fixed start,
// and names that point outside the area.
#include "areas/name_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<host::DirEntry> Reading(const std::vector<std::string>& names) {
  std::vector<host::DirEntry> entries;
  for (const std::string& name : names) {
    host::DirEntry entry;
    entry.SetHostName(name);
    entries.push_back(entry);
  }
  return entries;
}

std::vector<std::size_t> Matches(DirectoryIndex& index, const std::string& name) {
  std::vector<std::size_t> found = {99};  // cleared by every call
  MatchName(index, name, &found);
  return found;
}

struct MatchCase {
  const char* Name;
  std::vector<std::size_t> Positions;
};

TEST(NameMatch, NamesFindTheFilesTheDosRuleMatchesInSearchOrder) {
  // As the search returns them: in name order.
  const std::vector<host::DirEntry> reading = Reading(
      {"A.ZIP", "AB.ZIP", "DISK1.ZIP", "DISK10.ZIP", "DISK2.ZIP", "LONGFILE.TXT", "README", "README.TXT"});
  DirectoryIndex index = IndexDirectory(reading);
  const MatchCase cases[] = {
      {"readme.txt", {7}},
      {"README", {6}},
      {"LONGFILENAME.TXT", {5}},  // the part before the dot is cut to 8
      {"NOSUCH.ZIP", {}},
      {"DISK?.ZIP", {2, 4}},  // a fixed start: DISK10 has one character too many
      {"DISK*.ZIP", {2, 3, 4}},
      {"*.ZIP", {0, 1, 2, 3, 4}},  // no fixed start: through the index of fixed positions
      {"?.ZIP", {0}},
      {"?????.ZIP", {0, 1, 2, 4}},
      {"*", {6}},  // no extension
      {"*.*", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"", {}},
      {"C:README", {}},
      {"..\\README", {}},
      {"SUB/README", {}},
  };
  for (const MatchCase& c : cases) EXPECT_EQ(Matches(index, c.Name), c.Positions) << c.Name;
}

TEST(NameMatch, AReadingOutOfNameOrderIsStillFoundAndAnsweredInItsOwnOrder) {
  const std::vector<host::DirEntry> reading = Reading({"ZED.ZIP", "ALPHA.ZIP", "MID.TXT", "BETA.ZIP"});
  DirectoryIndex index = IndexDirectory(reading);
  const MatchCase cases[] = {
      {"alpha.zip", {1}},
      {"BETA.ZIP", {3}},
      {"ZED.ZIP", {0}},
      {"*.ZIP", {0, 1, 3}},
      {"B*.*", {3}},
  };
  for (const MatchCase& c : cases) EXPECT_EQ(Matches(index, c.Name), c.Positions) << c.Name;
}

TEST(NameMatch, ManyKindsOfFixedPositionsInOneAreaStillMatchExactly) {
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back("F" + std::to_string(1000 + i) + ".ZIP");
  const std::vector<host::DirEntry> reading = Reading(names);  // F1000.ZIP to F1199.ZIP, in order
  DirectoryIndex index = IndexDirectory(reading);
  // Each pattern fixes another set of the digits' positions and of the
  // extension's, 32 kinds in all: beyond the indexes an area keeps, the
  // files are tried one by one, with the same answers.
  for (const std::string& target : {std::string("F1037.ZIP"), std::string("F1123.ZIP")}) {
    for (unsigned fixed = 0; fixed < 16; ++fixed) {
      for (const char* extension : {".ZIP", ".Z?P"}) {
        std::string pattern = "?";
        for (int digit = 0; digit < 4; ++digit) pattern += (fixed & (1u << digit)) ? target[1 + digit] : '?';
        pattern += extension;
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < names.size(); ++i) {
          bool same = true;
          for (int digit = 0; digit < 4; ++digit)
            if ((fixed & (1u << digit)) && names[i][1 + digit] != target[1 + digit]) same = false;
          if (same) expected.push_back(i);
        }
        EXPECT_EQ(Matches(index, pattern), expected) << pattern;
      }
    }
  }
}

// Exact names are found by a hash of them: every name of a large reading
// at its own position, looked up in a shuffled order; names that differ
// from one in a single character, or that would land in the same slots,
// are not taken for it; a name the reading holds twice gives its first.
TEST(NameMatch, EveryExactNameOfALargeReadingInAnyOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%05d.%s", 'A' + i % 26, i * 7, i % 3 == 0 ? "ZIP" : "ARJ");
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  const std::vector<host::DirEntry> reading = Reading(names);
  DirectoryIndex index = IndexDirectory(reading);
  for (std::size_t step = 0, i = 0; step < names.size(); ++step, i = (i + 2617) % names.size()) {
    ASSERT_EQ(Matches(index, names[i]), std::vector<std::size_t>{i}) << names[i];
    std::string lower = names[i];
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(Matches(index, lower), std::vector<std::size_t>{i}) << lower;
    std::string near = names[i];
    near[1] = near[1] == '9' ? '8' : static_cast<char>(near[1] + 1);
    if (!std::binary_search(names.begin(), names.end(), near)) {
      ASSERT_EQ(Matches(index, near), std::vector<std::size_t>{}) << near;
    }
  }
  EXPECT_EQ(Matches(index, "B00000.ZIP"), std::vector<std::size_t>{});

  const std::vector<host::DirEntry> twice = Reading({"SAME.ZIP", "OTHER.ZIP", "SAME.ZIP"});
  DirectoryIndex twice_index = IndexDirectory(twice);
  EXPECT_EQ(Matches(twice_index, "same.zip"), std::vector<std::size_t>{0});
  const std::vector<host::DirEntry> none;
  DirectoryIndex empty_index = IndexDirectory(none);
  EXPECT_EQ(Matches(empty_index, "SAME.ZIP"), std::vector<std::size_t>{});
  EXPECT_EQ(Matches(empty_index, "S*.ZIP"), std::vector<std::size_t>{});
}

// Look-ups started a batch at a time, their slots and entries fetched
// before any is matched, find what each name finds alone: in a reading
// large enough that they are fetched ahead, each exact name at its own
// position, near misses nothing, wildcards and paths as ever.
TEST(NameMatch, LookUpsStartedAheadFindWhatEachNameFindsAlone) {
  std::vector<std::string> names;
  for (int i = 0; i < 40000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "N%06d.ZIP", i * 3);
    names.push_back(name);
  }
  const std::vector<host::DirEntry> reading = Reading(names);
  DirectoryIndex index = IndexDirectory(reading);
  ASSERT_TRUE(FetchAheadPays(reading.size()));
  EXPECT_FALSE(FetchAheadPays(2));

  struct Query {
    std::string Name;
    std::vector<std::size_t> Positions;
  };
  std::vector<Query> queries;
  for (std::size_t i = 0; i < names.size(); i += 97) {
    std::string lower = names[i];
    lower[0] = 'n';
    std::string miss = names[i];
    miss[6] = static_cast<char>(miss[6] + 1);  // N000001.ZIP: no name is a multiple of 3 plus 1
    queries.push_back({names[i], {i}});
    queries.push_back({lower, {i}});
    queries.push_back({miss, {}});
  }
  queries.push_back({"N00000?.ZIP", {0, 1, 2, 3}});  // N000000, N000003, N000006, N000009
  queries.push_back({"", {}});
  queries.push_back({"C:N000000.ZIP", {}});
  queries.push_back({"SUB\\N000000.ZIP", {}});
  std::vector<NameLookup> lookups(queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i) StartLookup(index, queries[i].Name, &lookups[i]);
  for (const NameLookup& lookup : lookups) FetchLookedUpEntry(index, lookup);
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < queries.size(); ++i) {
    found = {99};
    MatchName(index, queries[i].Name, lookups[i], &found);
    ASSERT_EQ(found, queries[i].Positions) << queries[i].Name;
  }
}

}  // namespace
