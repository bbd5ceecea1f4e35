/*
 * Takes configuration lines apart by scanning for blanks and TABs. SplitConfigLine drops those in
 * front, lets SplitAtBlank cut the rest in two and upper-cases the keyword alone.
 */
#include "settings/config_line.h"

#include "run/dos_path.h"

namespace {

std::string WithoutLeadingBlanks(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlankOrTab(text[start])) ++start;
  return text.substr(start);
}

}  // namespace

std::string WithoutTrailingBlanksOrTabs(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlankOrTab(text[end - 1])) --end;
  return text.substr(0, end);
}

bool IsIgnoredLine(const std::string& line) { return line.empty() || line[0] == ';'; }

// Of "AREA  Games " the part before is "AREA" and the part after "Games ".
void SplitAtBlank(const std::string& text, std::string* before, std::string* after) {
  std::size_t end = 0;
  while (end < text.size() && !IsBlankOrTab(text[end])) ++end;
  *before = text.substr(0, end);
  *after = end < text.size() ? WithoutLeadingBlanks(text.substr(end + 1)) : std::string();
}

ConfigLine SplitConfigLine(const std::string& line) {
  std::string keyword;
  ConfigLine result;
  SplitAtBlank(WithoutLeadingBlanks(line), &keyword, &result.Modifier);
  result.Keyword = UpperText(keyword);
  return result;
}

// A line under six characters cannot match, nor can one with a TAB after SCHED.
bool IsScheduleLine(const std::string& line) { return UpperText(line.substr(0, 6)) == "SCHED "; }
