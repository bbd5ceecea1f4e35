#include "areas/files_bbs_reading.h"

#include "areas/name_match.h"

namespace {

// The first pass: every line of Files.Bbs (its first 79 characters), each
// classified as it is read, the comment lines counted and, with NOCOMMENTS,
// dropped; a dropped comment still ends a run of continuation lines. At
// least one line is read, so an empty file gives one empty line.
void ReadFilesBbs(host::TextReader* reader, bool multi_line, bool no_comments, FilesBbsWork* work) {
  KeptLines& kept = work->Lines;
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
      ++work->CommentCount;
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
}

// Every file line's name matched against the one reading of the directory
// taken by the scan, never by a new search.
void MatchFileLines(const std::vector<host::DirEntry>& directory, bool no_date, FilesBbsWork* work) {
  DirectoryIndex index = IndexDirectory(directory);
  std::vector<std::size_t> found;
  std::string text;
  const KeptLines& lines = work->Lines;
  for (std::size_t at = 0; at < lines.Lines.size(); ++at) {
    if (lines.Lines[at].Kind != FilesBbsLineKind::File) continue;
    lines.TextOf(at, &text);
    MatchName(index, SplitFileLine(text, no_date).Name, &found);
    for (const std::size_t position : found) work->Found.push_back(static_cast<std::uint32_t>(position));
    work->FoundEnd.push_back(work->Found.size());
  }
}

}  // namespace

std::shared_ptr<const FilesBbsWork> ReadAndMatchFilesBbs(const FilesBbsReading& reading,
                                                         const std::vector<host::DirEntry>& directory) {
  auto work = std::make_shared<FilesBbsWork>();
  work->Reading = reading;
  host::TextReader reader;
  if (!host::OpenTextRead(reading.Path, &reader)) return work;
  work->Opened = true;
  ReadFilesBbs(&reader, reading.MultiLine, reading.NoComments, work.get());
  host::CloseTextRead(&reader);
  MatchFileLines(directory, reading.NoDate, work.get());
  return work;
}

host::AreaPreparation FilesBbsPreparation(const FilesBbsReading& reading) {
  return [reading](const std::vector<host::DirEntry>& files) -> std::shared_ptr<const host::PreparedWork> {
    return ReadAndMatchFilesBbs(reading, files);
  };
}
