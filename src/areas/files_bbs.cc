#include "areas/files_bbs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "areas/directory_scan.h"
#include "areas/diz_description.h"
#include "areas/entry_line.h"
#include "areas/files_bbs_line.h"
#include "lists/list_outputs.h"
#include "platform/host.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

const char kOrphanDescription[] = "Orphan";

// The 11 positions of a name in 8.3 form, as the directory search matches
// them.
using NameForm = std::array<char, 11>;

NameForm FormOf(const std::string& name) {
  NameForm form;
  host::DosNameForm(name, form.data());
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

// The area's directory reading, made ready for finding Files.Bbs names in
// memory: every ordinary file of the directory, the BBS's own files and
// backups included, as one search with the listing mask returns them. A
// name without wildcards is found by a binary search; a wildcard through an
// index of the names by the characters at its fixed positions, built once
// for each set of fixed positions that the area's wildcards use, so no
// wildcard is tried against every file.
struct DirectoryIndex {
  const std::vector<host::DirEntry>* Entries = nullptr;
  std::vector<std::uint32_t> ByName;  // positions in name order
  std::vector<NameForm> Forms;        // of every entry, made on the first wildcard
  std::map<std::uint16_t, std::vector<std::uint32_t>> ByMask;  // positions by masked form, then position
};

// More sets of fixed positions than this in one area's wildcards are
// matched by trying every file: each index costs four bytes a file.
constexpr std::size_t kMaxMaskIndexes = 16;

DirectoryIndex IndexDirectory(const std::vector<host::DirEntry>& entries) {
  DirectoryIndex index;
  index.Entries = &entries;
  index.ByName.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) index.ByName[i] = static_cast<std::uint32_t>(i);
  // The search returns names in order; anything else is put in order here.
  if (!std::is_sorted(entries.begin(), entries.end(),
                      [](const host::DirEntry& a, const host::DirEntry& b) { return a.Name < b.Name; }))
    std::stable_sort(index.ByName.begin(), index.ByName.end(),
                     [&entries](std::uint32_t a, std::uint32_t b) { return entries[a].Name < entries[b].Name; });
  return index;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The characters of a wildcard name before its first "*", "?" or dot (at
// most 8), upper-cased: every name it matches begins with them.
std::string FixedStart(const std::string& name) {
  const std::string upper = UpperText(name);
  return upper.substr(0, std::min<std::size_t>(upper.find_first_of("*?."), 8));
}

// So many names with a wildcard's fixed start are tried one by one; more go
// through the index.
constexpr long kFewNames = 64;

// The one 8.3 name that a name without wildcards can match: the part before
// the first dot cut to 8, the rest cut to 3, letters upper-cased (so
// LONGFILENAME finds LONGFILE).
std::string ExactDosName(const std::string& name) {
  const std::string upper = UpperText(name);
  const std::size_t dot = upper.find('.');
  const std::string base = upper.substr(0, std::min<std::size_t>(dot, 8));
  const std::string extension = dot == std::string::npos ? std::string() : upper.substr(dot + 1, 3);
  return extension.empty() ? base : base + "." + extension;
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

// Every file of the reading that a Files.Bbs name matches by DOS rules, in
// search order, as positions in the reading. A name is always a name in the
// area's own directory: one holding a path separator or a drive colon
// matches nothing, so a line can never list another directory's files. An
// empty name matches nothing.
void MatchName(DirectoryIndex& index, const std::string& name, std::vector<std::size_t>* found) {
  found->clear();
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return;
  const std::vector<host::DirEntry>& entries = *index.Entries;

  if (!HasWildcard(name)) {
    const std::string exact = ExactDosName(name);
    const auto at = std::lower_bound(index.ByName.begin(), index.ByName.end(), exact,
                                     [&entries](std::uint32_t i, const std::string& wanted) {
                                       return entries[i].Name < wanted;
                                     });
    if (at != index.ByName.end() && entries[*at].Name == exact && host::MatchesDosPattern(name, exact))
      found->push_back(*at);
    return;
  }

  // A wildcard with a fixed start (DISK?.ZIP) is tried against the names
  // that begin with it, found by a binary search, when they are few.
  const std::string start = FixedStart(name);
  if (!start.empty()) {
    auto begins = [&entries, &start](std::uint32_t i) { return entries[i].Name.compare(0, start.size(), start); };
    const auto from = std::partition_point(index.ByName.begin(), index.ByName.end(),
                                           [&begins](std::uint32_t i) { return begins(i) < 0; });
    const auto to =
        std::partition_point(from, index.ByName.end(), [&begins](std::uint32_t i) { return begins(i) == 0; });
    if (to - from <= kFewNames) {
      for (auto it = from; it != to; ++it)
        if (host::MatchesDosPattern(name, entries[*it].Name)) found->push_back(*it);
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

// A line of Files.Bbs kept for the second pass: a comment or a file line as
// read, a continuation line as its text.
struct KeptLine {
  FilesBbsLineKind Kind;
  std::string Text;
};

// The first pass: every line of Files.Bbs (its first 79 characters), each
// classified as it is read, the comment lines counted and, with NOCOMMENTS,
// dropped; a dropped comment still ends a run of continuation lines. At
// least one line is read, so an empty file gives one empty line.
std::vector<KeptLine> ReadFilesBbs(RunState& run, host::TextReader* reader) {
  std::vector<KeptLine> kept;
  std::string line;
  FilesBbsLineKind previous = FilesBbsLineKind::Comment;
  do {
    host::ReadTextLine(reader, kFilesBbsLineLength, &line);
    const FilesBbsLineKind kind = ClassifyLine(line, run.Settings.MultiLine, previous);
    previous = kind;
    if (kind == FilesBbsLineKind::Comment) {
      ++run.Listing.CommentCount;
      if (run.Settings.NoComments) continue;
    }
    kept.push_back({kind, kind == FilesBbsLineKind::Continuation ? ContinuationText(line) : line});
  } while (!host::TextAtEnd(reader));
  return kept;
}

// The file line lines[at] split, with the texts of the continuation lines
// that follow it in `more_lines`; returns the position after the last of
// them. A file line without a description of its own takes the first of
// them as its description, cut as a description is.
std::size_t TakeFileLine(const std::vector<KeptLine>& lines, std::size_t at, bool no_date, FileLineParts* parts,
                         std::vector<std::string>* more_lines) {
  *parts = SplitFileLine(lines[at].Text, no_date);
  more_lines->clear();
  std::size_t end = at + 1;
  for (; end < lines.size() && lines[end].Kind == FilesBbsLineKind::Continuation; ++end)
    more_lines->push_back(lines[end].Text);
  if (!parts->Described && !more_lines->empty()) {
    parts->Description = more_lines->front().substr(0, DescriptionWidth(no_date));
    parts->Described = true;
    more_lines->erase(more_lines->begin());
  }
  return end;
}

}  // namespace

void ListFilesBbs(RunState& run) {
  const RunSettings& settings = run.Settings;
  ListingCounters& counters = run.Listing;
  counters = ListingCounters{};
  ScanDirectory(run);

  ListBodyStart(run);
  if (run.Area.OffLine) {
    ListOffLineArea(run);
    return;
  }

  host::TextReader reader;
  if (!host::OpenTextRead(run.Area.FilesBbsPath, &reader)) {
    ListNoFiles(run);
    return;
  }
  run.Counts.AreaNewFiles = 0;
  const std::vector<KeptLine> lines = ReadFilesBbs(run, &reader);
  host::CloseTextRead(&reader);

  // The second pass: every name is matched against the one reading of the
  // directory taken by the scan, never by a new search. Continuation lines
  // are taken with the file line they follow; none comes before the first.
  DirectoryIndex index = IndexDirectory(run.Files.Directory);
  std::vector<bool> listed(run.Files.Directory.size(), false);
  std::vector<std::size_t> found;
  FileLineParts parts;
  std::vector<std::string> more_lines;
  for (std::size_t at = 0; at < lines.size();) {
    const KeptLine& line = lines[at];
    if (line.Kind != FilesBbsLineKind::File) {
      if (line.Kind == FilesBbsLineKind::Comment) {
        ListComment(run, line.Text);
        ++counters.CommentsWritten;
      }
      ++at;
      continue;
    }
    at = TakeFileLine(lines, at, settings.NoDate, &parts, &more_lines);
    MatchName(index, parts.Name, &found);
    if (found.empty()) {
      ++counters.OfflineCount;
      if (!settings.KillOffline) {
        ++counters.OfflineWritten;
        ListOffline(run, UpperText(parts.Name), parts.Description);
        for (const std::string& text : more_lines) ListContinuation(run, text);
      }
      continue;
    }
    for (const std::size_t position : found) {
      const host::DirEntry& file = run.Files.Directory[position];
      ++counters.ListedCount;
      listed[position] = true;
      if (parts.Described)
        WriteEntryLine(run, file.HostName, file.Size, file.Time, parts.Description, more_lines);
      else
        WriteUndescribedEntry(run, file.HostName, file.Size, file.Time, kNoDescription);
    }
  }

  // Orphans: every listed entry counts, a file listed twice too, so once
  // ListedCount reaches DirCount no orphan is listed.
  if (!settings.ShowOrphan || run.Files.DirCount <= counters.ListedCount) return;
  // The table holds the reading's entries in the reading's order, less the
  // files it leaves out, and names in a reading are unique.
  std::size_t position = 0;
  for (const FileEntry& entry : run.Files.Entries) {
    while (position < listed.size() && run.Files.Directory[position].Name != entry.Name.str()) ++position;
    if (position < listed.size() && listed[position]) continue;
    const std::string host_name = position < listed.size() ? run.Files.Directory[position].HostName : entry.Name.str();
    WriteUndescribedEntry(run, host_name, entry.Size, entry.Time, kOrphanDescription);
    ++counters.OrphansWritten;
  }
}
