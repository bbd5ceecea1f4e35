// The DOS directory search: the 8.3 view of one host directory reading,
// sorted by name, with each entry's metadata.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/directory_reading.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {

namespace internal {

void CollectEntries(const DirectoryReading& reading, const MetaJob& job, const char* pattern_form,
                    std::uint8_t mask, std::vector<DirEntry>* found) {
  char name_form[11];
  found->reserve(found->size() + job.Slots.size());
  for (std::size_t i = 0; i < job.Slots.size(); ++i) {
    const NameSlot& slot = reading.Slots[job.Slots[i]];
    const EntryMeta& meta = job.Metas[i];
    // Metadata read ahead covers every visible entry, not only these.
    if (pattern_form != nullptr) {
      DosNameForm(SlotName(reading, slot), slot.Length, name_form);
      if (!FormsMatch(pattern_form, name_form)) continue;
    }
    DirEntry entry;
    if (meta.Kind == kKindDirectory) {
      if ((mask & kAttrDirectory) == 0) continue;
      entry.Attr = kAttrDirectory;
    } else if (meta.Kind == kKindFile || meta.Kind == kKindReadOnlyFile) {
      entry.Attr = kAttrArchive;
      if (meta.Kind == kKindReadOnlyFile) entry.Attr |= kAttrReadOnly;
      entry.Size = meta.Size;
    } else {
      continue;  // a system file or gone: never returned
    }
    entry.SetHostName(SlotName(reading, slot), slot.Length);
    entry.Time = meta.Time;
    found->push_back(std::move(entry));
  }
}

}  // namespace internal

std::string DirEntry::HostName() const {
  std::string host_name = Name.str();
  for (std::size_t at = 0; at < host_name.size(); ++at)
    if ((LowerLetters >> at) & 1u) host_name[at] = static_cast<char>(host_name[at] - 'A' + 'a');
  return host_name;
}

void DirEntry::SetHostName(const char* host_name, std::size_t size) {
  // A visible name is an 8.3 name: at most 12 bytes.
  char upper[ShortName::kMax];
  const std::size_t length = std::min<std::size_t>(size, ShortName::kMax);
  LowerLetters = 0;
  for (std::size_t at = 0; at < length; ++at) {
    upper[at] = UpperLetter(host_name[at]);
    if (upper[at] != host_name[at]) LowerLetters = static_cast<std::uint16_t>(LowerLetters | (1u << at));
  }
  Name.assign(upper, length);
}

namespace {

// The host's reasons that say a directory is not there: no such entry, a
// file where a directory was, or a file system in user space whose server
// is gone (a disc image let go).
bool IsGoneError(int error) { return error == ENOENT || error == ENOTDIR || error == ENOTCONN; }

}  // namespace

bool DirectoryIsGone(const std::string& dos_dir) {
  // With a separator at its end the whole path names a directory; one that
  // names a plain file is there, as the directory test found it.
  std::string dir;
  if (!ResolveExisting(dos_dir + "\\", &dir)) return !DirectoryOrFileExists(dos_dir);
  // The reading the search of the area takes (the read-ahead's, when it was
  // made), so that both agree.
  const std::shared_ptr<const internal::DirectoryReading> reading = internal::ReadNames(dir);
  return !reading->Readable && IsGoneError(reading->OpenError);
}

bool DirectoryIsGoneNow(const std::string& dos_dir) {
  if (DirectoryIsGone(dos_dir)) return true;
  std::string path;
  if (!ResolveExisting(dos_dir, &path)) return true;
  struct stat st;
  return stat(path.c_str(), &st) != 0 && IsGoneError(errno);
}

int SearchDirectory(const std::string& pattern, std::uint8_t mask, std::vector<DirEntry>* found) {
  std::shared_ptr<const PreparedWork> prepared;
  return SearchDirectoryPrepared(pattern, mask, found, &prepared);
}

int SearchDirectoryPrepared(const std::string& pattern, std::uint8_t mask, std::vector<DirEntry>* found,
                            std::shared_ptr<const PreparedWork>* prepared) {
  found->clear();
  prepared->reset();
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

  internal::RefreshZoneCache();
  const std::shared_ptr<const internal::DirectoryReading> reading = internal::ReadNames(dir);
  if (!reading->Readable) return kDosPathNotFound;
  if (name_pattern.empty()) return kDosNoMoreFiles;

  // The visible entries (8.3 names, of case twins only the first by its
  // host bytes, whatever the types) that match, in name order.
  char pattern_form[11];
  char name_form[11];
  internal::DosNameForm(name_pattern, pattern_form);
  const bool every_name = std::count(pattern_form, pattern_form + 11, '?') == 11;  // *.* and the like
  std::vector<std::uint32_t> wanted;
  for (std::size_t i = 0; i < reading->Slots.size(); ++i) {
    const internal::NameSlot& slot = reading->Slots[i];
    if (!slot.Visible) continue;
    if (!every_name) {
      internal::DosNameForm(internal::SlotName(*reading, slot), slot.Length, name_form);
      if (!internal::FormsMatch(pattern_form, name_form)) continue;
    }
    wanted.push_back(static_cast<std::uint32_t>(i));
  }
  if (wanted.empty()) return kDosNoMoreFiles;

  // The listing's own search, every file and no directory, may have been
  // made whole by the read-ahead.
  const bool every_file = every_name && (mask & kAttrDirectory) == 0;
  bool made = false;
  const std::shared_ptr<internal::MetaJob> job =
      internal::MetadataForSearch(reading, std::move(wanted), every_file ? found : nullptr, &made, prepared);
  if (!made) internal::CollectEntries(*reading, *job, every_name ? nullptr : pattern_form, mask, found);
  return found->empty() ? kDosNoMoreFiles : kDosOk;
}

bool DirectoryOrFileExists(const std::string& dos_path) {
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  struct stat st;
  return stat(host_path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
}

}  // namespace host
