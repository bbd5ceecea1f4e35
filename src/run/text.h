// The text model: byte strings of CP437 characters, each variable with a
// declared maximum length. Assigning a longer value keeps its first bytes
// and drops the rest without a message. Paths that the program opens,
// creates, searches or deletes are never cut below the 255-byte limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

constexpr std::size_t kTextLimit = 255;

template <std::size_t Max>
struct Text {
  std::string Value;

  Text() = default;
  Text(const std::string& value) : Value(value, 0, value.size() < Max ? value.size() : Max) {}
  Text(const char* value) : Text(std::string(value)) {}
  template <std::size_t Other>
  Text(const Text<Other>& other) : Text(other.Value) {}

  Text& operator=(const std::string& value) {
    Value.assign(value, 0, value.size() < Max ? value.size() : Max);
    return *this;
  }
  Text& operator=(const char* value) {
    Value.assign(value, strnlen(value, Max));
    return *this;
  }
  template <std::size_t Other>
  Text& operator=(const Text<Other>& other) {
    return *this = other.Value;
  }

  operator const std::string&() const { return Value; }
  const std::string& str() const { return Value; }
  std::size_t size() const { return Value.size(); }
  bool empty() const { return Value.empty(); }
  char back() const { return Value.back(); }
  char front() const { return Value.front(); }
  char operator[](std::size_t i) const { return Value[i]; }
  static constexpr std::size_t max_size() { return Max; }
};

// A path the program opens, creates, searches or deletes: kept whole.
using PathText = Text<kTextLimit>;

template <std::size_t N>
std::string operator+(const Text<N>& a, const std::string& b) { return a.Value + b; }
template <std::size_t N>
std::string operator+(const std::string& a, const Text<N>& b) { return a + b.Value; }
template <std::size_t N>
std::string operator+(const Text<N>& a, const char* b) { return a.Value + b; }
template <std::size_t N>
std::string operator+(const char* a, const Text<N>& b) { return a + b.Value; }
template <std::size_t N>
std::string operator+(const Text<N>& a, char b) { return a.Value + b; }
template <std::size_t N>
std::string operator+(char a, const Text<N>& b) { return a + b.Value; }
template <std::size_t N, std::size_t M>
std::string operator+(const Text<N>& a, const Text<M>& b) { return a.Value + b.Value; }

template <std::size_t N>
bool operator==(const Text<N>& a, const std::string& b) { return a.Value == b; }
template <std::size_t N>
bool operator==(const Text<N>& a, const char* b) { return a.Value == b; }
template <std::size_t N>
bool operator!=(const Text<N>& a, const std::string& b) { return a.Value != b; }
template <std::size_t N>
bool operator!=(const Text<N>& a, const char* b) { return a.Value != b; }
template <std::size_t N, std::size_t M>
bool operator==(const Text<N>& a, const Text<M>& b) { return a.Value == b.Value; }

// The text cut at the 255-byte limit of every text: what a joined text
// keeps when it is stored or shown.
std::string CutToTextLimit(const std::string& text);

// A part of a text by start position (from 1) and count: a start of 0 or
// less counts as 1, a start beyond the end gives "", a negative count counts
// as 0, the count is cut at the end of the text.
std::string PartOf(const std::string& text, long start, long count);

// A number in decimal with a leading "-" when negative, no padding.
std::string NumberText(std::int64_t value);

// `text` right-aligned in `width`, padded on the left with blanks; a longer
// item is written whole.
std::string RightAligned(const std::string& text, std::size_t width);

// `count` copies of `c` (none for a count of 0 or less).
std::string Repeated(char c, long count);

// The decimal text with "0" put in front up to `width` characters; a longer
// number is written whole.
std::string ZeroPadded(std::int64_t value, int width);
