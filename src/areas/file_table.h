// The FileTable: the ordinary files of the current area's directory, in
// search order, and the per-area counters of the listing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host.h"

struct FileTable {
  // The whole reading of the area's directory (ordinary files, search
  // order), against which every Files.Bbs name is matched in memory.
  std::vector<host::DirEntry> Directory;
  // Entries 1 to DirCount, as their positions in Directory (in order): the
  // table holds no copy of a name, size or time.
  std::vector<std::uint32_t> Entries;
  long DirCount = 0;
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
