// Text files: lines read through a buffer (CR LF, lone CR or lone LF end a
// line, Ctrl-Z ends the text), lines written through a buffer with failures
// remembered.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

constexpr std::size_t kReadBuffer = 64 * 1024;
constexpr std::size_t kWriteBuffer = 64 * 1024;
constexpr char kCtrlZ = 26;

// Makes sure a byte is waiting unless the physical end is reached. False at
// the physical end (or on a read error, which ends the text too).
bool Fill(TextReader* reader) {
  if (reader->Position < reader->Buffer.size()) return true;
  reader->Buffer.clear();
  reader->Position = 0;
  if (reader->Handle < 0 || reader->Ended) return false;
  reader->Buffer.resize(kReadBuffer);
  ssize_t got;
  do {
    got = read(reader->Handle, &reader->Buffer[0], kReadBuffer);
  } while (got < 0 && errno == EINTR);
  reader->Buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  if (got <= 0) {
    reader->Ended = true;
    return false;
  }
  return true;
}

void Flush(TextWriter* writer) {
  if (writer->Buffer.empty()) return;
  if (writer->Handle < 0 ||
      !internal::WriteAll(writer->Handle, writer->Buffer.data(), writer->Buffer.size())) {
    writer->Failed = true;
  }
  writer->Buffer.clear();
}

// Opens an output: a regular file (or a link to one) or, when
// `device_allowed`, a character device named itself, as on a drive mapped to
// /dev on purpose; a link that leads to a device is no file, and a dangling
// link is not followed.
int OpenForWriting(const std::string& host_path, bool create, bool device_allowed) {
  struct stat st;
  bool via_link = false;
  if (lstat(host_path.c_str(), &st) == 0) {
    via_link = S_ISLNK(st.st_mode);
    if (via_link && stat(host_path.c_str(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode) && !(S_ISCHR(st.st_mode) && !via_link && device_allowed)) return -1;
    // A read-only file (no write permission for its owner) stays as it is,
    // as on DOS, whoever runs the program.
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return -1;
  } else if (!create) {
    return -1;
  }
  // What was not a link when looked at must not have become one.
  int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (create ? O_CREAT : 0) | (via_link ? 0 : O_NOFOLLOW);
  int handle = open(host_path.c_str(), flags, 0666);
  if (handle < 0) return -1;
  if (create) internal::EntryChanged(host_path);
  if (fstat(handle, &st) != 0 ||
      (!S_ISREG(st.st_mode) && !(S_ISCHR(st.st_mode) && !via_link && device_allowed))) {
    close(handle);
    return -1;
  }
  if (create && S_ISREG(st.st_mode) && ftruncate(handle, 0) != 0) {
    close(handle);
    return -1;
  }
  int status = fcntl(handle, F_GETFL);
  if (status >= 0) fcntl(handle, F_SETFL, status & ~O_NONBLOCK);
  return handle;
}

// A device is an output only on a drive mapped to the devices' own
// directory: the path names an entry of the drive's host directory itself.
bool DeviceAllowed(const std::string& dos_path) {
  internal::DosPathParts parts;
  return internal::SplitDosPath(dos_path, &parts) && parts.Components.size() == 1;
}

// The writers now open, so that an early exit still writes their buffers.
std::vector<TextWriter*>& OpenWriters() {
  static std::vector<TextWriter*>* writers = new std::vector<TextWriter*>;
  return *writers;
}

void StartWriter(TextWriter* writer, int handle) {
  OpenWriters().push_back(writer);
  writer->Handle = handle;
  writer->Buffer.clear();
  writer->Failed = false;
}

}  // namespace

void internal::FlushOpenWriters() {
  for (TextWriter* writer : OpenWriters()) Flush(writer);
}

TextReader::~TextReader() { CloseTextRead(this); }

bool OpenTextRead(const std::string& dos_path, TextReader* reader) {
  CloseTextRead(reader);
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  int handle = internal::OpenRegularForReading(host_path);
  if (handle < 0) return false;
  reader->Handle = handle;
  return true;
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
}

TextWriter::~TextWriter() { CloseTextWrite(this); }

bool CreateText(const std::string& dos_path, TextWriter* writer) {
  if (IsOpen(*writer)) CloseTextWrite(writer);
  std::string host_path;
  if (!ResolveForCreate(dos_path, &host_path)) return false;
  int handle = OpenForWriting(host_path, true, DeviceAllowed(dos_path));
  if (handle < 0) return false;
  StartWriter(writer, handle);
  return true;
}

bool AppendText(const std::string& dos_path, TextWriter* writer) {
  if (IsOpen(*writer)) CloseTextWrite(writer);
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  int handle = OpenForWriting(host_path, false, DeviceAllowed(dos_path));
  if (handle < 0) return false;
  struct stat st {};
  if (fstat(handle, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    // The tail is read through a second descriptor: the output one is
    // write-only.
    int tail = internal::OpenRegularForReading(host_path);
    if (tail >= 0) {
      const off_t size = st.st_size;
      const off_t from = size > 128 ? size - 128 : 0;
      char bytes[128];
      ssize_t got = pread(tail, bytes, static_cast<std::size_t>(size - from), from);
      close(tail);
      for (ssize_t i = 0; i < got; ++i) {
        if (bytes[i] == kCtrlZ) {
          if (ftruncate(handle, from + i) != 0) {
            close(handle);
            return false;
          }
          break;
        }
      }
    }
  }
  if (lseek(handle, 0, SEEK_END) < 0 && S_ISREG(st.st_mode)) {
    close(handle);
    return false;
  }
  StartWriter(writer, handle);
  return true;
}

bool IsOpen(const TextWriter& writer) { return writer.Handle >= 0; }

void WriteText(TextWriter* writer, const std::string& bytes) {
  if (writer->Handle < 0) {
    writer->Failed = true;
    return;
  }
  writer->Buffer += bytes;
  if (writer->Buffer.size() >= kWriteBuffer) Flush(writer);
}

void WriteLineEnd(TextWriter* writer) { WriteText(writer, "\r\n"); }

void WriteLine(TextWriter* writer, const std::string& line) {
  WriteText(writer, line);
  WriteLineEnd(writer);
}

bool CloseTextWrite(TextWriter* writer) {
  if (writer->Handle < 0) return !writer->Failed;
  Flush(writer);
  if (close(writer->Handle) != 0) writer->Failed = true;
  writer->Handle = -1;
  std::vector<TextWriter*>& open = OpenWriters();
  open.erase(std::remove(open.begin(), open.end(), writer), open.end());
  return !writer->Failed;
}

}  // namespace host
