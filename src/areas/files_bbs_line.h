// One line of a Files.Bbs: whether it is a comment, and the split of a file
// line into the file name and its description.
#pragma once

#include <cstddef>
#include <string>

#include "run/text.h"

// Only the first 79 characters of a Files.Bbs line are used.
constexpr std::size_t kFilesBbsLineLength = 79;

// The description of a file line that gives none.
extern const char kNoDescription[];

// An empty line, or one whose first character is "-" or a blank. A line
// that begins with a tab is a file line.
bool IsCommentLine(const std::string& line);

// The width a description is cut to: 48 characters, 57 with NODATE (the
// entry line then has no date column).
std::size_t DescriptionWidth(bool no_date);

struct FileLineParts {
  Text<12> Name;           // as written in the line, letter case kept
  Text<57> Description;    // at most 48 characters, 57 with NODATE
  bool Described = true;   // false when the line gives none (kNoDescription)
};

// Splits a file line: the name ends at the first blank or tab among the
// first 13 characters; the description starts at the first character that
// is neither, looking at most 60 characters past the separator, and is cut
// to 48 characters (57 with NODATE). Without a separator the whole line,
// cut to 12, is the name.
FileLineParts SplitFileLine(const std::string& line, bool no_date);
