#include "areas/files_bbs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "areas/directory_scan.h"
#include "areas/diz_description.h"
#include "areas/entry_line.h"
#include "areas/files_bbs_line.h"
#include "areas/files_bbs_reading.h"
#include "lists/list_outputs.h"
#include "platform/host.h"
#include "platform/letters.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

const char kOrphanDescription[] = "Orphan";

// A file line as the listing writes it: its parts in place in the kept
// lines (or, for a description taken from the line after it, in the text
// of that line).
struct TakenLine {
  std::string_view Name;
  std::string_view Description;
  bool Described = true;  // false when the line gives none (kNoDescription)
};

// The file line at hand split, in place, with the texts of the
// continuation lines that follow it in `more_lines`; the reader is left
// after the last of them. A file line without a description of its own
// takes the first of them (kept in *first_more) as its description, cut as
// a description is.
void TakeFileLine(KeptLineReader& lines, bool no_date, TakenLine* taken, std::string* first_more,
                  std::vector<std::string>* more_lines) {
  const std::string_view text = lines.Take();
  const FileLineSplit split = SplitFileLineAt(text, no_date);
  taken->Name = text.substr(0, split.NameLength);
  taken->Described = split.DescriptionLength > 0;
  taken->Description =
      taken->Described ? text.substr(split.DescriptionStart, split.DescriptionLength) : std::string_view(kNoDescription);
  more_lines->clear();
  while (!lines.AtEnd() && lines.Kind() == FilesBbsLineKind::Continuation) {
    if (!taken->Described) {
      lines.Take(first_more);
      taken->Description = std::string_view(*first_more).substr(0, DescriptionWidth(no_date));
      taken->Described = true;
      continue;
    }
    more_lines->emplace_back();
    lines.Take(&more_lines->back());
  }
}

// The second pass: each comment line, and each file line as the entry lines
// of the files its name matched or else as an offline line, with the
// continuation lines that follow it; none comes before the first file line.
// Marks in `listed` the positions of the reading it listed.
void ListFileLines(RunState& run, const FilesBbsWork& work, std::vector<bool>* listed) {
  const RunSettings& settings = run.Settings;
  ListingCounters& counters = run.Listing;
  TakenLine taken;
  std::string text;
  std::string first_more;
  std::vector<std::string> more_lines;
  std::size_t file_line = 0;
  std::size_t to = 0;  // where the positions of the file line at hand end in Found
  for (KeptLineReader lines(work.Lines); !lines.AtEnd();) {
    const FilesBbsLineKind kind = lines.Kind();
    if (kind != FilesBbsLineKind::File) {
      if (kind == FilesBbsLineKind::Comment) {
        lines.Take(&text);
        ListComment(run, text);
        ++counters.CommentsWritten;
      } else {
        lines.Skip();
      }
      continue;
    }
    TakeFileLine(lines, settings.NoDate, &taken, &first_more, &more_lines);
    const std::size_t from = to;
    to += work.FoundCount[file_line++];
    if (from == to) {
      ++counters.OfflineCount;
      if (!settings.KillOffline) {
        ++counters.OfflineWritten;
        ListOffline(run, UpperText(std::string(taken.Name)), std::string(taken.Description));
        for (const std::string& text : more_lines) ListContinuation(run, text);
      }
      continue;
    }
    for (std::size_t i = from; i < to; ++i) {
      const std::size_t position = work.Found[i];
      const host::DirEntry& file = run.Files.Directory[position];
      ++counters.ListedCount;
      (*listed)[position] = true;
      if (taken.Described)
        WriteEntryLine(run, file.HostName(), file.Size, file.Time, taken.Description, more_lines);
      else
        WriteUndescribedEntry(run, file.HostName(), file.Size, file.Time, kNoDescription);
    }
  }
}

// The orphans: the files of the table that no line listed. Every listed
// entry counts, a file listed twice too, so once ListedCount reaches
// DirCount no orphan is listed.
void ListOrphans(RunState& run, const std::vector<bool>& listed) {
  if (!run.Settings.ShowOrphan || run.Files.DirCount <= run.Listing.ListedCount) return;
  // The table holds positions in the reading, in the reading's order.
  const std::vector<host::DirEntry>& reading = run.Files.Directory;
  for (const std::uint32_t position : run.Files.Entries) {
    if (listed[position]) continue;
    const host::DirEntry& file = reading[position];
    WriteUndescribedEntry(run, file.HostName(), file.Size, file.Time, kOrphanDescription);
    ++run.Listing.OrphansWritten;
  }
}

void ListArea(RunState& run) {
  ScanDirectory(run);

  ListBodyStart(run);
  if (run.Area.OffLine) {
    ListOffLineArea(run);
    return;
  }

  // Read and matched ahead by the pool, or else here and now.
  const FilesBbsReading reading = FilesBbsReadingOf(run.Area.FilesBbsPath, run.Settings);
  std::shared_ptr<const FilesBbsWork> work = std::dynamic_pointer_cast<const FilesBbsWork>(run.Files.Prepared);
  run.Files.Prepared.reset();
  if (work == nullptr || !(work->Reading == reading)) work = ReadAndMatchFilesBbs(reading, run.Files.Directory);
  if (!work->Opened) {
    ListNoFiles(run);
    return;
  }
  run.Counts.AreaNewFiles = 0;
  run.Listing.CommentCount = work->CommentCount;

  std::vector<bool> listed(run.Files.Directory.size(), false);
  ListFileLines(run, *work, &listed);
  ListOrphans(run, listed);
}

// A listed area's reading and table are let go at once, their room too: a
// large area's would otherwise stay held through the areas after it.
void ReleaseFileTable(FileTable& table) {
  std::vector<host::DirEntry>().swap(table.Directory);
  std::vector<std::uint32_t>().swap(table.Entries);
  table.Prepared.reset();
}

}  // namespace

void ListFilesBbs(RunState& run) {
  run.Listing = ListingCounters{};
  ListArea(run);
  ReleaseFileTable(run.Files);
}

std::string FilesBbsPathOf(const std::string& area_directory) { return area_directory + "\\Files.Bbs"; }

FilesBbsReading FilesBbsReadingOf(const std::string& files_bbs_path, const RunSettings& settings) {
  FilesBbsReading reading;
  reading.Path = files_bbs_path;
  reading.MultiLine = settings.MultiLine;
  reading.NoComments = settings.NoComments;
  reading.NoDate = settings.NoDate;
  return reading;
}
