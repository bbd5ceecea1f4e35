// The console lines that name the line of the configuration file a message
// is about. They follow the message (before a drive hint), go to the console
// only and never reach the activity log.
#pragma once

#include <cstddef>
#include <map>
#include <string>

struct RunState;

// What the configuration readers keep of the schedule being read, for the
// line hints: the line being applied and where each keyword last set its
// value.
struct ConfigReading {
  std::size_t Line = 0;  // counted from 1; 0 outside the readers
  std::map<std::string, std::size_t> LastLineOf;  // keyword: its last line applied
  std::string FlagNewWritten;  // the last FLAGNEW's modifier before its cut
  // The file as "Reading Configuration File" named it ("" before): the
  // setting holds the switch's words again from the second schedule on.
  std::string FileShown;
};

// The file's name for the line hints.
std::string HintFileName(const RunState& run);

// "  (line N of " + `config_file` + ")" after a message about line N of
// it; nothing for 0.
void ShowLineHint(const std::string& config_file, std::size_t line);

// NoteError for a message about the configuration line being read, then
// its line hint (none outside the readers).
void NoteLineError(RunState& run, const std::string& message);

// NoteError for a check of a value that `keyword` sets, then the line hint
// of the last line of the schedule on which that keyword set it (none when
// no keyword did).
void NoteKeywordError(RunState& run, const std::string& message, const std::string& keyword);
