// The configuration readers on arbitrary bytes behind a global part and
// two schedule lines, so that every input is read as a schedule section:
// once for all schedules and once for each tag.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/config_run.h"

namespace {

const char kPrefix[] =
    "BOXTYPE 1\r\n"
    "SCHED DAILY\r\n"
    "OUTFILE C:\\LISTS\\DAILY.LST\r\n"
    "AREA C:\\FILES\\A Daily area\r\n"
    "SCHED WEEKLY\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string console;
  fuzz::PrepareHost(&console);
  fuzz::MakeConfigTree();
  const std::string bytes = kPrefix + fuzz::Bytes(data, size);
  fuzz::FuzzTree::Get().Write("VELLUMEX.CFG", bytes);

  fuzz::ReadConfiguration(bytes, "*", 6);
  fuzz::ReadConfiguration(bytes, "DAILY", 6);
  fuzz::ReadConfiguration(bytes, "WEEKLY", 6);
  fuzz::ReadConfiguration(bytes, "WEEK", 6);
  host::SetConsoleCapture(nullptr);
  return 0;
}
