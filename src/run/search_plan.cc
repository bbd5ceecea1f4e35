#include "run/search_plan.h"

#include <string>
#include <vector>

#include "areas/area_table.h"
#include "areas/files_bbs.h"
#include "platform/host.h"
#include "run/output_locks.h"
#include "run/run_state.h"

void PlanAreaSearches(const RunState& run) {
  std::vector<std::string> areas;
  std::vector<host::AreaPreparation> preparations;
  for (int i = 0; i < run.Areas.AreaCount; ++i) {
    const std::string& path = run.Areas.Entries[i].Path;
    if (!IsListedArea(path)) continue;
    const std::string as_written = AreaDirectoryAsWritten(path);
    areas.push_back(AreaSearchDirectory(as_written));
    // Its Files.Bbs is read and matched beside its metadata.
    preparations.push_back(FilesBbsPreparation(FilesBbsReadingOf(FilesBbsPathOf(as_written), run.Settings)));
  }
  // An output's directory is never read ahead; archives lie beside their
  // lists.
  host::PlanDirectorySearches(areas, ScheduleOutputFiles(run), preparations);
}
