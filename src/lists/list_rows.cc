/*
 * Lays out the lines of an area in fixed columns. WriteHeadingBox writes straight to a list, while
 * the other functions return or append text and leave the writing to the caller. An entry line is
 * made by AppendEntryLineStart, then AppendFlagColumn, then the description; OfflineLine fills the
 * same columns with words instead of a size and date.
 */
#include "lists/list_rows.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "lists/box_style.h"
#include "platform/letters.h"
#include "run/text.h"

namespace {

// Twelve characters of name and at least one blank, so a name of full length never touches the
// size.
constexpr std::size_t kNameColumn = 13;
constexpr std::size_t kSizeColumn = 7;
constexpr std::size_t kListWidth = 79;

std::string NameColumn(const std::string& name) {
  const Text<12> shown_name = UpperText(name);
  return shown_name + Repeated(' ', static_cast<long>(kNameColumn) - static_cast<long>(shown_name.size()));
}

}  // namespace

const char kNoFilesLine[] = "> No files in this area";
const char kOffLineAreaLine[] = "> This area is off-line";

void WriteHeadingBox(host::TextWriter* list, const BoxStyle& box, const std::string& title) {
  // The four extra characters match the two blanks on each side of the title below: a title of 9
  // gives a bar of 13.
  const std::string bar(title.size() + 4, box.Horizontal);
  host::WriteLine(list, "");
  host::WriteLine(list, box.TopLeft + bar + box.TopRight);
  host::WriteLine(list, box.Vertical + ("  " + title + "  ") + box.Vertical);
  host::WriteLine(list, box.BottomLeft + bar + box.BottomRight);
}

std::string EntryLineStart(const std::string& name, std::int64_t size, const std::string& date_text,
                           bool no_date) {
  std::string line;
  AppendEntryLineStart(&line, name, size, date_text, no_date);
  return line;
}

void AppendEntryLineStart(std::string* line, const std::string& name, std::int64_t size,
                          const std::string& date_text, bool no_date) {
  // Laid out in place and appended at once: the name column, the size
  // right-aligned in its column (a wider one widens the line).
  char start[kNameColumn + 24];
  // At most 12, so the fill after the name always has at least one blank to write.
  const std::size_t shown = std::min(name.size(), kNameColumn - 1);
  for (std::size_t i = 0; i < shown; ++i) start[i] = UpperLetter(name[i]);
  std::memset(start + shown, ' ', kNameColumn - shown);
  // A 64-bit size takes at most 20 characters, sign included, so it fits here and in the 24 that
  // `start` keeps after the name column.
  char digits[24];
  const std::size_t length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, size).ptr - digits);
  // A size of 1234 gets 3 blanks; one of 12345678 gets none and moves the rest of the line one
  // column right. The test also keeps the unsigned subtraction from wrapping.
  const std::size_t pad = length < kSizeColumn ? kSizeColumn - length : 0;
  std::memset(start + kNameColumn, ' ', pad);
  std::memcpy(start + kNameColumn + pad, digits, length);
  line->append(start, kNameColumn + pad + length);
  if (!no_date) {
    line->push_back(' ');
    line->append(date_text);
  }
}

void AppendFlagColumn(std::string* line, bool is_new, const std::string& flag_char) {
  // An empty flag must still fill the column, or the description would start two columns early.
  if (!is_new || flag_char.empty()) {
    line->append("  ");
  } else {
    line->append(flag_char);
    line->push_back(' ');
  }
}

std::string OfflineLine(const std::string& name, const std::string& description, bool no_date) {
  // "OFFLINE" is as wide as the size column; the longer text has 16 characters, which covers the
  // size, a blank and a date of eight.
  return NameColumn(name) + (no_date ? "OFFLINE" : " STORED OFF-LINE") + "  " + description;
}

std::string FurtherLine(const std::string& text, std::size_t indent) {
  // With an indent of 79 or more nothing of the text is left, only blanks.
  return (std::string(indent, ' ') + text).substr(0, kListWidth);
}
