// The AreaTable: the file areas one schedule lists, filled by the AREA
// statements of its section or, with SYSTEMBBS, by the Opus area files.
#pragma once

#include <array>
#include <string>

#include "run/text.h"

struct RunState;

constexpr int kAreaTableSize = 300;

struct AreaEntry {
  PathText Path;          // the area's directory as written
  Text<65> Description;   // empty when the statement has none
  bool Missing = false;   // its directory is missing and SKIPMISSING lists it as empty
};

struct AreaTable {
  // Entries 1 to 300 live in Entries[0] to Entries[299]; entries are never
  // cleared, so one beyond AreaCount may hold an earlier value.
  std::array<AreaEntry, kAreaTableSize> Entries;
  int AreaCount = 0;
  int AreaIndex = 0;              // the area being listed, from 1; 0 before the first
  bool OverflowReported = false;  // the 301st statement of this section was reported
};

// False for an entry the area loop passes over: an empty path, or one
// that begins with ";" or a blank.
bool IsListedArea(const std::string& path);

// The directory of a listed entry as written, without one trailing "\" or
// "/" ("/" separates like "\"): its Files.Bbs and Dir.Bbs are looked for
// below it.
std::string AreaDirectoryAsWritten(const std::string& path);

// The directory the area is searched in: the directory as written, ending
// in a separator, expanded (not proper-cased).
std::string AreaSearchDirectory(const std::string& as_written);

// Empties the table before a section's AREA statements or the Opus area
// files fill it: no area, the index before the first, no overflow reported.
void ClearAreaTable(AreaTable& table);

// Appends one area. Returns false (and stores nothing) when the table is
// full.
bool AppendArea(AreaTable& table, const std::string& path, const std::string& description);

// True when the table lists areas and SKIPMISSING let every one of them be
// missing: the schedule would list nothing but empty areas.
bool EveryAreaMissing(const AreaTable& table);

// A path ending in ":" is valid; otherwise the path must name an existing
// directory (or plain file).
bool AreaDirectoryExists(const std::string& path);

// Tests the directory of an area (an expanded path; a trailing backslash
// is no part of the test). A missing one that SKIPMISSING covers is shown
// as listed empty (the result is then true); otherwise it is the error
// "Invalid Directory '...' in `source`." with the line hint (while a
// configuration line is read) and the drive hint after it.
bool CheckAreaDirectory(RunState& run, const std::string& expanded_path, const std::string& source);

// An area that passed its test but is gone when it is listed (a disc taken
// out meanwhile): when SKIPMISSING covers it, it is shown as listed empty
// (the result is then true), as a missing one was at the start.
bool AreaGoneSinceChecked(RunState& run, const std::string& expanded_path);

// The area being listed, whose Files.Bbs could not be opened: true (and the
// run's warning) when SKIPMISSING covers it and its directory is gone from
// the host now, a disc taken out while its area was read.
bool AreaGoneWhileRead(RunState& run);
