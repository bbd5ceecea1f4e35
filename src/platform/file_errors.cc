// Why the host refused a file: the system's text for an error code, and the
// reason a DOS path did not resolve, told by walking it again on the host.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {

std::string HostErrorText(int code) {
  if (code == kNotARegularFile) return "Not a regular file";
  char buffer[256];
  // The GNU strerror_r gives its text, in the buffer or a static one.
  return strerror_r(code, buffer, sizeof buffer);
}

namespace internal {
namespace {

// The components from `first` on, joined to `dir` as they are spelled.
std::string SpelledFrom(std::string dir, const std::vector<std::string>& components, std::size_t first) {
  for (std::size_t i = first; i < components.size(); ++i) dir = JoinHost(dir, components[i]);
  return dir;
}

// The error that reading the directory gives, 0 when it can be read.
int ReadError(const std::string& host_dir) {
  DIR* dir = opendir(host_dir.c_str());
  if (dir == nullptr) return errno;
  closedir(dir);
  return 0;
}

}  // namespace

void ExplainUnresolved(const std::string& dos_path, FileError* error) {
  *error = FileError();
  const char letter = dos_path.size() >= 2 && dos_path[1] == ':' ? dos_path[0] : CurrentDrive();
  if (DriveFor(letter) == nullptr) {
    const char upper = UpperLetter(letter);
    if (upper >= 'A' && upper <= 'Z') error->UnmappedDrive = upper;
    return;
  }
  DosPathParts parts;
  if (!SplitDosPath(dos_path, &parts)) return;
  const std::vector<std::string>& components = parts.Components;
  std::string current = DriveFor(parts.Letter)->HostDir;
  for (std::size_t i = 0; i < components.size(); ++i) {
    std::string name;
    if (!FindEntry(current, components[i], &name)) {
      const int unreadable = ReadError(current);
      error->HostPath = SpelledFrom(current, components, i);
      error->Code = unreadable != 0 ? unreadable : ENOENT;
      return;
    }
    current = JoinHost(current, name);
    struct stat st;
    const bool last = i + 1 == components.size();
    if (!last && (stat(current.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
      error->HostPath = SpelledFrom(current, components, i + 1);
      error->Code = ENOTDIR;
      return;
    }
  }
  error->HostPath = current;
}

void Refused(FileError* error, const std::string& host_path, int code) {
  error->UnmappedDrive = 0;
  error->HostPath = host_path;
  error->Code = code;
}

}  // namespace internal
}  // namespace host
