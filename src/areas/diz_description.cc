/*
 * Lists a file that has no description with the text packed inside it, if USEDIZ is set and
 * cleaning leaves any lines, and otherwise with the caller's fixed text.
 */
#include "areas/diz_description.h"

#include "areas/diz_text.h"
#include "areas/entry_line.h"
#include "areas/files_bbs_line.h"
#include "platform/host.h"
#include "run/run_state.h"

bool TakeDizDescription(const std::string& area_directory, const std::string& name, bool no_date,
                        DizDescription* description) {
  std::string bytes;
  if (!host::ReadArchiveDescription(area_directory + name, &bytes)) return false;
  std::vector<std::string> lines = CleanDizText(bytes);
  if (lines.empty()) return false;
  const std::size_t width = DescriptionWidth(no_date);
  description->FirstLine = lines.front().substr(0, width);
  // Only the first line is cut to the width; these stay as CleanDizText returned them.
  description->MoreLines.assign(lines.begin() + 1, lines.end());
  return true;
}

void WriteUndescribedEntry(RunState& run, const std::string& name, std::int64_t size, std::uint32_t time,
                           const char* fixed_text) {
  DizDescription own;
  if (run.Settings.UseDiz && TakeDizDescription(run.Area.AreaDirectory, name, run.Settings.NoDate, &own)) {
    WriteEntryLine(run, name, size, time, own.FirstLine, own.MoreLines);
    // WriteEntryLine adds to the totals, so each file must reach it only once.
    return;
  }
  WriteEntryLine(run, name, size, time, fixed_text);
}
