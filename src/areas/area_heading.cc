#include "areas/area_heading.h"

#include <string>

#include "lists/list_outputs.h"
#include "platform/host.h"
#include "run/dos_path.h"
#include "run/run_state.h"

namespace {

// The first line of Dir.Bbs, at most as long as a title; "" when the file
// cannot be opened or its first line is empty.
std::string DirBbsTitle(const std::string& dir_bbs_path) {
  // Most areas have none: that is found out without the reasons a failed
  // open works out for its message.
  std::string host_path;
  if (!host::ResolveExisting(dir_bbs_path, &host_path)) return std::string();
  host::TextReader reader;
  if (!host::OpenTextRead(dir_bbs_path, &reader)) return std::string();
  std::string line;
  host::ReadTextLine(&reader, decltype(AreaWork::AreaTitle)::max_size(), &line);
  host::CloseTextRead(&reader);
  return line;
}

}  // namespace

void WriteAreaHeading(RunState& run) {
  const RunSettings& settings = run.Settings;
  AreaWork& area = run.Area;
  const int index = run.Areas.AreaIndex;
  const std::string description =
      index >= 1 && index <= kAreaTableSize ? run.Areas.Entries[index - 1].Description.str()
                                            : std::string();

  if (!description.empty() && !settings.SystemBbs) {
    area.AreaTitle = description;
  } else {
    // With SYSTEMBBS every title comes from Dir.Bbs, or else the path.
    area.AreaTitle = DirBbsTitle(area.DirBbsPath);
    if (area.AreaTitle.empty()) area.AreaTitle = area.AreaDirectory;
  }
  if (!settings.NoBigTitle) area.AreaTitle = UpperText(area.AreaTitle);

  // The title stands behind "PROCESSING: " on a screen only, until the
  // progress line wipes it; redirected output carries no title.
  if (host::ConsoleIsTerminal()) host::ConsoleWrite(area.AreaTitle);

  ListAreaStart(run);
}
