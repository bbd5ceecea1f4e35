#include "areas/diz_text.h"

#include <algorithm>
#include <string_view>

#include "platform/host.h"

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr char kEscape = '\x1B';

// One line cleaned in a single pass that keeps the order of the rules:
// ESC [, its parameters and its final byte (64 to 126) removed (one left
// open runs to the end of the line), and ESC ] up to BEL or ESC \ (or the
// end of the line); then each TAB becomes blanks up to the
// next multiple of 8 columns, counted while the control bytes still stand;
// then the control bytes and DEL go; then the blanks at the end.
std::string CleanLine(const char* line, std::size_t size) {
  std::string out;
  out.reserve(size);
  std::size_t column = 0;  // in the text with its TABs expanded, control bytes still in it
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == kEscape && i + 1 < size && line[i + 1] == '[') {
      i += 2;
      while (i < size && !(line[i] >= 64 && line[i] <= 126)) ++i;
      continue;  // at the final byte, or the end
    }
    if (c == kEscape && i + 1 < size && line[i + 1] == ']') {
      // An operating-system command (a terminal's title) goes whole: up to
      // BEL, ESC \ or the end of the line.
      i += 2;
      while (i < size && line[i] != '\a' && !(line[i] == kEscape && i + 1 < size && line[i + 1] == '\\')) ++i;
      if (i < size && line[i] == kEscape) ++i;
      continue;  // at its last byte, or the end
    }
    if (c == '\t') {
      const std::size_t blanks = 8 - column % 8;
      out.append(blanks, ' ');
      column += blanks;
      continue;
    }
    ++column;
    if (c >= 32 && c != 127) out += static_cast<char>(c);
  }
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

}  // namespace

std::vector<std::string> CleanDizText(const std::string& raw) {
  const std::size_t limit = std::min(raw.size(), host::kDescriptionMemberLimit);
  const std::size_t ctrl_z = raw.find(kCtrlZ);
  const std::string_view text(raw.data(), std::min(limit, ctrl_z));

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && lines.size() < kDizLineLimit) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = CleanLine(text.data() + start, end - start);
    if (lines.empty()) line.erase(0, line.find_first_not_of(' '));
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}
