// One line of the configuration file taken apart into its keyword and its
// modifier.
#pragma once

#include <string>

#include "run/text.h"

// Lines are read at most this long; anything after it is ignored.
constexpr std::size_t kConfigLineLength = 127;
// CountSchedules looks only at this much of each line.
constexpr std::size_t kCountLineLength = 50;

struct ConfigLine {
  Text<30> Keyword;      // upper-cased
  std::string Modifier;  // as written; the caller upper-cases it (AREA keeps its case)
};

// An empty line or one with ";" in column 1: skipped wherever it stands.
bool IsIgnoredLine(const std::string& line);

// Leading blanks and TABs go; the keyword runs to the first blank or TAB;
// the modifier is the rest with its own leading blanks and TABs removed,
// trailing blanks kept.
ConfigLine SplitConfigLine(const std::string& line);

// Splits at the first blank or TAB: the part before it, and the part after
// it with its leading blanks and TABs removed ("" when there is none).
void SplitAtBlank(const std::string& text, std::string* before, std::string* after);

// A schedule line: its first six characters, upper-cased, are "SCHED ".
bool IsScheduleLine(const std::string& line);

// The text without the blanks and TABs at its end.
std::string WithoutTrailingBlanksOrTabs(const std::string& text);
