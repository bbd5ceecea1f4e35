// The FileTable: the ordinary files of the current area's directory, in
// search order, and the per-area counters of the listing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host.h"
#include "run/text.h"

struct FileEntry {
  host::ShortName Name;     // as the directory search returns it
  std::uint32_t Time = 0;   // packed DOS date and time
  std::int64_t Size = 0;
};

struct FileTable {
  std::vector<FileEntry> Entries;  // entries 1 to DirCount; grows with the directory
  long DirCount = 0;
  // The whole reading of the area's directory (ordinary files, search
  // order), against which every Files.Bbs name is matched in memory.
  std::vector<host::DirEntry> Directory;
  // What the pool made ahead of that reading for the listing (its Files.Bbs
  // read and matched), when it did.
  std::shared_ptr<const host::PreparedWork> Prepared;
};

// Counters of one area's listing, shown by the debug report.
struct ListingCounters {
  long ListedCount = 0;
  long CommentCount = 0;
  long CommentsWritten = 0;
  long OfflineCount = 0;
  long OfflineWritten = 0;
  long OrphansWritten = 0;
};
