#include "run/search_plan.h"

#include <string>
#include <vector>

#include "areas/area_table.h"
#include "platform/host.h"
#include "run/output_locks.h"
#include "run/run_state.h"

void PlanAreaSearches(const RunState& run) {
  std::vector<std::string> areas;
  for (int i = 0; i < run.Areas.AreaCount; ++i) {
    const std::string& path = run.Areas.Entries[i].Path;
    if (IsListedArea(path)) areas.push_back(AreaSearchDirectory(AreaDirectoryAsWritten(path)));
  }
  // An output's directory is never read ahead; archives lie beside their
  // lists.
  host::PlanDirectorySearches(areas, ScheduleOutputFiles(run));
}
