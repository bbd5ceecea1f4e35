#include "areas/name_match.h"

#include <algorithm>
#include <cstring>

#include "platform/letters.h"

namespace {

NameForm FormOf(const std::string& name) {
  NameForm form;
  host::DosNameForm(name, form.data());
  return form;
}

NameForm FormOf(const host::ShortName& name) {
  NameForm form;
  host::DosNameForm(name.str(), form.data());
  return form;
}

// The positions of a wildcard's form that hold a fixed character, one bit
// each: a name matches when it has the same characters there.
std::uint16_t FixedMask(const NameForm& pattern) {
  std::uint16_t mask = 0;
  for (int i = 0; i < 11; ++i)
    if (pattern[i] != '?') mask = static_cast<std::uint16_t>(mask | (1u << i));
  return mask;
}

// Orders two forms by their characters at the positions of `mask`.
int CompareMasked(const NameForm& a, const NameForm& b, std::uint16_t mask) {
  for (int i = 0; i < 11; ++i) {
    if ((mask & (1u << i)) == 0 || a[i] == b[i]) continue;
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  }
  return 0;
}

// More sets of fixed positions than this in one area's wildcards are
// matched by trying every file: each index costs four bytes a file.
constexpr std::size_t kMaxMaskIndexes = 16;

// The characters of a wildcard name before its first "*", "?" or dot (at
// most 8), upper-cased: every name it matches begins with them.
std::string FixedStart(const std::string& name) {
  const std::string upper = UpperText(name);
  return upper.substr(0, std::min<std::size_t>(upper.find_first_of("*?."), 8));
}

// So many names with a wildcard's fixed start are tried one by one; more go
// through the index.
constexpr long kFewNames = 64;

// The one 8.3 name that a name without wildcards can match, put in
// exact[0..12): the part before the first dot cut to 8, the rest cut to 3,
// letters upper-cased (so LONGFILENAME finds LONGFILE). Returns its length.
// Its 8.3 form is the name's own, so every file it finds, the name matches.
std::size_t ExactDosName(std::string_view name, char* exact) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, std::min<std::size_t>(dot, 8));
  std::size_t size = 0;
  for (const char c : base) exact[size++] = UpperLetter(c);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1, 3);
  if (extension.empty()) return size;
  exact[size++] = '.';
  for (const char c : extension) exact[size++] = UpperLetter(c);
  return size;
}

// Whether an entry's name is the name at `text`, padded with NUL bytes to
// a ShortName's room as a ShortName keeps its name.
bool SameName(const host::ShortName& name, const char (&text)[host::ShortName::kMax + 1]) {
  return std::memcmp(name.data(), text, sizeof text) == 0;
}

// The index of the names by the characters at the positions of `mask`, made
// on first use; nullptr when the area has too many of them already.
const std::vector<std::uint32_t>* MaskIndex(DirectoryIndex& index, std::uint16_t mask) {
  const auto known = index.ByMask.find(mask);
  if (known != index.ByMask.end()) return &known->second;
  if (index.ByMask.size() >= kMaxMaskIndexes) return nullptr;
  std::vector<std::uint32_t>& positions = index.ByMask[mask];
  positions.resize(index.Entries->size());
  for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<std::uint32_t>(i);
  const std::vector<NameForm>& forms = index.Forms;
  std::sort(positions.begin(), positions.end(), [&forms, mask](std::uint32_t a, std::uint32_t b) {
    const int order = CompareMasked(forms[a], forms[b], mask);
    return order != 0 ? order < 0 : a < b;
  });
  return &positions;
}

// A hash of an 8.3 name (FNV-1a, then mixed so that both halves vary).
std::uint64_t NameHash(const char* name, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(name[i])) * 0x100000001b3ull;
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  return hash;
}

// Makes ByName, when the reading is not in name order, on the first
// wildcard with a fixed start.
void KnowNameOrder(DirectoryIndex& index) {
  if (index.NameOrderKnown) return;
  index.NameOrderKnown = true;
  const std::vector<host::DirEntry>& entries = *index.Entries;
  // The search returns names in order; anything else is put in order here.
  if (std::is_sorted(entries.begin(), entries.end(),
                     [](const host::DirEntry& a, const host::DirEntry& b) { return a.Name < b.Name; }))
    return;
  index.ByName.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) index.ByName[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(index.ByName.begin(), index.ByName.end(),
                   [&entries](std::uint32_t a, std::uint32_t b) { return entries[a].Name < entries[b].Name; });
}

// The position of the entry that is `rank`th in name order.
std::uint32_t ByNameAt(const DirectoryIndex& index, std::size_t rank) {
  return index.ByName.empty() ? static_cast<std::uint32_t>(rank) : index.ByName[rank];
}

// The tag of a hash kept beside a position: the high bits that fit.
std::uint32_t HashTag(std::uint64_t hash, unsigned position_bits) {
  return position_bits >= 32 ? 0u : static_cast<std::uint32_t>(hash >> 32) >> position_bits << position_bits;
}

std::uint32_t PositionMask(unsigned position_bits) {
  return position_bits >= 32 ? 0xffffffffu : (1u << position_bits) - 1;
}

// The position of the first entry named by the 8.3 name at `exact` (padded
// with NUL bytes to a ShortName's room), whose hash is `hash`, or -1.
long FindExact(const DirectoryIndex& index, const char (&exact)[host::ShortName::kMax + 1], std::uint64_t hash) {
  if (index.ByHash.empty()) return -1;
  const std::vector<host::DirEntry>& entries = *index.Entries;
  const std::uint32_t tag = HashTag(hash, index.PositionBits);
  const std::uint32_t positions = PositionMask(index.PositionBits);
  const std::size_t last = index.ByHash.size() - 1;
  for (std::size_t at = hash & last;; at = (at + 1) & last) {
    const std::uint32_t slot = index.ByHash[at];
    if (slot == 0) return -1;
    const std::size_t position = (slot & positions) - 1;
    if ((slot & ~positions) == tag && SameName(entries[position].Name, exact))
      return static_cast<long>(position);
  }
}

NameLookup::Kind KindOf(std::string_view name) {
  if (name.empty()) return NameLookup::kNoName;
  NameLookup::Kind kind = NameLookup::kPlain;
  for (const char c : name) {
    if (c == '\\' || c == '/' || c == ':') return NameLookup::kNoName;
    if (c == '*' || c == '?') kind = NameLookup::kWildcard;
  }
  return kind;
}

void MatchWildcard(DirectoryIndex& index, std::string_view name_text, std::vector<std::size_t>* found) {
  const std::vector<host::DirEntry>& entries = *index.Entries;
  const std::string name(name_text);

  // A wildcard with a fixed start (DISK?.ZIP) is tried against the names
  // that begin with it, found by a binary search, when they are few.
  const std::string start = FixedStart(name);
  if (!start.empty()) {
    auto begins = [&entries, &start](std::uint32_t i) {
      const host::ShortName& name = entries[i].Name;
      return std::string::traits_type::compare(name.data(), start.data(), start.size());
    };
    KnowNameOrder(index);
    // The first rank in name order at which `before` no longer holds.
    auto first_not = [&index, &entries](auto before) {
      std::size_t low = 0, high = entries.size();
      while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (before(ByNameAt(index, middle)))
          low = middle + 1;
        else
          high = middle;
      }
      return low;
    };
    const std::size_t from = first_not([&begins](std::uint32_t i) { return begins(i) < 0; });
    const std::size_t to = first_not([&begins](std::uint32_t i) { return begins(i) <= 0; });
    if (to - from <= static_cast<std::size_t>(kFewNames)) {
      for (std::size_t rank = from; rank != to; ++rank) {
        const std::uint32_t at = ByNameAt(index, rank);
        if (host::MatchesDosPattern(name, entries[at].Name)) found->push_back(at);
      }
      std::sort(found->begin(), found->end());
      return;
    }
  }

  if (index.Forms.empty() && !entries.empty()) {
    index.Forms.reserve(entries.size());
    for (const host::DirEntry& entry : entries) index.Forms.push_back(FormOf(entry.Name));
  }
  const NameForm pattern = FormOf(name);
  const std::uint16_t mask = FixedMask(pattern);
  const std::vector<std::uint32_t>* by_mask = mask == 0 ? nullptr : MaskIndex(index, mask);
  if (by_mask == nullptr) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (CompareMasked(index.Forms[i], pattern, mask) == 0) found->push_back(i);
    return;
  }
  const std::vector<NameForm>& forms = index.Forms;
  const auto from = std::lower_bound(by_mask->begin(), by_mask->end(), pattern,
                                     [&forms, mask](std::uint32_t i, const NameForm& wanted) {
                                       return CompareMasked(forms[i], wanted, mask) < 0;
                                     });
  for (auto it = from; it != by_mask->end() && CompareMasked(forms[*it], pattern, mask) == 0; ++it)
    found->push_back(*it);
}

}  // namespace

DirectoryIndex IndexDirectory(const std::vector<host::DirEntry>& entries) {
  DirectoryIndex index;
  index.Entries = &entries;
  if (entries.empty()) return index;
  // At most half full; a name that is there twice keeps its first position,
  // as a search of the name order would find it.
  std::size_t size = 2;
  while (size < 2 * entries.size()) size *= 2;
  index.ByHash.assign(size, 0);
  // Positions + 1 run to entries.size(), which a reading's uint32_t
  // positions keep below 2^32.
  while (index.PositionBits < 32 && (std::uint64_t{1} << index.PositionBits) <= entries.size()) ++index.PositionBits;
  const std::uint32_t positions = PositionMask(index.PositionBits);
  for (std::size_t position = 0; position < entries.size(); ++position) {
    const host::ShortName& name = entries[position].Name;
    const std::uint64_t hash = NameHash(name.data(), name.size());
    const std::uint32_t tag = HashTag(hash, index.PositionBits);
    for (std::size_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
      const std::uint32_t slot = index.ByHash[at];
      if (slot == 0) {
        index.ByHash[at] = tag | static_cast<std::uint32_t>(position + 1);
        break;
      }
      if ((slot & ~positions) == tag && entries[(slot & positions) - 1].Name == name) break;
    }
  }
  return index;
}

// More than 32,768 entries: the reading and its index take 1.5 MB or more.
bool FetchAheadPays(std::size_t entries) { return entries > (std::size_t{1} << 15); }

void StartLookup(const DirectoryIndex& index, std::string_view name, NameLookup* lookup) {
  lookup->Of = KindOf(name);
  if (lookup->Of != NameLookup::kPlain) return;
  std::memset(lookup->Exact, 0, sizeof lookup->Exact);
  lookup->Hash = NameHash(lookup->Exact, ExactDosName(name, lookup->Exact));
  if (!index.ByHash.empty()) __builtin_prefetch(&index.ByHash[lookup->Hash & (index.ByHash.size() - 1)]);
}

void FetchLookedUpEntry(const DirectoryIndex& index, const NameLookup& lookup) {
  if (lookup.Of != NameLookup::kPlain || index.ByHash.empty()) return;
  const std::uint32_t slot = index.ByHash[lookup.Hash & (index.ByHash.size() - 1)];
  const std::uint32_t positions = PositionMask(index.PositionBits);
  if (slot != 0 && (slot & ~positions) == HashTag(lookup.Hash, index.PositionBits))
    __builtin_prefetch(&(*index.Entries)[(slot & positions) - 1]);
}

void MatchName(DirectoryIndex& index, std::string_view name, const NameLookup& lookup,
               std::vector<std::size_t>* found) {
  found->clear();
  if (lookup.Of == NameLookup::kNoName) return;
  if (lookup.Of == NameLookup::kWildcard) {
    MatchWildcard(index, name, found);
    return;
  }
  const long at = FindExact(index, lookup.Exact, lookup.Hash);
  if (at >= 0) found->push_back(static_cast<std::size_t>(at));
}

void MatchName(DirectoryIndex& index, std::string_view name, std::vector<std::size_t>* found) {
  NameLookup lookup;
  StartLookup(index, name, &lookup);
  MatchName(index, name, lookup, found);
}
