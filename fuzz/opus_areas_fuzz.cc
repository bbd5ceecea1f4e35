// The Opus area file reader: the input, split at the marker "@@SYS@@", is
// System1.Bbs, System2.Bbs and so on (at most 99 pieces) beside a
// System.Bbs; ReadOpusAreas then builds the area table from them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "areas/area_table.h"
#include "areas/opus_areas.h"
#include "fuzz/fuzz_support.h"
#include "run/run_state.h"

namespace {

const char kMarker[] = "@@SYS@@";
constexpr int kMostFiles = 99;

std::vector<std::string> Pieces(const std::string& bytes) {
  std::vector<std::string> pieces;
  const std::string marker = kMarker;
  std::size_t at = 0;
  while (pieces.size() < kMostFiles) {
    const std::size_t end = bytes.find(marker, at);
    if (end == std::string::npos) {
      pieces.push_back(bytes.substr(at));
      break;
    }
    pieces.push_back(bytes.substr(at, end - at));
    at = end + marker.size();
  }
  return pieces;
}

void MakeOpusTree() {
  static bool once = [] {
    const fuzz::FuzzTree& tree = fuzz::FuzzTree::Get();
    tree.Write("OPUS/SYSTEM.BBS", "");
    tree.MakeDir("FILES/A");
    tree.MakeDir("FILES/B");
    tree.Write("FILES/PLAIN.TXT", "a plain file");
    return true;
  }();
  (void)once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string console;
  fuzz::PrepareHost(&console);
  MakeOpusTree();
  const fuzz::FuzzTree& tree = fuzz::FuzzTree::Get();
  const std::vector<std::string> pieces = Pieces(fuzz::Bytes(data, size));
  // The files of the previous input beyond this one's pieces go.
  static int written = 0;
  const int count = static_cast<int>(pieces.size());
  for (int n = 1; n <= count || n <= written; ++n) {
    const std::string name = "OPUS/SYSTEM" + std::to_string(n) + ".BBS";
    if (n <= count)
      tree.Write(name, pieces[static_cast<std::size_t>(n - 1)]);
    else
      tree.Remove(name);
  }
  written = count;

  auto run = fuzz::FreshRun();
  run->Settings.SystemBbs = true;
  run->Settings.SystemBbsPath = "C:\\OPUS";
  // Entries an AREA statement left: the scan replaces them.
  for (int i = 0; i < 4; ++i) AppendArea(run->Areas, "C:\\FILES\\B", "From an AREA statement");
  try {
    CheckSystemBbs(*run);
    ReadOpusAreas(*run);
  } catch (const RunStop&) {
    fuzz::Broken("the Opus scan ended the run");
  }
  const AreaTable& areas = run->Areas;
  fuzz::Expect(areas.AreaIndex == 0, "area cursor left standing");
  fuzz::Expect(areas.AreaCount >= 0 && areas.AreaCount <= static_cast<int>(pieces.size()),
               "more areas than Opus files");
  for (int i = 0; i < areas.AreaCount; ++i) {
    const std::string& path = areas.Entries[static_cast<std::size_t>(i)].Path;
    fuzz::Expect(path.size() >= 2 && path[1] == ':', "an area without a drive", path);
    fuzz::Expect(path.find('\0') == std::string::npos, "a NUL byte in an area path");
  }
  host::SetConsoleCapture(nullptr);
  return 0;
}
