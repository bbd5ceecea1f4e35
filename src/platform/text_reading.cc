// Text files read: lines through a buffer (CR LF, lone CR or lone LF end a
// line, Ctrl-Z ends the text; a UTF-8 text converted to CP437 on the way).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

constexpr std::size_t kReadBuffer = 64 * 1024;
constexpr char kCtrlZ = 26;

// Reads the next piece of the file into `piece`; false at the physical end
// (or on a read error, which ends the text too).
bool ReadPiece(int handle, std::string* piece) {
  piece->resize(kReadBuffer);
  ssize_t got;
  do {
    got = read(handle, &(*piece)[0], kReadBuffer);
  } while (got < 0 && errno == EINTR);
  if (got < 0) internal::NoteUnreadInput(errno, handle);
  piece->resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return got > 0;
}

// Feeds a piece to the check, up to the text's first Ctrl-Z. True when the
// piece holds that Ctrl-Z.
bool CheckPiece(Utf8Check* check, const std::string& piece) {
  const std::size_t stop = piece.find(kCtrlZ);
  CheckUtf8(check, piece.data(), stop == std::string::npos ? piece.size() : stop);
  return stop != std::string::npos;
}

// Converts the piece just read from UTF-8, with what the last piece cut
// off in front of it. The text ends at its Ctrl-Z: what follows it (an art
// file's binary record) is dropped, and nothing more is read.
void ConvertPiece(TextReader* reader, bool first) {
  std::string bytes = std::move(reader->Pending);
  bytes += reader->Buffer;
  reader->Pending.clear();
  std::size_t start = 0;
  if (first && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // the byte-order mark
  std::size_t stop = bytes.find(kCtrlZ, start);
  const bool ends = stop != std::string::npos;
  if (!ends) stop = bytes.size();
  std::string& text = reader->Buffer;
  text.clear();
  const std::size_t taken = start + AppendUtf8AsCp437(bytes.data() + start, stop - start, &text);
  if (ends) {
    text += kCtrlZ;
    reader->Ended = true;
  } else {
    reader->Pending = bytes.substr(taken);
  }
}

// Reads the first piece and tells whether the text is UTF-8. The test runs
// on to the text's Ctrl-Z or end; when the first piece does not settle it,
// the pieces after it are tested and dropped, and reading goes on after the
// first piece, which is kept.
void StartReading(TextReader* reader) {
  if (!ReadPiece(reader->Handle, &reader->Buffer)) {
    reader->Ended = true;
    return;
  }
  Utf8Check check;
  bool settled = CheckPiece(&check, reader->Buffer);
  if (!settled && check.Valid) {
    const off_t resume = lseek(reader->Handle, 0, SEEK_CUR);
    std::string piece;
    while (!settled && check.Valid && ReadPiece(reader->Handle, &piece)) settled = CheckPiece(&check, piece);
    if (resume < 0 || lseek(reader->Handle, resume, SEEK_SET) != resume) reader->Ended = true;
  }
  reader->FromUtf8 = ReadsAsUtf8(check);
  if (reader->FromUtf8) ConvertPiece(reader, true);
}

// Makes sure a byte is waiting unless the physical end is reached. False at
// the physical end (or on a read error, which ends the text too).
bool Fill(TextReader* reader) {
  while (reader->Position >= reader->Buffer.size()) {
    reader->Buffer.clear();
    reader->Position = 0;
    if (reader->Handle < 0 || reader->Ended) return false;
    if (!ReadPiece(reader->Handle, &reader->Buffer)) {
      reader->Ended = true;
      return false;
    }
    if (reader->FromUtf8) ConvertPiece(reader, false);
  }
  return true;
}

}  // namespace

TextReader::~TextReader() { CloseTextRead(this); }

bool OpenTextRead(const std::string& dos_path, TextReader* reader) {
  CloseTextRead(reader);
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) {
    internal::ExplainUnresolved(dos_path, &reader->Error);
    return false;
  }
  int handle = internal::OpenRegularForReading(host_path);
  if (handle < 0) {
    // Opened, but of another type (a fifo, a device): no error of the host's.
    const int code = errno != 0 ? errno : kNotARegularFile;
    struct stat st;
    const bool directory = stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    internal::Refused(&reader->Error, host_path, directory ? EISDIR : code);
    return false;
  }
  reader->Handle = handle;
  StartReading(reader);
  return true;
}

std::size_t TextSizeHint(const TextReader& reader) {
  struct stat st;
  if (reader.Handle < 0 || fstat(reader.Handle, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<std::size_t>(st.st_size);
}

bool TextAtEnd(TextReader* reader) {
  if (!Fill(reader)) return true;
  if (reader->Buffer[reader->Position] == kCtrlZ) {
    reader->Ended = true;
    reader->Buffer.clear();
    reader->Position = 0;
    return true;
  }
  return false;
}

void ReadTextLine(TextReader* reader, std::size_t max, std::string* line) {
  line->clear();
  if (TextAtEnd(reader)) return;
  ++reader->LinesRead;
  while (Fill(reader)) {
    const std::string& buffer = reader->Buffer;
    std::size_t start = reader->Position;
    std::size_t end = start;
    while (end < buffer.size() && buffer[end] != '\r' && buffer[end] != '\n' &&
           buffer[end] != kCtrlZ) {
      ++end;
    }
    if (line->size() < max) line->append(buffer, start, std::min(end - start, max - line->size()));
    reader->Position = end;
    if (end == buffer.size()) continue;
    const char stop = buffer[end];
    if (stop == kCtrlZ) return;  // left for TextAtEnd
    ++reader->Position;
    if (stop == '\r' && Fill(reader) && reader->Buffer[reader->Position] == '\n') {
      ++reader->Position;
    }
    return;
  }
}

void CloseTextRead(TextReader* reader) {
  if (reader->Handle >= 0) close(reader->Handle);
  reader->Handle = -1;
  reader->Buffer.clear();
  reader->Position = 0;
  reader->Ended = false;
  reader->FromUtf8 = false;
  reader->Pending.clear();
  reader->LinesRead = 0;
  reader->Error = FileError();
}

}  // namespace host
