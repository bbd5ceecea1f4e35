// Letter case and the blank-or-TAB test of single bytes: the one home of
// each for the whole program, the host layer and the interpreter companion
// included. Only a to z and A to Z change case; every other byte, CP437's
// accented letters among them, stays as it is.
#pragma once

#include <string>

inline char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline char LowerLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with a to z upper-cased.
inline std::string UpperText(std::string text) {
  for (char& c : text) c = UpperLetter(c);
  return text;
}

// What separates the words of a configuration line and a Files.Bbs line.
inline bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
