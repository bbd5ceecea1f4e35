#include "areas/files_bbs_line.h"

#include <algorithm>

#include "platform/letters.h"

const char kNoDescription[] = "No description given at upload";

namespace {

// How far past the separator the start of the description is looked for.
constexpr std::size_t kDescriptionLookAhead = 60;
constexpr std::size_t kNameSearchWidth = 13;

}  // namespace

std::size_t DescriptionWidth(bool no_date) { return no_date ? 57 : 48; }

bool IsCommentLine(const std::string& line) {
  return line.empty() || line[0] == '-' || line[0] == ' ';
}

FilesBbsLineKind ClassifyLine(const std::string& line, bool multi_line, FilesBbsLineKind previous) {
  if (!multi_line || line.empty() || !IsBlankOrTab(line[0]))
    return IsCommentLine(line) ? FilesBbsLineKind::Comment : FilesBbsLineKind::File;
  const bool has_text = line.find_first_not_of(" \t") != std::string::npos;
  return has_text && previous != FilesBbsLineKind::Comment ? FilesBbsLineKind::Continuation
                                                           : FilesBbsLineKind::Comment;
}

std::string ContinuationText(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : line.substr(start);
}

FileLineSplit SplitFileLineAt(std::string_view line, bool no_date) {
  line = line.substr(0, 255);
  FileLineSplit split;
  const std::size_t width = std::min(line.size(), kNameSearchWidth);
  std::size_t separator = 0;
  while (separator < width && !IsBlankOrTab(line[separator])) ++separator;

  if (separator == width) {
    // No blank or tab among the first 13 characters: a name of 13 or more
    // characters loses its description as well.
    split.NameLength = static_cast<std::uint8_t>(std::min<std::size_t>(line.size(), FileLineParts().Name.max_size()));
    return split;
  }

  split.NameLength = static_cast<std::uint8_t>(separator);
  // When the look-ahead holds nothing but blanks and tabs, the description
  // starts right after them, whatever follows.
  const std::size_t look_end = std::min(line.size(), separator + 1 + kDescriptionLookAhead);
  std::size_t start = separator + 1;
  while (start < look_end && IsBlankOrTab(line[start])) ++start;
  const std::string_view description =
      start < line.size() ? line.substr(start, DescriptionWidth(no_date)) : std::string_view();
  // A name followed by nothing but blanks and tabs has no description, also
  // when they run on past the look-ahead (within it, the first character
  // that is neither starts the description).
  const bool blank = start == look_end && description.find_first_not_of(" \t") == std::string_view::npos;
  if (!blank) {
    split.DescriptionStart = static_cast<std::uint8_t>(start);
    split.DescriptionLength = static_cast<std::uint8_t>(description.size());
  }
  return split;
}

FileLineParts SplitFileLine(const std::string& line, bool no_date) {
  const FileLineSplit split = SplitFileLineAt(line, no_date);
  FileLineParts parts;
  parts.Name = line.substr(0, split.NameLength);
  parts.Described = split.DescriptionLength > 0;
  parts.Description =
      parts.Described ? line.substr(split.DescriptionStart, split.DescriptionLength) : std::string(kNoDescription);
  return parts;
}
