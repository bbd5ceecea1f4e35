#include "areas/files_bbs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_table.h"
#include "areas/directory_scan.h"
#include "areas/diz_description.h"
#include "areas/entry_line.h"
#include "areas/files_bbs_line.h"
#include "areas/files_bbs_reading.h"
#include "areas/name_match.h"
#include "lists/list_outputs.h"
#include "platform/host.h"
#include "platform/letters.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

const char kOrphanDescription[] = "Orphan";

// The file line at hand, with the texts of the continuation lines that
// follow it in `more_lines`; the reader is left after the last of them. A
// file line without a description of its own takes the first of them
// (kept in *first_more) as its description, cut as a description is.
void TakeFileLine(KeptLineReader& lines, bool no_date, KeptFileLine* line, std::string* first_more,
                  std::vector<std::string>* more_lines) {
  lines.TakeFile(line);
  more_lines->clear();
  while (!lines.AtEnd() && lines.Kind() == FilesBbsLineKind::Continuation) {
    if (!line->Described) {
      lines.Take(first_more);
      line->Description = std::string_view(*first_more).substr(0, DescriptionWidth(no_date));
      line->Described = true;
      continue;
    }
    more_lines->emplace_back();
    lines.Take(&more_lines->back());
  }
}

// In a large area the listing takes the entries in Files.Bbs order, from
// all over a reading too large for the cache, one miss each: this runs a few
// file lines ahead of it and has their entries fetched before they are
// wanted. A reading that stays in the cache is not worth the second walk
// over the lines.
class EntriesAhead {
 public:
  EntriesAhead(const KeptLines& lines, const std::vector<host::DirEntry>& entries)
      : ahead_(lines), entries_(entries), on_(FetchAheadPays(entries.size())) {
    for (int i = 0; on_ && i < kLinesAhead; ++i) Next();
  }
  // A file line is being listed: the one kLinesAhead after it is fetched.
  void Step() {
    if (on_) Next();
  }

 private:
  static constexpr int kLinesAhead = 8;

  void Next() {
    while (!ahead_.AtEnd() && ahead_.Kind() != FilesBbsLineKind::File) ahead_.Skip();
    if (ahead_.AtEnd()) return;
    ahead_.TakeFile(&line_);
    if (line_.FoundCount != 0) __builtin_prefetch(&entries_[line_.FoundAt(0)]);
  }

  KeptLineReader ahead_;
  const std::vector<host::DirEntry>& entries_;
  const bool on_;
  KeptFileLine line_;
};

// The second pass: each comment line, and each file line as the entry lines
// of the files its name matched or else as an offline line, with the
// continuation lines that follow it; none comes before the first file line.
// Marks in `listed` the positions of the reading it listed.
void ListFileLines(RunState& run, const FilesBbsWork& work, std::vector<bool>* listed) {
  const RunSettings& settings = run.Settings;
  ListingCounters& counters = run.Listing;
  KeptFileLine line;
  std::string text;
  std::string first_more;
  std::vector<std::string> more_lines;
  EntriesAhead ahead(work.Lines, run.Files.Directory);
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
    TakeFileLine(lines, settings.NoDate, &line, &first_more, &more_lines);
    ahead.Step();
    if (line.FoundCount == 0) {
      ++counters.OfflineCount;
      if (!settings.KillOffline) {
        ++counters.OfflineWritten;
        ListOffline(run, UpperText(std::string(line.Name)), std::string(line.Description));
        for (const std::string& text : more_lines) ListContinuation(run, text);
      }
      continue;
    }
    for (std::size_t i = 0; i < line.FoundCount; ++i) {
      const std::size_t position = line.FoundAt(i);
      const host::DirEntry& file = run.Files.Directory[position];
      ++counters.ListedCount;
      (*listed)[position] = true;
      if (line.Described)
        WriteEntryLine(run, file, line.Description, more_lines);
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
    // The disc may have been taken out after its names were read.
    run.Area.WentOffLine = AreaGoneWhileRead(run);
    if (run.Area.WentOffLine)
      ListOffLineArea(run);
    else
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
