#include "support/end_to_end.h"

#include <chrono>
#include <regex>
#include <thread>

std::vector<std::string> SplitCrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string CrLfBlocks(const std::vector<std::vector<std::string>>& blocks) {
  std::string text;
  for (const std::vector<std::string>& block : blocks) text += CrLfLines(block);
  return text;
}

std::vector<std::string> SplitLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string WithoutDiskSpace(const std::string& text) {
  return std::regex_replace(text, std::regex("DiskSpace: [0-9]+b"), "DiskSpace: Nb");
}

bool EndToEndRun::AppearsSoon(const std::string& relative) const {
  for (int i = 0; i < 1000 && !tree.Exists(relative); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return tree.Exists(relative);
}
