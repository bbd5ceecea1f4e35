#include "areas/files_bbs_reading.h"

#include <array>
#include <cstring>

#include "areas/name_match.h"

namespace {

// The first byte of a kept line: a comment's length, 80 more for a
// continuation line; a file line is kFileLine, one more when it has a
// description of its own.
static_assert(kFilesBbsLineLength < 80, "a kept line's length and kind share one byte");
constexpr unsigned kContinuationLine = 80;
constexpr unsigned kFileLine = 160;

unsigned char ByteAt(const std::string& bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// A count in seven-bit groups, the low first, the high bit set on all but
// the last.
void AddCount(std::string* bytes, std::size_t count) {
  do {
    const unsigned low = static_cast<unsigned>(count & 0x7f);
    count >>= 7;
    *bytes += static_cast<char>(count != 0 ? low | 0x80 : low);
  } while (count != 0);
}

std::size_t CountAt(const std::string& bytes, std::size_t* at) {
  std::size_t count = 0;
  for (unsigned shift = 0;; shift += 7) {
    const unsigned char byte = ByteAt(bytes, (*at)++);
    count |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return count;
  }
}

// A name or a description: at most 57 bytes, its length in one byte.
void AddShortText(std::string* bytes, std::string_view text) {
  *bytes += static_cast<char>(text.size());
  bytes->append(text.data(), text.size());
}

std::string_view ShortTextAt(const std::string& bytes, std::size_t* at) {
  const std::size_t length = ByteAt(bytes, *at);
  const std::string_view text = std::string_view(bytes).substr(*at + 1, length);
  *at += 1 + length;
  return text;
}

}  // namespace

void KeptLines::Add(FilesBbsLineKind kind, const std::string& text) {
  const unsigned base = kind == FilesBbsLineKind::Continuation ? kContinuationLine : 0;
  Bytes += static_cast<char>(base + text.size());
  Bytes += text;
}

void KeptLines::AddFile(std::string_view name, std::string_view description, const std::vector<std::size_t>& found) {
  Bytes += static_cast<char>(kFileLine + (description.empty() ? 0 : 1));
  AddCount(&Bytes, found.size());
  for (const std::size_t position : found) {
    const std::uint32_t value = static_cast<std::uint32_t>(position);
    Bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  AddShortText(&Bytes, found.empty() ? name : std::string_view());
  AddShortText(&Bytes, description);
}

std::uint32_t KeptFileLine::FoundAt(std::size_t i) const {
  std::uint32_t value;
  std::memcpy(&value, Found + i * sizeof value, sizeof value);
  return value;
}

FilesBbsLineKind KeptLineReader::Kind() const {
  const unsigned first = ByteAt(bytes_, at_);
  if (first >= kFileLine) return FilesBbsLineKind::File;
  return first >= kContinuationLine ? FilesBbsLineKind::Continuation : FilesBbsLineKind::Comment;
}

void KeptLineReader::Take(std::string* text) {
  const std::size_t length = ByteAt(bytes_, at_) % kContinuationLine;
  text->assign(bytes_, at_ + 1, length);
  at_ += 1 + length;
}

void KeptLineReader::TakeFile(KeptFileLine* line) {
  line->Described = ByteAt(bytes_, at_++) != kFileLine;
  line->FoundCount = CountAt(bytes_, &at_);
  line->Found = bytes_.data() + at_;
  at_ += line->FoundCount * sizeof(std::uint32_t);
  line->Name = ShortTextAt(bytes_, &at_);
  line->Description = ShortTextAt(bytes_, &at_);
  if (!line->Described) line->Description = kNoDescription;
}

void KeptLineReader::Skip() {
  if (Kind() != FilesBbsLineKind::File) {
    at_ += 1 + ByteAt(bytes_, at_) % kContinuationLine;
    return;
  }
  KeptFileLine line;
  TakeFile(&line);
}

namespace {

// A line of Files.Bbs as read, with its name's look-up when it is a file
// line.
struct ReadLine {
  std::string Text;
  FilesBbsLineKind Kind = FilesBbsLineKind::Comment;
  FileLineSplit Split;
  NameLookup Lookup;
};

// Lines are read and their names looked up in batches of this many.
constexpr std::size_t kLinesInBatch = 16;

// The first pass: every line of Files.Bbs (its first 79 characters), each
// classified as it is read, the comment lines counted and, with NOCOMMENTS,
// dropped (a dropped comment still ends a run of continuation lines), each
// file line split and its name matched against the one reading of the
// directory taken by the scan, never by a new search. At least one line is
// read, so an empty file gives one empty line.
void ReadFilesBbs(host::TextReader* reader, const FilesBbsReading& reading,
                  const std::vector<host::DirEntry>& directory, FilesBbsWork* work) {
  DirectoryIndex index = IndexDirectory(directory);
  const bool fetch_ahead = FetchAheadPays(directory.size());
  std::vector<std::size_t> found;
  KeptLines& kept = work->Lines;
  // The kept lines take about the file's bytes at most (a matched file
  // line gives up its name for its positions): room for them at once, not
  // grown by doubling (untouched room costs no memory).
  kept.Bytes.reserve(host::TextSizeHint(*reader));
  std::array<ReadLine, kLinesInBatch> batch;
  FilesBbsLineKind previous = FilesBbsLineKind::Comment;
  do {
    std::size_t count = 0;
    do {
      ReadLine& line = batch[count++];
      host::ReadTextLine(reader, kFilesBbsLineLength, &line.Text);
      line.Kind = ClassifyLine(line.Text, reading.MultiLine, previous);
      previous = line.Kind;
      if (line.Kind != FilesBbsLineKind::File) continue;
      line.Split = SplitFileLineAt(line.Text, reading.NoDate);
      StartLookup(index, std::string_view(line.Text).substr(0, line.Split.NameLength), &line.Lookup);
    } while (count < kLinesInBatch && !host::TextAtEnd(reader));
    if (fetch_ahead)
      for (std::size_t i = 0; i < count; ++i)
        if (batch[i].Kind == FilesBbsLineKind::File) FetchLookedUpEntry(index, batch[i].Lookup);
    for (std::size_t i = 0; i < count; ++i) {
      const ReadLine& line = batch[i];
      if (line.Kind == FilesBbsLineKind::File) {
        const std::string_view text = line.Text;
        const std::string_view name = text.substr(0, line.Split.NameLength);
        MatchName(index, name, line.Lookup, &found);
        kept.AddFile(name, text.substr(line.Split.DescriptionStart, line.Split.DescriptionLength), found);
        continue;
      }
      if (line.Kind == FilesBbsLineKind::Comment) {
        ++work->CommentCount;
        if (reading.NoComments) continue;
      }
      kept.Add(line.Kind, line.Kind == FilesBbsLineKind::Continuation ? ContinuationText(line.Text) : line.Text);
    }
  } while (!host::TextAtEnd(reader));
}

}  // namespace

std::shared_ptr<const FilesBbsWork> ReadAndMatchFilesBbs(const FilesBbsReading& reading,
                                                         const std::vector<host::DirEntry>& directory) {
  auto work = std::make_shared<FilesBbsWork>();
  work->Reading = reading;
  host::TextReader reader;
  if (!host::OpenTextRead(reading.Path, &reader)) return work;
  work->Opened = true;
  ReadFilesBbs(&reader, reading, directory, work.get());
  host::CloseTextRead(&reader);
  return work;
}

host::AreaPreparation FilesBbsPreparation(const FilesBbsReading& reading) {
  return [reading](const std::vector<host::DirEntry>& files) -> std::shared_ptr<const host::PreparedWork> {
    return ReadAndMatchFilesBbs(reading, files);
  };
}
