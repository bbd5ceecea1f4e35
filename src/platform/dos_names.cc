// DOS names: which host names a search can see, and DOS wildcard matching
// by the 11 positions of the 8.3 form.
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {
namespace internal {
namespace {

// The bytes a DOS name may hold, one flag each: no control character, no
// blank, dot or DEL, none of the characters DOS reserves.
struct NameBytes {
  bool Allowed[256];
  NameBytes() {
    for (int c = 0; c < 256; ++c) Allowed[c] = c >= 33 && c != 127 && c != '.';
    for (const char* reserved = "\"*+,/:;<=>?[\\]|"; *reserved != '\0'; ++reserved)
      Allowed[static_cast<unsigned char>(*reserved)] = false;
  }
};

bool IsNameByte(unsigned char c) {
  static const NameBytes bytes;
  return bytes.Allowed[c];
}

// Writes one part of a name into `width` positions: "*" fills the rest with
// "?", the part is cut to the width, blanks pad it.
void FillPart(const char* text, std::size_t length, std::size_t width, char* form) {
  std::size_t i = 0;
  for (; i < length && i < width; ++i) {
    if (text[i] == '*') {
      for (; i < width; ++i) form[i] = '?';
      return;
    }
    form[i] = UpperLetter(text[i]);
  }
  for (; i < width; ++i) form[i] = ' ';
}

}  // namespace

bool IsDosName(const char* name, std::size_t size) {
  const void* found = std::memchr(name, '.', size);
  std::size_t dot = found == nullptr ? std::string::npos : static_cast<std::size_t>(static_cast<const char*>(found) - name);
  std::size_t base = dot == std::string::npos ? size : dot;
  if (base < 1 || base > 8) return false;
  for (std::size_t i = 0; i < base; ++i) {
    if (!IsNameByte(static_cast<unsigned char>(name[i]))) return false;
  }
  if (dot == std::string::npos) return true;
  std::size_t extension = size - dot - 1;
  if (extension < 1 || extension > 3) return false;
  for (std::size_t i = dot + 1; i < size; ++i) {
    if (!IsNameByte(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

void DosNameForm(const std::string& name, char form[11]) { DosNameForm(name.data(), name.size(), form); }

void DosNameForm(const char* text, std::size_t size, char form[11]) {
  const void* found = std::memchr(text, '.', size);
  if (found == nullptr) {
    FillPart(text, size, 8, form);
    FillPart(text, 0, 3, form + 8);
  } else {
    const std::size_t dot = static_cast<std::size_t>(static_cast<const char*>(found) - text);
    FillPart(text, dot, 8, form);
    FillPart(text + dot + 1, size - dot - 1, 3, form + 8);
  }
}

bool FormsMatch(const char pattern[11], const char name[11]) {
  for (int i = 0; i < 11; ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

}  // namespace internal

void DosNameForm(const std::string& name, char form[11]) { internal::DosNameForm(name, form); }

bool MatchesDosPattern(const std::string& pattern, const std::string& name) {
  if (pattern.empty() || name.empty()) return false;
  char pattern_form[11];
  char name_form[11];
  internal::DosNameForm(pattern, pattern_form);
  internal::DosNameForm(name, name_form);
  return internal::FormsMatch(pattern_form, name_form);
}

}  // namespace host
