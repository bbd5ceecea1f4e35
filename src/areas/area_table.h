// The AreaTable: the file areas one schedule lists, filled by the AREA
// statements of its section or, with SYSTEMBBS, by the Opus area files.
#pragma once

#include <array>

#include "run/text.h"

constexpr int kAreaTableSize = 300;

struct AreaEntry {
  PathText Path;          // the area's directory as written
  Text<65> Description;   // empty when the statement has none
};

struct AreaTable {
  // Entries 1 to 300 live in Entries[0] to Entries[299]; entries are never
  // cleared, so one beyond AreaCount may hold an earlier value.
  std::array<AreaEntry, kAreaTableSize> Entries;
  int AreaCount = 0;
  int AreaIndex = 0;
  bool OverflowReported = false;  // the 301st statement of this section was reported
};
