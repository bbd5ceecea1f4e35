#include "areas/files_bbs.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "areas/directory_scan.h"
#include "areas/diz_description.h"
#include "areas/entry_line.h"
#include "areas/files_bbs_line.h"
#include "lists/html_page.h"
#include "platform/host.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

const char kNoFilesLine[] = "> No files in this area";
const char kOrphanDescription[] = "Orphan";

// The area's directory reading, made ready for finding Files.Bbs names in
// memory: every ordinary file of the directory, the BBS's own files and
// backups included, as one search with the listing mask returns them.
struct DirectoryIndex {
  const std::vector<host::DirEntry>* Entries = nullptr;
  std::unordered_map<std::string, std::size_t> ByName;  // names are unique in a reading
  // Positions in search order by extension ("" for none), for a wildcard
  // whose extension holds no wildcard, such as *.ZIP.
  std::unordered_map<std::string, std::vector<std::size_t>> ByExtension;
  bool Sorted = false;  // in name order, so a wildcard's fixed start narrows the range
};

// The extension as the 8.3 form sees it: after the first dot, at most 3
// characters.
std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1, 3);
}

DirectoryIndex IndexDirectory(const std::vector<host::DirEntry>& entries) {
  DirectoryIndex index;
  index.Entries = &entries;
  index.ByName.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    index.ByName.emplace(entries[i].Name, i);
    index.ByExtension[ExtensionOf(entries[i].Name)].push_back(i);
  }
  index.Sorted = std::is_sorted(entries.begin(), entries.end(),
                                [](const host::DirEntry& a, const host::DirEntry& b) { return a.Name < b.Name; });
  return index;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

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

// The characters of a wildcard name before its first "*", "?" or dot (at
// most 8), upper-cased: every name it matches begins with them.
std::string FixedStart(const std::string& name) {
  const std::string upper = UpperText(name);
  return upper.substr(0, std::min<std::size_t>(upper.find_first_of("*?."), 8));
}

// Every file of the reading that a Files.Bbs name matches by DOS rules, in
// search order, as positions in the reading. A name is always a name in the
// area's own directory: one holding a path separator or a drive colon
// matches nothing, so a line can never list another directory's files. An
// empty name matches nothing.
void MatchName(const DirectoryIndex& index, const std::string& name, std::vector<std::size_t>* found) {
  found->clear();
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return;
  const std::vector<host::DirEntry>& entries = *index.Entries;

  if (!HasWildcard(name)) {
    const auto it = index.ByName.find(ExactDosName(name));
    if (it != index.ByName.end() && host::MatchesDosPattern(name, entries[it->second].Name))
      found->push_back(it->second);
    return;
  }

  // Only the names that can match are tried, in search order: those that
  // begin with the wildcard's fixed start, else those with its extension.
  const std::string start = FixedStart(name);
  if (index.Sorted && !start.empty()) {
    const auto from = std::lower_bound(entries.begin(), entries.end(), start,
                                       [](const host::DirEntry& e, const std::string& s) { return e.Name < s; });
    for (std::size_t i = static_cast<std::size_t>(from - entries.begin());
         i < entries.size() && entries[i].Name.compare(0, start.size(), start) == 0; ++i)
      if (host::MatchesDosPattern(name, entries[i].Name)) found->push_back(i);
    return;
  }
  const std::string extension = ExtensionOf(UpperText(name));
  if (!HasWildcard(extension)) {
    const auto bucket = index.ByExtension.find(extension);
    if (bucket == index.ByExtension.end()) return;
    for (const std::size_t i : bucket->second)
      if (host::MatchesDosPattern(name, entries[i].Name)) found->push_back(i);
    return;
  }
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (host::MatchesDosPattern(name, entries[i].Name)) found->push_back(i);
}

// A name that matches no file: the name column, then the word that fills the
// size (and date) columns, the empty flag column and the description.
std::string OfflineLine(const FileLineParts& parts, bool no_date) {
  const std::string name = UpperText(parts.Name);
  const std::string name_column = name + Repeated(' ', 13 - static_cast<long>(name.size()));
  return name_column + (no_date ? "OFFLINE" : " STORED OFF-LINE") + "  " + parts.Description;
}

// The first pass: every line of Files.Bbs (its first 79 characters), the
// comment lines counted and, with NOCOMMENTS, dropped. At least one line is
// read, so an empty file gives one empty line.
std::vector<std::string> ReadFilesBbs(RunState& run, host::TextReader* reader) {
  std::vector<std::string> kept;
  std::string line;
  do {
    host::ReadTextLine(reader, kFilesBbsLineLength, &line);
    if (IsCommentLine(line)) {
      ++run.Listing.CommentCount;
      if (run.Settings.NoComments) continue;
    }
    kept.push_back(line);
  } while (!host::TextAtEnd(reader));
  return kept;
}

}  // namespace

void ListArea(RunState& run) {
  const RunSettings& settings = run.Settings;
  ListingCounters& counters = run.Listing;
  counters = ListingCounters{};
  ScanDirectory(run);

  host::WriteLine(&run.Lists.Master, "");
  if (settings.NewFile) host::WriteLine(&run.Lists.NewFiles, "");

  host::TextReader reader;
  if (!host::OpenTextRead(run.Area.FilesBbsPath, &reader)) {
    host::WriteLine(&run.Lists.Master, kNoFilesLine);
    if (settings.NewFile) host::WriteLine(&run.Lists.NewFiles, kNoFilesLine);
    AddPageNoFiles(run.Lists.Page);
    return;
  }
  run.Counts.AreaNewFiles = 0;
  const std::vector<std::string> lines = ReadFilesBbs(run, &reader);
  host::CloseTextRead(&reader);

  // The second pass: every name is matched against the one reading of the
  // directory taken by the scan, never by a new search.
  const DirectoryIndex index = IndexDirectory(run.Files.Directory);
  std::unordered_set<std::string> listed_names;
  std::vector<std::size_t> found;
  for (const std::string& line : lines) {
    if (IsCommentLine(line)) {
      host::WriteLine(&run.Lists.Master, line);
      AddPageComment(run.Lists.Page, line);
      ++counters.CommentsWritten;
      continue;
    }
    const FileLineParts parts = SplitFileLine(line, settings.NoDate);
    MatchName(index, parts.Name, &found);
    if (found.empty()) {
      ++counters.OfflineCount;
      if (!settings.KillOffline) {
        ++counters.OfflineWritten;
        host::WriteLine(&run.Lists.Master, OfflineLine(parts, settings.NoDate));
        AddPageOffline(run.Lists.Page, UpperText(parts.Name), parts.Description);
      }
      continue;
    }
    for (const std::size_t position : found) {
      const host::DirEntry& file = run.Files.Directory[position];
      ++counters.ListedCount;
      listed_names.insert(file.Name);
      if (parts.Described)
        WriteEntryLine(run, file.Name, file.Size, file.Time, parts.Description);
      else
        WriteUndescribedEntry(run, file.Name, file.Size, file.Time, kNoDescription);
    }
  }

  // Orphans: every listed entry counts, a file listed twice too, so once
  // ListedCount reaches DirCount no orphan is listed.
  if (!settings.ShowOrphan || run.Files.DirCount <= counters.ListedCount) return;
  for (const FileEntry& entry : run.Files.Entries) {
    if (listed_names.count(entry.Name.str()) != 0) continue;
    WriteUndescribedEntry(run, entry.Name, entry.Size, entry.Time, kOrphanDescription);
    ++counters.OrphansWritten;
  }
}
