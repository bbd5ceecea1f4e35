// DOS paths on the host: drive letter, "\" and "/" as separators, each
// component matched against the host entries without regard to the case of
// a to z.
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/directory_reading.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {
namespace internal {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A name as DOS sees it: the blanks (byte 32 only) at its end pad it and are
// no part of it.
std::string WithoutTrailingBlanks(const std::string& name) {
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] == ' ') --end;
  return name.substr(0, end);
}

// Appends the components of `text` to `components`, "." and ".." resolved
// (".." at the root stays there), each without its trailing blanks. Returns
// true when the last component written was "." or "..", which names a
// directory. False in *valid when a component is blanks only: it names
// nothing.
bool AddComponents(const std::string& text, std::vector<std::string>* components, bool* valid) {
  bool names_directory = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string written = text.substr(start, end - start);
    const std::string part = WithoutTrailingBlanks(written);
    if (part.empty() && !written.empty()) *valid = false;
    if (part == "..") {
      if (!components->empty()) components->pop_back();
      names_directory = true;
    } else if (part == ".") {
      names_directory = true;
    } else if (!part.empty()) {
      components->push_back(part);
      names_directory = false;
    }
    start = end + 1;
  }
  return names_directory;
}

bool IsDirectory(const std::string& host_path) {
  struct stat st;
  return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool SplitDosPath(const std::string& dos_path, DosPathParts* parts) {
  if (dos_path.find('\0') != std::string::npos) return false;
  std::string rest = dos_path;
  char letter = CurrentDrive();
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    letter = dos_path[0];
    rest = dos_path.substr(2);
  }
  const Drive* drive = DriveFor(letter);
  if (drive == nullptr) return false;
  parts->Letter = UpperLetter(letter);
  parts->Components.clear();
  bool valid = true;
  if (rest.empty() || !IsSeparator(rest[0])) AddComponents(drive->Current, &parts->Components, &valid);
  bool names_directory = AddComponents(rest, &parts->Components, &valid);
  parts->TrailingSeparator = rest.empty() || IsSeparator(rest.back()) || names_directory;
  return valid;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string ParentOf(const std::string& host_path) {
  const std::size_t slash = host_path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : host_path.substr(0, slash);
}

namespace {

// A name's bytes 128 to 255 as the UTF-8 of the CP437 characters they
// stand for, the way DOS emulators show UTF-8 host names to DOS programs;
// "" when the name holds none.
std::string Utf8Spelling(const std::string& name) {
  std::string spelled;
  bool high = false;
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 128) {
      spelled += c;
    } else {
      AppendCp437AsUtf8(byte, &spelled);
      high = true;
    }
  }
  return high ? spelled : std::string();
}

// The slot of `component` in the reading of `dir`: the first by host-name
// bytes of the entries equal to it once a to z are upper-cased; failing
// that, of those equal to its UTF-8 spelling.
const NameSlot* FindEntrySlot(const DirectoryReading& reading, const std::string& component) {
  long at = FindSlot(reading, UpperText(component));
  if (at < 0) {
    const std::string spelled = Utf8Spelling(component);
    if (!spelled.empty()) at = FindSlot(reading, UpperText(spelled));
  }
  return at < 0 ? nullptr : &reading.Slots[static_cast<std::size_t>(at)];
}

}  // namespace

bool FindEntry(const std::string& dir, const std::string& component, std::string* host_name) {
  const std::shared_ptr<const DirectoryReading> reading = ReadNames(dir);
  const NameSlot* slot = FindEntrySlot(*reading, component);
  if (slot == nullptr) return false;
  host_name->assign(SlotName(*reading, *slot), slot->Length);
  return true;
}

bool ResolveDirectory(const Drive& drive, const std::vector<std::string>& components,
                      std::size_t count, std::string* host_dir) {
  std::string current = drive.HostDir;
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<const DirectoryReading> reading = ReadNames(current);
    const NameSlot* slot = FindEntrySlot(*reading, components[i]);
    if (slot == nullptr) return false;
    current = JoinHost(current, std::string(SlotName(*reading, *slot), slot->Length));
    // The reading's type settles all but links (and file systems that give
    // no type), which are followed.
    if (slot->Type == DT_DIR) continue;
    if (slot->Type != DT_LNK && slot->Type != DT_UNKNOWN) return false;
    if (!IsDirectory(current)) return false;
  }
  if (count == 0 && !IsDirectory(current)) return false;
  *host_dir = current;
  return true;
}

}  // namespace internal

bool SameFileName(const std::string& a, const std::string& b) {
  return internal::WithoutTrailingBlanks(a) == internal::WithoutTrailingBlanks(b);
}

bool ResolveExisting(const std::string& dos_path, std::string* host_path) {
  internal::DosPathParts parts;
  if (dos_path.empty() || !internal::SplitDosPath(dos_path, &parts)) return false;
  const internal::Drive& drive = *internal::DriveFor(parts.Letter);
  const std::size_t count = parts.Components.size();
  if (count == 0 || parts.TrailingSeparator) {
    return internal::ResolveDirectory(drive, parts.Components, count, host_path);
  }
  std::string dir;
  std::string name;
  if (!internal::ResolveDirectory(drive, parts.Components, count - 1, &dir)) return false;
  if (!internal::FindEntry(dir, parts.Components.back(), &name)) return false;
  *host_path = internal::JoinHost(dir, name);
  return true;
}

bool ResolveForCreate(const std::string& dos_path, std::string* host_path) {
  internal::DosPathParts parts;
  if (dos_path.empty() || !internal::SplitDosPath(dos_path, &parts)) return false;
  if (parts.Components.empty() || parts.TrailingSeparator) return false;
  const internal::Drive& drive = *internal::DriveFor(parts.Letter);
  std::string dir;
  if (!internal::ResolveDirectory(drive, parts.Components, parts.Components.size() - 1, &dir)) {
    return false;
  }
  std::string name;
  if (!internal::FindEntry(dir, parts.Components.back(), &name)) name = parts.Components.back();
  *host_path = internal::JoinHost(dir, name);
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (UpperText(a) == UpperText(b)) return true;
  std::string host_a, host_b;
  return ResolveForCreate(a, &host_a) && ResolveForCreate(b, &host_b) && host_a == host_b;
}

bool HostEntryName(const std::string& dos_path, std::string* host_name) {
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  *host_name = host_path.substr(host_path.rfind('/') + 1);
  return true;
}

}  // namespace host
