/*
 * Cuts and joins the text that end-to-end tests compare, and waits for files that a running
 * program makes. The splitters for CR LF and LF share one routine and differ only in the line end
 * they pass.
 */
#include "support/end_to_end.h"

#include <chrono>
#include <regex>
#include <thread>

namespace {

// The pieces of `text` between the line ends `line_end`; what follows the last
// one is a piece of its own when it is not empty.
std::vector<std::string> SplitAt(const std::string& text, const std::string& line_end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Empty lines are kept: "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a".
  for (std::size_t end; (end = text.find(line_end, start)) != std::string::npos; start = end + line_end.size())
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::vector<std::string> SplitCrLfLines(const std::string& text) { return SplitAt(text, "\r\n"); }

std::string CrLfBlocks(const std::vector<std::vector<std::string>>& blocks) {
  std::string text;
  for (const std::vector<std::string>& block : blocks) text += CrLfLines(block);
  return text;
}

std::vector<std::string> SplitLfLines(const std::string& text) { return SplitAt(text, "\n"); }

std::string WithoutDiskSpace(const std::string& text) {
  // Only the digits vary from host to host: "DiskSpace: 5120b" becomes "DiskSpace: Nb".
  return std::regex_replace(text, std::regex("DiskSpace: [0-9]+b"), "DiskSpace: Nb");
}

bool EndToEndRun::AppearsSoon(const std::string& relative) const {
  // At most 1000 pauses of 10 ms; the check after the loop still catches a file made during the
  // last one.
  for (int i = 0; i < 1000 && !tree.Exists(relative); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return tree.Exists(relative);
}

bool EndToEndRun::FillsSoon(const std::string& relative) const {
  for (int i = 0; i < 1000 && tree.Read(relative).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !tree.Read(relative).empty();
}
