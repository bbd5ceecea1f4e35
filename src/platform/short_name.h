// A name that a directory search returns: 8.3, so at most 12 bytes, kept in
// place in a fixed array (the rest of it NUL bytes) instead of on the heap.
// A reading of half a million entries holds two of them per entry.
#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>

namespace host {

class ShortName {
 public:
  static constexpr std::size_t kMax = 12;

  ShortName() = default;
  ShortName(const std::string& text) { assign(text.data(), text.size()); }
  ShortName(const char* text) { assign(text, std::strlen(text)); }
  ShortName& operator=(const std::string& text) { return assign(text.data(), text.size()); }
  ShortName& operator=(const char* text) { return assign(text, std::strlen(text)); }

  // Keeps the first 12 bytes of `text`, which holds no NUL byte.
  ShortName& assign(const char* text, std::size_t size) {
    std::memset(bytes_, 0, sizeof bytes_);
    std::memcpy(bytes_, text, size < kMax ? size : kMax);
    return *this;
  }

  const char* data() const { return bytes_; }
  const char* c_str() const { return bytes_; }
  std::size_t size() const {
    return static_cast<std::size_t>(static_cast<const char*>(std::memchr(bytes_, '\0', sizeof bytes_)) - bytes_);
  }
  bool empty() const { return bytes_[0] == '\0'; }
  char operator[](std::size_t i) const { return bytes_[i]; }
  std::string str() const { return std::string(bytes_, size()); }
  operator std::string() const { return str(); }

  // Orders as the names' bytes do (unsigned), a name before any longer one
  // it begins: the NUL bytes after a name sort before every name byte.
  int compare(const ShortName& other) const { return std::memcmp(bytes_, other.bytes_, sizeof bytes_); }
  bool operator==(const ShortName& other) const { return compare(other) == 0; }
  bool operator!=(const ShortName& other) const { return compare(other) != 0; }
  bool operator<(const ShortName& other) const { return compare(other) < 0; }
  bool operator==(const std::string& text) const {
    return text.size() <= kMax && std::memcmp(bytes_, text.data(), text.size()) == 0 &&
           (text.size() == kMax || bytes_[text.size()] == '\0');
  }
  bool operator!=(const std::string& text) const { return !(*this == text); }
  bool operator==(const char* text) const { return std::strncmp(bytes_, text, kMax + 1) == 0; }
  bool operator!=(const char* text) const { return !(*this == text); }

 private:
  char bytes_[kMax + 1] = {};
};

inline bool operator==(const std::string& text, const ShortName& name) { return name == text; }
inline bool operator!=(const std::string& text, const ShortName& name) { return name != text; }
inline bool operator==(const char* text, const ShortName& name) { return name == text; }
inline bool operator!=(const char* text, const ShortName& name) { return name != text; }
inline std::string operator+(const ShortName& name, const std::string& text) { return name.str() + text; }
inline std::string operator+(const ShortName& name, const char* text) { return name.str() + text; }
inline std::string operator+(const std::string& text, const ShortName& name) { return text + name.str(); }
inline std::string operator+(const char* text, const ShortName& name) { return text + name.str(); }
inline std::ostream& operator<<(std::ostream& out, const ShortName& name) { return out << name.str(); }

}  // namespace host
