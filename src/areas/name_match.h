// Finding the files that a Files.Bbs name names in the one reading of an
// area's directory, in memory: a name without wildcards by a hash of its
// 8.3 form, a wildcard through an index of the names by its fixed
// characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

// The 11 positions of a name in 8.3 form, as the directory search matches
// them.
using NameForm = std::array<char, 11>;

// The area's directory reading, made ready for finding Files.Bbs names in
// memory: every ordinary file of the directory, the BBS's own files and
// backups included, as one search with the listing mask returns them. A
// name without wildcards is found by a hash of it, whatever order Files.Bbs
// names the files in; a wildcard through an index of the names by the
// characters at its fixed positions, built once for each set of fixed
// positions that the area's wildcards use, so no wildcard is tried against
// every file.
struct DirectoryIndex {
  const std::vector<host::DirEntry>* Entries = nullptr;
  // Open addressing, at most half full: each slot a name's position + 1 in
  // its low PositionBits, high bits of the name's hash above it; 0 when
  // empty.
  std::vector<std::uint32_t> ByHash;
  unsigned PositionBits = 0;
  // Positions in name order, made on the first wildcard with a fixed start
  // when the reading is not in name order already (it is when it comes
  // from a search).
  std::vector<std::uint32_t> ByName;
  bool NameOrderKnown = false;
  std::vector<NameForm> Forms;        // of every entry, made on the first wildcard
  std::map<std::uint16_t, std::vector<std::uint32_t>> ByMask;  // positions by masked form, then position
};

// The index of a reading, which must outlive it.
DirectoryIndex IndexDirectory(const std::vector<host::DirEntry>& entries);

// Every file of the reading that a Files.Bbs name matches by DOS rules, in
// search order, as positions in the reading. A name is always a name in the
// area's own directory: one holding a path separator or a drive colon
// matches nothing, so a line can never list another directory's files. An
// empty name matches nothing.
void MatchName(DirectoryIndex& index, std::string_view name, std::vector<std::size_t>* found);

// A name on its way to MatchName, for a batch of names looked up together:
// in an index larger than the cache each look-up misses twice (its slot,
// then the entry the slot names), so the slots of the whole batch are
// fetched first, then their entries, and only then is each name matched.
struct NameLookup {
  // Plain: no wildcard, no path, looked up by its hash; NoName: a path or
  // empty, which matches nothing.
  enum Kind { kNoName, kPlain, kWildcard };
  Kind Of = kNoName;
  char Exact[host::ShortName::kMax + 1] = {};  // a plain name's 8.3 form, padded with NUL bytes
  std::uint64_t Hash = 0;
};

// Whether a reading of so many entries is too large to stay in the cache
// beside the lines read, so that its look-ups, and the entries the listing
// takes in Files.Bbs order, are worth fetching ahead.
bool FetchAheadPays(std::size_t entries);
// Makes the look-up of `name` and fetches its slot.
void StartLookup(const DirectoryIndex& index, std::string_view name, NameLookup* lookup);
// Fetches the entry that the look-up's slot names, once the slot is there.
void FetchLookedUpEntry(const DirectoryIndex& index, const NameLookup& lookup);
// MatchName for a name whose look-up was started.
void MatchName(DirectoryIndex& index, std::string_view name, const NameLookup& lookup,
               std::vector<std::size_t>* found);
