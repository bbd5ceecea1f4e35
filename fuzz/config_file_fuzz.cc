// The configuration readers on a file of arbitrary bytes, for every
// schedule and for a tag taken from the file's own first line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/config_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string console;
  fuzz::PrepareHost(&console);
  fuzz::MakeConfigTree();
  const std::string bytes = fuzz::Bytes(data, size);
  fuzz::FuzzTree::Get().Write("VELLUMEX.CFG", bytes);

  fuzz::ReadConfiguration(bytes, "*", 4);
  // A tag as -S gives it: upper-cased, at most 12 characters; here the
  // first bytes of the file, so that it sometimes names a schedule.
  const std::size_t cut = bytes.find_first_of("\r\n");
  const std::string first_line = bytes.substr(0, cut == std::string::npos ? bytes.size() : cut);
  if (first_line.size() > 6) fuzz::ReadConfiguration(bytes, first_line.substr(6, 12), 4);
  host::SetConsoleCapture(nullptr);
  return 0;
}
