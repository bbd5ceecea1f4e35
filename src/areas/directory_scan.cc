#include "areas/directory_scan.h"

#include <cstring>

#include "platform/host.h"
#include "run/run_state.h"

namespace {

// The BBS's own files (FILES.BBS, DIR.BBS), backups and temporary files are
// no downloads: their names end in BBS, $$$ or BAK, or have a tilde third
// from the end. The whole name is looked at, not the extension alone, so
// ARCBAK is left out as well.
bool IsLeftOutOfTable(const host::ShortName& name) {
  const std::size_t size = name.size();
  if (size == 0) return false;
  const char* const last = name.data() + (size < 3 ? 0 : size - 3);
  const auto ends_in = [size, last](const char* word) { return size >= 3 && std::memcmp(last, word, 3) == 0; };
  return ends_in("BBS") || ends_in("$$$") || ends_in("BAK") || last[0] == '~';
}

}  // namespace

void ScanDirectory(RunState& run) {
  FileTable& table = run.Files;
  table.DirCount = 0;
  table.Entries.clear();
  table.Directory.clear();
  table.Prepared.reset();

  // One search per area; the reading is kept whole, since a Files.Bbs line
  // may name a file that the table leaves out.
  const int result = host::SearchDirectoryPrepared(run.Area.AreaDirectory + "*.*",
                                                   host::kAttrReadOnly | host::kAttrArchive, &table.Directory,
                                                   &table.Prepared);
  if (result != host::kDosOk) {
    table.Directory.clear();
    if (result != host::kDosNoMoreFiles) table.Prepared.reset();
    return;
  }

  table.Entries.reserve(table.Directory.size());
  for (std::size_t position = 0; position < table.Directory.size(); ++position)
    if (!IsLeftOutOfTable(table.Directory[position].Name)) table.Entries.push_back(static_cast<std::uint32_t>(position));
  table.DirCount = static_cast<long>(table.Entries.size());
}
