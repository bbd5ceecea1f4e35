// The DOS directory search: one pass over one host directory, 8.3 names
// only, sorted by name.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

struct Candidate {
  std::string Name;      // upper-cased
  std::string HostName;  // as on the host
};

}  // namespace

int SearchDirectory(const std::string& pattern, std::uint8_t mask, std::vector<DirEntry>* found) {
  found->clear();
  if (pattern.find('\0') != std::string::npos) return kDosPathNotFound;

  // The last component is the name pattern; the rest names the directory.
  std::size_t name_start = pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0;
  std::size_t last = pattern.find_last_of("\\/");
  if (last != std::string::npos && last + 1 > name_start) name_start = last + 1;
  const std::string name_pattern = pattern.substr(name_start);

  internal::DosPathParts parts;
  std::string dir;
  if (!internal::SplitDosPath(pattern.substr(0, name_start), &parts)) return kDosPathNotFound;
  const internal::Drive& drive = *internal::DriveFor(parts.Letter);
  if (!internal::ResolveDirectory(drive, parts.Components, parts.Components.size(), &dir)) {
    return kDosPathNotFound;
  }

  DIR* handle = opendir(dir.c_str());
  if (handle == nullptr) return kDosPathNotFound;
  std::vector<Candidate> candidates;
  if (!name_pattern.empty()) {
    char pattern_form[11];
    char name_form[11];
    internal::DosNameForm(name_pattern, pattern_form);
    while (const dirent* entry = readdir(handle)) {
      std::string name = internal::UpperAscii(entry->d_name);
      if (!internal::IsDosName(name)) continue;
      internal::DosNameForm(name, name_form);
      if (!internal::FormsMatch(pattern_form, name_form)) continue;
      candidates.push_back(Candidate{std::move(name), entry->d_name});
    }
  }

  // Of host names equal once upper-cased only the first by its bytes is
  // seen, whatever the types.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.Name != b.Name) return a.Name < b.Name;
    return a.HostName < b.HostName;
  });
  const int dir_handle = dirfd(handle);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0 && candidates[i].Name == candidates[i - 1].Name) continue;
    struct stat st;
    if (fstatat(dir_handle, candidates[i].HostName.c_str(), &st, 0) != 0) continue;
    DirEntry entry;
    if (S_ISDIR(st.st_mode)) {
      if ((mask & kAttrDirectory) == 0) continue;
      entry.Attr = kAttrDirectory;
    } else if (S_ISREG(st.st_mode)) {
      entry.Attr = kAttrArchive;
      if ((st.st_mode & S_IWUSR) == 0) entry.Attr |= kAttrReadOnly;
      entry.Size = static_cast<std::int64_t>(st.st_size);
    } else {
      continue;  // a system file: never returned
    }
    entry.Name = candidates[i].Name;
    entry.Time = PackTime(static_cast<std::int64_t>(st.st_mtime));
    found->push_back(std::move(entry));
  }
  closedir(handle);
  return found->empty() ? kDosNoMoreFiles : kDosOk;
}

bool DirectoryOrFileExists(const std::string& dos_path) {
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  struct stat st;
  return stat(host_path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
}

}  // namespace host
