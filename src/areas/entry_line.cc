#include "areas/entry_line.h"

#include <algorithm>

#include "lists/list_outputs.h"
#include "platform/host.h"
#include "platform/letters.h"
#include "run/clock_texts.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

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

// The date column of a packed date, "MM-DD-YY", straight from its bits, put
// in *text: a damaged month (0, 13 to 15) is written as stored; the years
// 1980 to 2107 all have four digits, of which the last two are shown.
void SetDateText(std::uint32_t packed, std::string* text) {
  const unsigned month = (packed >> 21) & 15;
  const unsigned day = (packed >> 16) & 31;
  const unsigned year = (1980 + (packed >> 25)) % 100;
  const char digits[8] = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '-',
                          static_cast<char>('0' + day / 10),   static_cast<char>('0' + day % 10),   '-',
                          static_cast<char>('0' + year / 10),  static_cast<char>('0' + year % 10)};
  text->assign(digits, sizeof digits);
}

}  // namespace

namespace {

// The rest of an entry line once the row's names are set: the totals, the
// row handed to the lists and the further lines after it.
void ListEntry(RunState& run, std::int64_t size, std::uint32_t time, std::string_view description,
               const std::vector<std::string>& more_lines) {
  const RunSettings& settings = run.Settings;
  Totals& counts = run.Counts;

  RefreshDate(run.Clock);
  ++counts.TotalFiles;
  ++counts.AreaFiles;

  const host::DosDateTime stamp = host::UnpackTime(time);
  counts.TotalBytes += size;
  counts.AreaBytes += size;

  FileRow& row = run.Lists.Row;
  row.Size = size;
  row.Time = time;
  SetDateText(time, &row.DateText);
  row.IsNew = settings.FlagNew && IsNewFile(run.Clock, stamp, settings.FlagNewDays);
  row.Description.assign(description.data(), description.size());
  if (row.IsNew) {
    ++counts.TotalNewFiles;
    ++counts.AreaNewFiles;
    counts.TotalNewBytes += size;
    counts.AreaNewBytes += size;
  }

  ListFileRow(run, row);
  for (const std::string& line : more_lines) ListContinuation(run, line);
}

}  // namespace

// The one row of the run is filled in place: its texts keep their room
// from file to file.
void WriteEntryLine(RunState& run, const std::string& name, std::int64_t size, std::uint32_t time,
                    std::string_view description, const std::vector<std::string>& more_lines) {
  FileRow& row = run.Lists.Row;
  row.Name.assign(name, 0, std::min<std::size_t>(name.size(), 12));
  for (char& c : row.Name) c = UpperLetter(c);
  row.HostName = name;
  ListEntry(run, size, time, description, more_lines);
}

void WriteEntryLine(RunState& run, const host::DirEntry& file, std::string_view description,
                    const std::vector<std::string>& more_lines) {
  FileRow& row = run.Lists.Row;
  // The listed name is the 8.3 name as the search gives it (the host's
  // spelling upper-cased); the host's spelling itself only the web page's
  // links show, and only they have it made.
  row.Name.assign(file.Name.data(), file.Name.size());
  if (RowShowsHostName(run.Lists)) row.HostName = file.HostName();
  ListEntry(run, file.Size, file.Time, description, more_lines);
}
