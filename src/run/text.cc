/*
 * Small helpers that cut, slice, align and format byte strings, each returning a new string and
 * keeping no state.
 */
#include "run/text.h"

std::string CutToTextLimit(const std::string& text) {
  return text.size() > kTextLimit ? text.substr(0, kTextLimit) : text;
}

std::string PartOf(const std::string& text, long start, long count) {
  if (start < 1) start = 1;
  if (count < 0) count = 0;
  // Positions count from 1: start 7, count 12 on "SCHED ABC" reads from index 6 and gives "ABC".
  const std::size_t from = static_cast<std::size_t>(start - 1);
  // substr throws when the offset lies past the end.
  if (from >= text.size()) return std::string();
  return text.substr(from, static_cast<std::size_t>(count));
}

std::string NumberText(std::int64_t value) { return std::to_string(value); }

std::string RightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

std::string Repeated(char c, long count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

std::string ZeroPadded(std::int64_t value, int width) {
  std::string text = NumberText(value);
  // A negative width must not reach the cast, where it would become a huge size.
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}
