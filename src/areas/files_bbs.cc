#include "areas/files_bbs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "areas/directory_scan.h"
#include "areas/diz_description.h"
#include "areas/entry_line.h"
#include "areas/files_bbs_line.h"
#include "areas/name_match.h"
#include "lists/list_outputs.h"
#include "platform/host.h"
#include "platform/letters.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

const char kOrphanDescription[] = "Orphan";

// The lines of Files.Bbs kept for the second pass, in one buffer: a
// comment or a file line as read, a continuation line as its text.
struct KeptLines {
  struct Line {
    std::size_t Offset = 0;  // in Bytes
    std::uint32_t Length = 0;
    FilesBbsLineKind Kind = FilesBbsLineKind::Comment;
  };
  std::string Bytes;
  std::vector<Line> Lines;

  // The text of line `at`, put in *text (whose room is reused).
  void TextOf(std::size_t at, std::string* text) const {
    text->assign(Bytes, Lines[at].Offset, Lines[at].Length);
  }
};

// The first pass: every line of Files.Bbs (its first 79 characters), each
// classified as it is read, the comment lines counted and, with NOCOMMENTS,
// dropped; a dropped comment still ends a run of continuation lines. At
// least one line is read, so an empty file gives one empty line.
KeptLines ReadFilesBbs(host::TextReader* reader, bool multi_line, bool no_comments, long* comment_count) {
  KeptLines kept;
  // The kept lines take at most about the file's bytes: room for them at
  // once, not grown by doubling (untouched room costs no memory).
  kept.Bytes.reserve(host::TextSizeHint(*reader));
  std::string line;
  FilesBbsLineKind previous = FilesBbsLineKind::Comment;
  do {
    host::ReadTextLine(reader, kFilesBbsLineLength, &line);
    const FilesBbsLineKind kind = ClassifyLine(line, multi_line, previous);
    previous = kind;
    if (kind == FilesBbsLineKind::Comment) {
      ++*comment_count;
      if (no_comments) continue;
    }
    KeptLines::Line kept_line;
    kept_line.Offset = kept.Bytes.size();
    kept_line.Kind = kind;
    if (kind == FilesBbsLineKind::Continuation) {
      kept.Bytes += ContinuationText(line);
    } else {
      kept.Bytes += line;
    }
    kept_line.Length = static_cast<std::uint32_t>(kept.Bytes.size() - kept_line.Offset);
    kept.Lines.push_back(kept_line);
  } while (!host::TextAtEnd(reader));
  return kept;
}

// The file line lines[at] split, with the texts of the continuation lines
// that follow it in `more_lines`; returns the position after the last of
// them. A file line without a description of its own takes the first of
// them as its description, cut as a description is.
std::size_t TakeFileLine(const KeptLines& lines, std::size_t at, bool no_date, std::string* text,
                         FileLineParts* parts, std::vector<std::string>* more_lines) {
  lines.TextOf(at, text);
  *parts = SplitFileLine(*text, no_date);
  more_lines->clear();
  std::size_t end = at + 1;
  for (; end < lines.Lines.size() && lines.Lines[end].Kind == FilesBbsLineKind::Continuation; ++end) {
    more_lines->emplace_back();
    lines.TextOf(end, &more_lines->back());
  }
  if (!parts->Described && !more_lines->empty()) {
    parts->Description = more_lines->front().substr(0, DescriptionWidth(no_date));
    parts->Described = true;
    more_lines->erase(more_lines->begin());
  }
  return end;
}

// The second pass: each comment line, and each file line as the entry lines
// of the files its name matches or else as an offline line, with the
// continuation lines that follow it. Every name is matched against the one
// reading of the directory taken by the scan, never by a new search; none
// comes before the first file line. Marks in `listed` the positions of the
// reading it listed.
void ListFileLines(RunState& run, const KeptLines& lines, std::vector<bool>* listed) {
  const RunSettings& settings = run.Settings;
  ListingCounters& counters = run.Listing;
  DirectoryIndex index = IndexDirectory(run.Files.Directory);
  std::vector<std::size_t> found;
  FileLineParts parts;
  std::string text;
  std::vector<std::string> more_lines;
  for (std::size_t at = 0; at < lines.Lines.size();) {
    const FilesBbsLineKind kind = lines.Lines[at].Kind;
    if (kind != FilesBbsLineKind::File) {
      if (kind == FilesBbsLineKind::Comment) {
        lines.TextOf(at, &text);
        ListComment(run, text);
        ++counters.CommentsWritten;
      }
      ++at;
      continue;
    }
    at = TakeFileLine(lines, at, settings.NoDate, &text, &parts, &more_lines);
    MatchName(index, parts.Name, &found);
    if (found.empty()) {
      ++counters.OfflineCount;
      if (!settings.KillOffline) {
        ++counters.OfflineWritten;
        ListOffline(run, UpperText(parts.Name), parts.Description);
        for (const std::string& text : more_lines) ListContinuation(run, text);
      }
      continue;
    }
    for (const std::size_t position : found) {
      const host::DirEntry& file = run.Files.Directory[position];
      ++counters.ListedCount;
      (*listed)[position] = true;
      if (parts.Described)
        WriteEntryLine(run, file.HostName, file.Size, file.Time, parts.Description, more_lines);
      else
        WriteUndescribedEntry(run, file.HostName, file.Size, file.Time, kNoDescription);
    }
  }
}

// The orphans: the files of the table that no line listed. Every listed
// entry counts, a file listed twice too, so once ListedCount reaches
// DirCount no orphan is listed.
void ListOrphans(RunState& run, const std::vector<bool>& listed) {
  if (!run.Settings.ShowOrphan || run.Files.DirCount <= run.Listing.ListedCount) return;
  // The table holds the reading's entries in the reading's order, less the
  // files it leaves out, and names in a reading are unique.
  const std::vector<host::DirEntry>& reading = run.Files.Directory;
  std::size_t position = 0;
  for (const FileEntry& entry : run.Files.Entries) {
    while (position < reading.size() && reading[position].Name != entry.Name.str()) ++position;
    if (position < reading.size() && listed[position]) continue;
    const std::string host_name = position < reading.size() ? reading[position].HostName : entry.Name.str();
    WriteUndescribedEntry(run, host_name, entry.Size, entry.Time, kOrphanDescription);
    ++run.Listing.OrphansWritten;
  }
}

}  // namespace

void ListFilesBbs(RunState& run) {
  run.Listing = ListingCounters{};
  ScanDirectory(run);

  ListBodyStart(run);
  if (run.Area.OffLine) {
    ListOffLineArea(run);
    return;
  }

  host::TextReader reader;
  if (!host::OpenTextRead(run.Area.FilesBbsPath, &reader)) {
    ListNoFiles(run);
    return;
  }
  run.Counts.AreaNewFiles = 0;
  const RunSettings& settings = run.Settings;
  const KeptLines lines = ReadFilesBbs(&reader, settings.MultiLine, settings.NoComments, &run.Listing.CommentCount);
  host::CloseTextRead(&reader);

  std::vector<bool> listed(run.Files.Directory.size(), false);
  ListFileLines(run, lines, &listed);
  ListOrphans(run, listed);
}
