// The kept lines of a Files.Bbs give back every line as it was added:
// comments and continuation lines of every length up to the 79 kept, and
// file lines with any number of matched files (the count takes one to
// three bytes here) at any position a reading can have.
#include "areas/files_bbs_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using K = FilesBbsLineKind;

struct FileLine {
  std::string Name;
  std::string Description;  // empty: none given
  std::vector<std::size_t> Found;
};

std::vector<std::size_t> Positions(std::size_t count, std::size_t first) {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < count; ++i) positions.push_back(first + 3 * i);
  return positions;
}

TEST(KeptLinesTest, EveryLineComesBackInOrder) {
  const std::string longest(79, 'x');
  const std::vector<FileLine> files = {
      {"FOO.ZIP", "A described file", {7}},
      {"gone.zip", "", {}},
      {"LOST.ARJ", "Offline, described", {}},
      {"*.*", std::string(57, 'd'), Positions(200, 0)},
      {"DISK?.ZIP", "Many", Positions(20000, 1)},
      {"LAST.ZIP", "At the far end", {4294967295u}},
  };
  KeptLines kept;
  kept.Add(K::Comment, "");
  kept.Add(K::Comment, longest);
  for (const FileLine& file : files) {
    kept.AddFile(file.Name, file.Description, file.Found);
    kept.Add(K::Continuation, longest);
    kept.Add(K::Continuation, "| more");
  }

  KeptLineReader lines(kept);
  std::string text;
  ASSERT_EQ(lines.Kind(), K::Comment);
  lines.Take(&text);
  EXPECT_EQ(text, "");
  ASSERT_EQ(lines.Kind(), K::Comment);
  lines.Take(&text);
  EXPECT_EQ(text, longest);
  for (const FileLine& file : files) {
    SCOPED_TRACE(file.Name);
    ASSERT_FALSE(lines.AtEnd());
    ASSERT_EQ(lines.Kind(), K::File);
    KeptFileLine line;
    lines.TakeFile(&line);
    // The name is kept for an offline line only.
    EXPECT_EQ(line.Name, file.Found.empty() ? file.Name : "");
    EXPECT_EQ(line.Described, !file.Description.empty());
    EXPECT_EQ(line.Description, file.Description.empty() ? kNoDescription : file.Description);
    ASSERT_EQ(line.FoundCount, file.Found.size());
    for (std::size_t i = 0; i < file.Found.size(); ++i) ASSERT_EQ(line.FoundAt(i), file.Found[i]) << i;
    ASSERT_EQ(lines.Kind(), K::Continuation);
    lines.Take(&text);
    EXPECT_EQ(text, longest);
    ASSERT_EQ(lines.Kind(), K::Continuation);
    lines.Skip();
  }
  EXPECT_TRUE(lines.AtEnd());
}

// Skipping a file line passes over its positions as taking it does.
TEST(KeptLinesTest, SkippingAFileLineLandsOnTheNextLine) {
  KeptLines kept;
  kept.AddFile("*.*", "Every file", Positions(130, 5));
  kept.Add(K::Comment, "after");
  KeptLineReader lines(kept);
  lines.Skip();
  ASSERT_FALSE(lines.AtEnd());
  ASSERT_EQ(lines.Kind(), K::Comment);
  std::string text;
  lines.Take(&text);
  EXPECT_EQ(text, "after");
  EXPECT_TRUE(lines.AtEnd());
}

}  // namespace
