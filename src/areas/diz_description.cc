#include "areas/diz_description.h"

#include "areas/diz_text.h"
#include "areas/entry_line.h"
#include "areas/files_bbs_line.h"
#include "platform/host.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

constexpr std::size_t kListWidth = 79;

}  // namespace

bool TakeDizDescription(const RunState& run, const std::string& name, DizDescription* description) {
  std::string bytes;
  if (!host::ReadArchiveDescription(run.Area.AreaDirectory + name, &bytes)) return false;
  std::vector<std::string> lines = CleanDizText(bytes);
  if (lines.empty()) return false;
  const std::size_t width = DescriptionWidth(run.Settings.NoDate);
  description->FirstLine = lines.front().substr(0, width);
  description->MoreLines.assign(lines.begin() + 1, lines.end());
  return true;
}

std::vector<std::string> FollowUpLines(const std::vector<std::string>& more_lines, std::size_t indent) {
  std::vector<std::string> lines;
  lines.reserve(more_lines.size());
  for (const std::string& text : more_lines)
    lines.push_back((std::string(indent, ' ') + text).substr(0, kListWidth));
  return lines;
}

void WriteUndescribedEntry(RunState& run, const std::string& name, std::int64_t size, std::uint32_t time,
                           const char* fixed_text) {
  DizDescription own;
  if (run.Settings.UseDiz && TakeDizDescription(run, name, &own)) {
    WriteEntryLine(run, name, size, time, own.FirstLine, own.MoreLines);
    return;
  }
  WriteEntryLine(run, name, size, time, fixed_text);
}
