#include "run/dos_path.h"

#include <vector>

#include "platform/host.h"

namespace {

// The space and every ASCII punctuation character start a new word.
bool IsWordSeparator(unsigned char c) {
  return (c >= 32 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string ProperCase(const std::string& text) {
  std::string result = CutToTextLimit(text);
  bool upper = true;
  for (char& c : result) {
    const unsigned char byte = static_cast<unsigned char>(c);
    c = upper ? UpperLetter(c) : LowerLetter(c);
    upper = IsWordSeparator(byte);
  }
  return result;
}

std::string ExpandPath(const std::string& path) {
  // The drive comes from the path as written; then a NUL byte ends the
  // path. A NUL in the drive letter's place leaves nothing at all.
  char drive;
  std::string rest;
  if (path.size() >= 2 && path[1] == ':') {
    drive = UpperLetter(path[0]);
    if (drive == '\0') return std::string();
    rest = path.substr(2);
  } else {
    drive = host::CurrentDrive();
    rest = path;
  }
  rest = rest.substr(0, rest.find('\0'));

  if (rest.empty() || !IsSeparator(rest[0])) {
    std::string directory;
    if (host::CurrentDirectory(drive, &directory))
      rest = "\\" + directory + (directory.empty() ? "" : "\\") + rest;
    else
      rest = "\\" + rest;
  }

  // Split into components; a trailing separator stays.
  std::vector<std::string> components;
  std::string current;
  bool trailing_separator = false;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (IsSeparator(rest[i])) {
      components.push_back(current);
      current.clear();
    } else {
      current += rest[i];
    }
  }
  components.push_back(current);
  trailing_separator = rest.size() > 1 && IsSeparator(rest.back());
  if (trailing_separator) components.pop_back();

  // Dot components, left to right.
  std::vector<std::string> resolved;
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      if (!resolved.empty()) resolved.pop_back();
      continue;
    }
    resolved.push_back(component);
  }

  std::string result(1, drive);
  result += ':';
  for (const std::string& component : resolved) result += "\\" + component;
  // A trailing backslash of the input stays.
  if (trailing_separator) result += '\\';
  if (result.back() == ':') result += '\\';
  return UpperText(result);
}

PathParts SplitPath(const std::string& path) {
  PathParts parts;
  const std::size_t last = path.find_last_of("\\:");
  std::string rest = path;
  if (last != std::string::npos) {
    parts.Directory = path.substr(0, last + 1);
    rest = path.substr(last + 1);
  }
  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos) {
    parts.Name = rest;
  } else {
    parts.Name = rest.substr(0, dot);
    parts.Extension = rest.substr(dot);
  }
  return parts;
}
