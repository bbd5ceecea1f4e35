// A file row: what the fan-out of the list lines hands every output of one
// listed file.
#pragma once

#include <cstdint>
#include <string>

// One listed file as every output shows it.
struct FileRow {
  std::string Name;          // as listed: upper-cased, at most 12 characters
  std::string HostName;      // the directory entry's name as the host spells it
  std::int64_t Size = 0;
  std::uint32_t Time = 0;    // the entry's packed DOS date and time
  std::string DateText;      // "MM-DD-YY", as the date column shows it
  bool IsNew = false;        // flagged new (FLAGNEW)
  std::string Description;
};
