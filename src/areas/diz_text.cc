#include "areas/diz_text.h"

#include <algorithm>

namespace {

constexpr std::size_t kDizByteLimit = 65536;
constexpr char kCtrlZ = '\x1A';
constexpr char kEscape = '\x1B';

// ESC [, its parameters and its final byte (64 to 126), removed; one left
// open at the end of the line runs to the end.
std::string WithoutEscapes(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == kEscape && i + 1 < line.size() && line[i + 1] == '[') {
      i += 2;
      while (i < line.size() && !(line[i] >= 64 && line[i] <= 126)) ++i;
      continue;  // the final byte, or the end
    }
    out += line[i];
  }
  return out;
}

std::string TabsExpanded(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (const char c : line) {
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  return out;
}

std::string WithoutControls(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (const char c : line) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) out += c;
  }
  return out;
}

std::string CleanLine(const std::string& line) {
  std::string out = WithoutControls(TabsExpanded(WithoutEscapes(line)));
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

}  // namespace

std::vector<std::string> CleanDizText(const std::string& raw) {
  std::string text = raw.substr(0, kDizByteLimit);
  text.erase(std::min(text.find(kCtrlZ), text.size()));

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && lines.size() < kDizLineLimit) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = CleanLine(text.substr(start, end - start));
    if (lines.empty()) line.erase(0, line.find_first_not_of(' '));
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}
