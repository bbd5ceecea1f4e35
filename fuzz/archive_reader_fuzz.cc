// The archive reader over a file of arbitrary bytes: every format told by
// the content (the host's archivers run for ARC, PAK and ARJ), nothing left
// behind in the temporary directory, never more than the member limit.
#include <dirent.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "areas/diz_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/host.h"

namespace {

bool IsEmptyDirectory(const std::string& path) {
  DIR* listing = opendir(path.c_str());
  if (listing == nullptr) return false;
  bool empty = true;
  while (const struct dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") empty = false;
  }
  closedir(listing);
  return empty;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string console;
  fuzz::PrepareHost(&console);
  const fuzz::FuzzTree& tree = fuzz::FuzzTree::Get();
  static const std::string scratch = [&tree] {
    tree.MakeDir("tmp");
    setenv("TMPDIR", tree.Path("tmp").c_str(), 1);
    return tree.Path("tmp");
  }();
  tree.Write("UPLOAD.ZIP", fuzz::Bytes(data, size));

  std::string bytes = "left over";
  const bool found = host::ReadArchiveDescription("C:\\UPLOAD.ZIP", &bytes);
  fuzz::Expect(found || bytes.empty(), "bytes without a description");
  fuzz::Expect(bytes.size() <= host::kDescriptionMemberLimit, "more than the member limit");
  fuzz::Expect(IsEmptyDirectory(scratch), "a temporary directory left behind");
  CleanDizText(bytes);
  host::SetConsoleCapture(nullptr);
  return 0;
}
