#include "areas/files_bbs_reading.h"

#include "areas/name_match.h"

static_assert(kFilesBbsLineLength < 80, "a kept line's length and kind share one byte");

void KeptLines::Add(FilesBbsLineKind kind, const std::string& text) {
  Bytes += static_cast<char>(static_cast<unsigned>(kind) * 80 + text.size());
  Bytes += text;
}

FilesBbsLineKind KeptLineReader::Kind() const {
  return static_cast<FilesBbsLineKind>(static_cast<unsigned char>(bytes_[at_]) / 80);
}

void KeptLineReader::Take(std::string* text) {
  const std::size_t length = static_cast<unsigned char>(bytes_[at_]) % 80;
  text->assign(bytes_, at_ + 1, length);
  at_ += 1 + length;
}

std::string_view KeptLineReader::Take() {
  const std::size_t length = static_cast<unsigned char>(bytes_[at_]) % 80;
  const std::string_view text = std::string_view(bytes_).substr(at_ + 1, length);
  at_ += 1 + length;
  return text;
}

void KeptLineReader::Skip() { at_ += 1 + static_cast<unsigned char>(bytes_[at_]) % 80; }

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
    kept.Add(kind, kind == FilesBbsLineKind::Continuation ? ContinuationText(line) : line);
  } while (!host::TextAtEnd(reader));
}

// Every file line's name matched against the one reading of the directory
// taken by the scan, never by a new search.
void MatchFileLines(const std::vector<host::DirEntry>& directory, bool no_date, FilesBbsWork* work) {
  DirectoryIndex index = IndexDirectory(directory);
  std::vector<std::size_t> found;
  for (KeptLineReader lines(work->Lines); !lines.AtEnd();) {
    if (lines.Kind() != FilesBbsLineKind::File) {
      lines.Skip();
      continue;
    }
    const std::string_view text = lines.Take();
    MatchName(index, text.substr(0, SplitFileLineAt(text, no_date).NameLength), &found);
    for (const std::size_t position : found) work->Found.push_back(static_cast<std::uint32_t>(position));
    work->FoundCount.push_back(static_cast<std::uint32_t>(found.size()));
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
