#include "run/search_plan.h"

#include <string>
#include <vector>

#include "areas/area_table.h"
#include "platform/host.h"
#include "run/dos_path.h"
#include "run/run_state.h"

namespace {

// The directory an area is listed from, as the area loop works it out; ""
// for an entry the loop skips.
std::string PlannedDirectory(const std::string& path) {
  if (!IsListedArea(path)) return std::string();
  std::string directory = AreaDirectoryAsWritten(path);
  if (directory.empty() || (directory.back() != '\\' && directory.back() != '/')) directory += "\\";
  return ExpandPath(directory);
}

}  // namespace

void PlanAreaSearches(const RunState& run) {
  const RunSettings& settings = run.Settings;
  std::vector<std::string> areas;
  for (int i = 0; i < run.Areas.AreaCount && i < kAreaTableSize; ++i) {
    const std::string directory = PlannedDirectory(run.Areas.Entries[i].Path);
    if (!directory.empty()) areas.push_back(directory);
  }

  // Archives lie beside their lists.
  std::vector<std::string> outputs = {settings.OutFile};
  const std::string master_dir = SplitPath(settings.OutFile).Directory;
  if (settings.Archive) outputs.push_back(master_dir + settings.MasterArchive.str());
  if (settings.NewFile) {
    outputs.push_back(settings.NewFileName);
    if (settings.Archive) outputs.push_back(SplitPath(settings.NewFileName).Directory + settings.NewArchive.str());
  }
  if (settings.HtmlPage) outputs.push_back(settings.HtmlFile);
  if (run.Log.State == LogState::Open) outputs.push_back(settings.LogFile);
  host::PlanDirectorySearches(areas, outputs);
}
