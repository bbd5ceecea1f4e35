#include "run/output_names.h"

#include <cstring>

#include "platform/host.h"

namespace {

// The last component of a DOS path, without the blanks a DOS name is padded
// with.
std::string FileName(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  const std::size_t end = name.find_last_not_of(' ');
  name.erase(end == std::string::npos ? 0 : end + 1);
  return name;
}

}  // namespace

bool OutputNameRefused(const std::string& path) {
  for (const char c : FileName(path)) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || std::strchr(" ;,=+[]\"<>|", c) != nullptr) return true;
  }
  return false;
}

void ShowRefusedNameHint(const std::string& path) {
  if (FileName(path).find(" ;") != std::string::npos)
    host::ConsoleWriteLine("  A ';' begins a remark only in the first column of a line.");
}
