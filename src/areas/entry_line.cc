#include "areas/entry_line.h"

#include "areas/diz_description.h"
#include "lists/html_page.h"
#include "platform/host.h"
#include "run/clock_texts.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

constexpr std::size_t kNameColumn = 13;
constexpr std::size_t kSizeColumn = 7;

// Whether a file dated `stamp` is younger than `days` days today. Only a
// file of this year or the year before can be new; the year before always
// counts 365 days, and day numbers come from the months of a common year,
// so no leap day is counted. A file dated later this year has a negative
// age and is new.
//
// A damaged stamp whose month is 0 or 13 to 15 has no month in the table:
// its month counts no days before it (DaysBeforeMonth gives 0), so such a
// file is aged by its day alone and is never read outside the table.
bool IsNewFile(const ClockTexts& today, const host::DosDateTime& stamp, int days) {
  int year_days;
  if (stamp.Year == today.Year)
    year_days = 0;
  else if (stamp.Year == today.Year - 1)
    year_days = 365;
  else
    return false;
  const int today_number = today.Day + DaysBeforeMonth(today.Month) + year_days;
  const int file_number = stamp.Day + DaysBeforeMonth(stamp.Month);
  const int entry_age = today_number - file_number;
  return entry_age < days;
}

}  // namespace

std::string NameColumn(const std::string& name) {
  const Text<12> shown_name = UpperText(name);
  return shown_name + Repeated(' ', static_cast<long>(kNameColumn) - static_cast<long>(shown_name.size()));
}

void WriteEntryLine(RunState& run, const std::string& name, std::int64_t size, std::uint32_t time,
                    const std::string& description, const std::vector<std::string>& more_lines) {
  const RunSettings& settings = run.Settings;
  Totals& counts = run.Counts;

  RefreshDateTexts(run.Clock);
  ++counts.TotalFiles;
  ++counts.AreaFiles;

  const Text<12> shown_name = UpperText(name);
  const host::DosDateTime stamp = host::UnpackTime(time);
  counts.TotalBytes += size;
  counts.AreaBytes += size;

  const bool is_new = settings.FlagNew && IsNewFile(run.Clock, stamp, settings.FlagNewDays);
  std::string flag_text = "  ";
  if (is_new) {
    flag_text = settings.FlagChar + " ";
    if (flag_text.size() < 2) flag_text = "  ";  // the flag column is always two wide
    ++counts.TotalNewFiles;
    ++counts.AreaNewFiles;
    counts.TotalNewBytes += size;
    counts.AreaNewBytes += size;
  }

  // A size of more than 7 digits is written whole and widens the line.
  const std::string size_text = RightAligned(NumberText(size), kSizeColumn);
  // A damaged month (0, 13 to 15) is written as stored.
  const std::string date_text = TwoDigitText(stamp.Month) + "-" + TwoDigitText(stamp.Day) + "-" +
                                PartOf(NumberText(stamp.Year), 3, 2);
  const std::string before_flag = NameColumn(shown_name) + size_text + (settings.NoDate ? "" : " " + date_text);

  // The description column, where further lines of the description start.
  const std::size_t indent = before_flag.size() + 2;
  const std::vector<std::string> follow_up = FollowUpLines(more_lines, indent);
  host::WriteLine(&run.Lists.Master, before_flag + flag_text + description);
  for (const std::string& line : follow_up) host::WriteLine(&run.Lists.Master, line);
  // The page shows the further lines in its description column, as cut for
  // the list.
  AddPageFile(run.Lists.Page, shown_name, size, date_text, is_new, settings.FlagChar, description);
  for (const std::string& line : follow_up)
    AddPageContinuation(run.Lists.Page, line.size() > indent ? line.substr(indent) : std::string());
  if (is_new && settings.NewFile) {
    host::WriteLine(&run.Lists.NewFiles, before_flag + "  " + description);
    for (const std::string& line : follow_up) host::WriteLine(&run.Lists.NewFiles, line);
  }
}
