// One line of a Files.Bbs: whether it is a comment, a file line or (with
// MULTILINE) a further line of the file line above, and the split of a file
// line into the file name and its description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "run/text.h"

// Only the first 79 characters of a Files.Bbs line are used.
constexpr std::size_t kFilesBbsLineLength = 79;

// The description of a file line that gives none.
extern const char kNoDescription[];

// An empty line, or one whose first character is "-" or a blank. A line
// that begins with a tab is a file line.
bool IsCommentLine(const std::string& line);

// What a Files.Bbs line is. A continuation line carries on the description
// of the file line above it (MULTILINE).
enum class FilesBbsLineKind { Comment, File, Continuation };

// The kind of `line`, read right after a line of kind `previous` (the first
// line of a file counts as read after a comment). Without MULTILINE a line
// is a comment or a file line by IsCommentLine. With it, a line led by a
// blank or a TAB that holds anything else is a continuation line after a
// file line or another continuation line; every other line led by a blank
// or a TAB is a comment, so a TAB-led line is never a file line.
FilesBbsLineKind ClassifyLine(const std::string& line, bool multi_line, FilesBbsLineKind previous);

// The text of a continuation line: the line without its leading blanks and
// TABs; a "|" or "+" that then leads it stays.
std::string ContinuationText(const std::string& line);

// The width a description is cut to: 48 characters, 57 with NODATE (the
// entry line then has no date column).
std::size_t DescriptionWidth(bool no_date);

struct FileLineParts {
  Text<12> Name;           // as written in the line, letter case kept
  Text<57> Description;    // at most 48 characters, 57 with NODATE
  bool Described = true;   // false when the line gives none (kNoDescription)
};

// Where the parts of a file line of at most 255 characters lie in it: the
// name from its start, the description (none when its length is 0).
struct FileLineSplit {
  std::uint8_t NameLength = 0;
  std::uint8_t DescriptionStart = 0;
  std::uint8_t DescriptionLength = 0;
};

// Splits a file line: the name ends at the first blank or tab among the
// first 13 characters; the description starts at the first character that
// is neither, looking at most 60 characters past the separator, and is cut
// to 48 characters (57 with NODATE). Without a separator the whole line,
// cut to 12, is the name.
FileLineParts SplitFileLine(const std::string& line, bool no_date);

// The same split as positions in the line (cut to 255 characters).
FileLineSplit SplitFileLineAt(std::string_view line, bool no_date);
