// The real-world Files.Bbs samples of tests/data/realworld, read as the BBS
// reads them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_tree.h"

inline std::string Sample(const std::string& name) {
  return ReadHostFile(std::string(VELLUMEX_REALWORLD_DIR) + "/" + name);
}

// The lines of a text as the BBS reads them: ends at CR LF, CR or LF, the
// text ends at Ctrl-Z; each line cut to its first `width` characters (a
// list line's 79 unless named).
inline std::vector<std::string> SampleLines(const std::string& bytes, std::size_t width = 79) {
  const std::string text = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, std::min<std::size_t>(end - start, width)));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  if (lines.empty()) lines.push_back("");
  return lines;
}
