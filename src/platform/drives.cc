// The drive mapping: VELLUMEX_DRIVES, the current drive and directory.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {
namespace internal {
namespace {

// Nothing is mapped until the program's start-up (or a test) configures
// the drives: a table nobody set up reaches no host file.
DriveTable g_table;

// The host's working directory, "/" when it cannot be read.
std::string HostWorkingDirectory() {
  std::vector<char> buffer(PATH_MAX + 1);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// True when `dir` holds `path` (or is it), matched at a "/" boundary.
bool Contains(const std::string& dir, const std::string& path) {
  if (dir == "/") return true;
  if (path.compare(0, dir.size(), dir) != 0) return false;
  return path.size() == dir.size() || path[dir.size()] == '/';
}

// The host path with its symbolic links resolved; as it stands when it
// cannot be resolved (it does not exist).
std::string WithLinksResolved(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result = resolved;
  free(resolved);
  return result;
}

}  // namespace

DriveTable& Drives() { return g_table; }

const Drive* DriveFor(char letter) {
  if (!IsLetter(letter)) return nullptr;
  const Drive& drive = Drives().Drives[UpperLetter(letter) - 'A'];
  return drive.Mapped ? &drive : nullptr;
}

std::string NormaliseHostPath(const std::string& path, const std::string& base) {
  std::string whole = (!path.empty() && path[0] == '/') ? path : base + "/" + path;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

}  // namespace internal

bool ConfigureDrives(const std::string& value, bool is_set, const std::string& host_cwd,
                     std::string* bad_value) {
  using internal::Drive;
  internal::DriveTable table;
  std::string cwd = internal::NormaliseHostPath(host_cwd, "/");
  bool any = false;
  if (is_set) {
    std::size_t start = 0;
    while (start <= value.size()) {
      std::size_t end = value.find(';', start);
      if (end == std::string::npos) end = value.size();
      std::string piece = value.substr(start, end - start);
      start = end + 1;
      if (piece.empty()) continue;
      std::size_t equals = piece.find('=');
      bool good = equals == 1 && internal::IsLetter(piece[0]) && piece.size() > 2;
      Drive* drive = good ? &table.Drives[UpperLetter(piece[0]) - 'A'] : nullptr;
      if (!good || drive->Mapped) {
        if (bad_value != nullptr) *bad_value = value;
        return false;
      }
      drive->Mapped = true;
      drive->HostDir = internal::NormaliseHostPath(piece.substr(2), cwd);
      any = true;
    }
  }
  if (!any) {
    table.Drives['C' - 'A'].Mapped = true;
    table.Drives['C' - 'A'].HostDir = "/";
    table.DefaultMapping = true;
  }

  // The current drive holds the working directory in the longest host
  // directory; on equal ones the lower letter stays. Both sides are taken
  // with their links resolved, so a drive mapped to a link and a working
  // directory reached by another route agree.
  const std::string real_cwd = internal::WithLinksResolved(cwd);
  std::string real_dirs[26];
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    const Drive& drive = table.Drives[i];
    if (!drive.Mapped) continue;
    real_dirs[i] = internal::WithLinksResolved(drive.HostDir);
    if (!internal::Contains(real_dirs[i], real_cwd)) continue;
    if (best < 0 || real_dirs[i].size() > real_dirs[best].size()) best = i;
  }
  if (best >= 0) {
    Drive& drive = table.Drives[best];
    const std::string& dir = real_dirs[best];
    std::string rest = dir == "/" ? real_cwd.substr(1) : real_cwd.substr(dir.size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    for (char& c : rest) c = c == '/' ? '\\' : UpperLetter(c);
    drive.Current = rest;
    table.CurrentLetter = static_cast<char>('A' + best);
  } else {
    for (int i = 0; i < 26; ++i) {
      if (table.Drives[i].Mapped) {
        table.CurrentLetter = static_cast<char>('A' + i);
        break;
      }
    }
  }
  internal::g_table = table;
  return true;
}

void UnmapAllDrives() { internal::g_table = internal::DriveTable(); }

bool InitDrives(std::string* bad_value) {
  const char* value = std::getenv("VELLUMEX_DRIVES");
  return ConfigureDrives(value != nullptr ? value : "", value != nullptr,
                         internal::HostWorkingDirectory(), bad_value);
}

char CurrentDrive() { return internal::Drives().CurrentLetter; }

bool CurrentDirectory(char drive, std::string* directory) {
  const internal::Drive* mapped = internal::DriveFor(drive);
  if (mapped == nullptr) return false;
  *directory = mapped->Current;
  return true;
}

bool DriveHostDirectory(char drive, std::string* host_dir, bool* is_default) {
  const internal::Drive* mapped = internal::DriveFor(drive);
  if (mapped == nullptr) return false;
  *host_dir = mapped->HostDir;
  *is_default = internal::Drives().DefaultMapping;
  return true;
}

}  // namespace host
