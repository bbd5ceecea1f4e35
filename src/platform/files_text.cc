// Text files written: lines through a buffer with failures remembered, a
// replacement made beside its file and put in place when finished, a log
// appended to.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {

// A writer's work on a thread of its own (a sync of what it wrote, the
// release of the file it replaced); its result, a host error code, waits
// there until it is awaited.
struct BackgroundWork {
  std::thread Thread;
  int Error = 0;
  std::atomic<bool> Done{false};
};

namespace {

constexpr std::size_t kWriteBuffer = 64 * 1024;
constexpr char kCtrlZ = 26;

// Remembers the first error the host gave for the open file.
void Failed(TextWriter* writer, int code) {
  writer->Failed = true;
  if (writer->Error.Code == 0) writer->Error.Code = code != 0 ? code : EIO;
}

// Starts `work` on a thread of its own as `running`'s; false when no
// thread could be had (nothing then runs).
bool StartWork(BackgroundWork* running, std::function<int()> work) {
  try {
    running->Thread = std::thread([running, work = std::move(work)] {
      running->Error = work();
      running->Done = true;
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

int JoinWork(BackgroundWork& work) {
  if (work.Thread.joinable()) work.Thread.join();
  return work.Error;
}

// What a replacement holds so far is synced every few megabytes on a thread
// of its own, while the rest is still being made, so that the sync before
// its rename waits for the last of them only: a sync is what has a
// virtual machine's host write the bytes out, and that takes as long again
// as the writing. At most one such sync runs for a file; an error it meets
// is the file's (its later sync would not report it again). A file that
// replaces nothing (the log, a device) is left to the cache.
constexpr std::size_t kSyncEvery = 2 * 1024 * 1024;

void AwaitSyncSoFar(TextWriter* writer) {
  if (!writer->Syncing) return;
  const int error = JoinWork(*writer->Syncing);
  writer->Syncing.reset();
  if (error != 0) Failed(writer, error);
}

void StartSyncSoFar(TextWriter* writer) {
  AwaitSyncSoFar(writer);
  const int handle = fcntl(writer->Handle, F_DUPFD_CLOEXEC, 0);
  if (handle < 0) return;  // synced at the end all the same
  auto syncing = std::make_shared<BackgroundWork>();
  const bool started = StartWork(syncing.get(), [handle] {
    const int error = fdatasync(handle) != 0 ? errno : 0;
    close(handle);
    return error;
  });
  if (!started) {
    close(handle);
    return;
  }
  writer->Syncing = std::move(syncing);
}

void Written(TextWriter* writer, std::size_t size) {
  if (writer->Temporary.empty() || writer->Replaces.empty()) return;
  writer->NotWrittenOut += size;
  if (writer->NotWrittenOut < kSyncEvery) return;
  // One still under way: these bytes wait for the next.
  if (writer->Syncing && !writer->Syncing->Done) return;
  writer->NotWrittenOut = 0;
  StartSyncSoFar(writer);
}

// Lines appended to a file (the log) are there whole or not at all: a
// write the host stopped short (a full disk) is cut back to where it began,
// so that the next line, or the next run's block, does not go on from
// inside a half one.
bool AppendWhole(int handle, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = write(handle, data + done, size - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    const int error = written < 0 ? errno : EIO;
    struct stat st;
    if (done > 0 && fstat(handle, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(done) &&
        ftruncate(handle, st.st_size - static_cast<off_t>(done)) != 0) {
      // Left as it is: the host refused the cut too.
    }
    errno = error;
    return false;
  }
  return true;
}

void Flush(TextWriter* writer, std::size_t size) {
  if (size == 0) return;
  const char* data = writer->Buffer.data();
  if (writer->Handle < 0) {
    writer->Failed = true;
  } else if (!(writer->LineByLine ? AppendWhole(writer->Handle, data, size)
                                  : internal::WriteAll(writer->Handle, data, size))) {
    Failed(writer, errno);
  } else {
    Written(writer, size);
  }
  writer->Buffer.erase(0, size);
}

void FlushAll(TextWriter* writer) { Flush(writer, writer->Buffer.size()); }

// A device is an output only on a drive mapped to the devices' own
// directory: the path names an entry of the drive's host directory itself.
bool DeviceAllowed(const std::string& dos_path) {
  internal::DosPathParts parts;
  return internal::SplitDosPath(dos_path, &parts) && parts.Components.size() == 1;
}

// Opens a character device named itself (never through a link) for
// writing.
int OpenDevice(const std::string& host_path, int flags) {
  return internal::OpenOfType(host_path, O_WRONLY | O_NOFOLLOW | flags, S_IFCHR);
}

// A read-only file (no write permission for its owner) stays as it is, as
// on DOS, whoever runs the program.
bool ReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// The open file's own host path goes into Error, for a later failure.
void StartWriter(TextWriter* writer, int handle, const std::string& host_path) {
  writer->Error = FileError();
  writer->Error.HostPath = host_path;
  writer->Handle = handle;
  writer->Buffer.clear();
  writer->Failed = false;
  writer->LineByLine = false;
  writer->Temporary.clear();
  writer->Replaces.clear();
  writer->FileDevice = writer->FileNumber = 0;
  writer->NotWrittenOut = 0;
}

// Makes the hidden file that stands in for `target` until it is complete,
// under a name nobody can guess (retried on a clash), with the mode and
// group the finished file is to have, set on the open file. Its name goes
// into *temporary.
int CreateStandIn(const std::string& target, bool has_previous, std::string* temporary) {
  // Listed and made before a stop's clean-up or after it, never across it:
  // made after the clean-up looked, it would outlive the run.
  internal::SignalsHeld held;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = internal::HiddenName(target, "new");
    if (!internal::AddTemporary(*temporary)) return -1;
    const int handle = internal::CreateExclusiveReadWrite(*temporary);
    if (handle >= 0) {
      internal::OutputOwnership ownership;
      ownership.Mode = internal::NewFileMode();
      if (has_previous) ownership = internal::OwnershipFrom(target);
      internal::ApplyOwnership(handle, ownership);
      return handle;
    }
    const int error = errno;
    internal::ForgetTemporary(*temporary);
    if (error != EEXIST) return -1;
  }
  return -1;
}

// Runs `work` as the writer's background work; false when no thread
// could be had (nothing then runs).
bool RunInBackground(TextWriter* writer, std::function<int()> work) {
  writer->Background = std::make_unique<BackgroundWork>();
  if (StartWork(writer->Background.get(), std::move(work))) return true;
  writer->Background.reset();
  return false;
}

// Waits for the writer's background work; the host's error code it gave,
// 0 when it succeeded or there was none.
int AwaitBackground(TextWriter* writer) {
  if (!writer->Background) return 0;
  const int error = JoinWork(*writer->Background);
  writer->Background.reset();
  return error;
}

// Before a writer is used again or given up: its work on other threads
// (the last file's sync or release, a sync of what it holds so far) is over.
void AwaitAllWork(TextWriter* writer) {
  AwaitBackground(writer);
  AwaitSyncSoFar(writer);
}

}  // namespace

TextWriter::TextWriter() = default;

TextWriter::~TextWriter() {
  if (!Temporary.empty()) {
    DiscardTextWrite(this);
  } else {
    CloseTextWrite(this);
  }
}

bool CreateText(const std::string& dos_path, TextWriter* writer) {
  if (IsOpen(*writer)) CloseTextWrite(writer);
  AwaitAllWork(writer);
  writer->Error = FileError();
  std::string target;
  if (!ResolveForCreate(dos_path, &target)) {
    internal::ExplainUnresolved(dos_path, &writer->Error);
    return false;
  }
  struct stat st;
  const struct stat* previous = nullptr;
  if (lstat(target.c_str(), &st) == 0) {
    if (S_ISCHR(st.st_mode) && DeviceAllowed(dos_path)) {
      const int handle = OpenDevice(target, 0);
      if (handle < 0) {
        internal::Refused(&writer->Error, target, errno);
        return false;
      }
      StartWriter(writer, handle, target);
      return true;
    }
    // A link is replaced, never written through; it must lead to a file.
    if (S_ISLNK(st.st_mode) && stat(target.c_str(), &st) != 0) {
      internal::Refused(&writer->Error, target, errno);
      return false;
    }
    if (S_ISDIR(st.st_mode)) {
      internal::Refused(&writer->Error, target, EISDIR);
      return false;
    }
    // A read-only file stays, whoever runs the program; a FIFO, a socket or
    // a device anywhere else is no file to replace.
    if (!S_ISREG(st.st_mode)) internal::Refused(&writer->Error, target, kNotARegularFile);
    if (S_ISREG(st.st_mode) && ReadOnly(st)) internal::Refused(&writer->Error, target, EACCES);
    if (!S_ISREG(st.st_mode) || ReadOnly(st)) return false;
    previous = &st;
  } else if (errno != ENOENT) {
    internal::Refused(&writer->Error, target, errno);
    return false;
  }
  internal::ClearLeftoversAt(target);
  std::string temporary;
  const int handle = CreateStandIn(target, previous != nullptr, &temporary);
  if (handle < 0) {
    internal::Refused(&writer->Error, target, errno);
    return false;
  }
  StartWriter(writer, handle, target);
  writer->Temporary = temporary;
  writer->Replaces = target;
  struct stat made;
  if (fstat(handle, &made) == 0) {
    writer->FileDevice = static_cast<std::uint64_t>(made.st_dev);
    writer->FileNumber = static_cast<std::uint64_t>(made.st_ino);
  }
  return true;
}

bool AppendText(const std::string& dos_path, TextWriter* writer) {
  if (IsOpen(*writer)) CloseTextWrite(writer);
  AwaitAllWork(writer);
  writer->Error = FileError();
  std::string host_path;
  if (!ResolveForCreate(dos_path, &host_path)) {
    internal::ExplainUnresolved(dos_path, &writer->Error);
    return false;
  }
  struct stat st;
  int handle = -1;
  if (lstat(host_path.c_str(), &st) == 0) {
    if (S_ISCHR(st.st_mode) && DeviceAllowed(dos_path)) {
      handle = OpenDevice(host_path, O_APPEND);
      if (handle < 0) {
        internal::Refused(&writer->Error, host_path, errno);
        return false;
      }
      StartWriter(writer, handle, host_path);
      writer->LineByLine = true;
      return true;
    }
    // A link could lead the log anywhere: it is not opened, as the host
    // refuses to follow one.
    if (S_ISLNK(st.st_mode)) internal::Refused(&writer->Error, host_path, ELOOP);
    if (S_ISDIR(st.st_mode)) internal::Refused(&writer->Error, host_path, EISDIR);
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode))
      internal::Refused(&writer->Error, host_path, kNotARegularFile);
    if (S_ISREG(st.st_mode) && ReadOnly(st)) internal::Refused(&writer->Error, host_path, EACCES);
    if (!S_ISREG(st.st_mode) || ReadOnly(st)) return false;
    handle = internal::OpenOfType(host_path, O_WRONLY | O_APPEND | O_NOFOLLOW, S_IFREG);
  } else if (errno == ENOENT) {
    handle = internal::CreateExclusive(host_path, 0666);
    if (handle >= 0) {
      int flags = fcntl(handle, F_GETFL);
      if (flags >= 0) fcntl(handle, F_SETFL, flags | O_APPEND);
    }
  }
  if (handle < 0 || fstat(handle, &st) != 0) {
    internal::Refused(&writer->Error, host_path, errno);
    if (handle >= 0) close(handle);
    return false;
  }
  if (st.st_size > 0) {
    // The tail is read through a second descriptor: the output one is
    // write-only.
    // The log is no input: a tail that cannot be read is left as it is.
    int tail = internal::OpenOfType(host_path, O_RDONLY, S_IFREG);
    if (tail >= 0) {
      const off_t size = st.st_size;
      const off_t from = size > 128 ? size - 128 : 0;
      char bytes[128];
      ssize_t got = pread(tail, bytes, static_cast<std::size_t>(size - from), from);
      close(tail);
      for (ssize_t i = 0; i < got; ++i) {
        if (bytes[i] == kCtrlZ) {
          if (ftruncate(handle, from + i) != 0) {
            internal::Refused(&writer->Error, host_path, errno);
            close(handle);
            return false;
          }
          break;
        }
      }
    }
  }
  StartWriter(writer, handle, host_path);
  writer->LineByLine = true;
  return true;
}

bool IsOpen(const TextWriter& writer) { return writer.Handle >= 0; }

void WriteText(TextWriter* writer, const std::string& bytes) {
  if (writer->Handle < 0) {
    writer->Failed = true;
    return;
  }
  // A piece larger than the buffer goes to the file as it is, not through
  // a copy.
  if (bytes.size() >= kWriteBuffer && !writer->LineByLine) {
    FlushAll(writer);
    if (!internal::WriteAll(writer->Handle, bytes.data(), bytes.size())) {
      Failed(writer, errno);
    } else {
      Written(writer, bytes.size());
    }
    return;
  }
  writer->Buffer += bytes;
  if (writer->LineByLine) {
    const std::size_t end = writer->Buffer.rfind('\n');
    if (end != std::string::npos) Flush(writer, end + 1);
  } else if (writer->Buffer.size() >= kWriteBuffer) {
    FlushAll(writer);
  }
}

void WriteLineEnd(TextWriter* writer) { WriteText(writer, "\r\n"); }

void WriteLine(TextWriter* writer, const std::string& line) {
  // A line that fits the buffer is put in it with its end, not copied first.
  if (writer->Handle < 0 || writer->LineByLine || line.size() + 2 >= kWriteBuffer) {
    WriteText(writer, line + "\r\n");
    return;
  }
  writer->Buffer.append(line).append("\r\n", 2);
  if (writer->Buffer.size() >= kWriteBuffer) FlushAll(writer);
}

bool FinishTextWrite(TextWriter* writer) {
  // A file whose sync StartTextSync started is closed already.
  if (writer->Background) {
    const int error = AwaitBackground(writer);
    if (error != 0) {
      Failed(writer, error);
      DiscardTextWrite(writer);
    }
    return !writer->Failed;
  }
  if (writer->Handle < 0) return !writer->Failed;
  FlushAll(writer);
  AwaitSyncSoFar(writer);
  // A file is flushed to disk before it may replace another; a device is
  // written directly and needs no flush.
  const bool replacing = !writer->Temporary.empty();
  if (replacing && fsync(writer->Handle) != 0) Failed(writer, errno);
  if (close(writer->Handle) != 0) Failed(writer, errno);
  writer->Handle = -1;
  if (replacing && writer->Failed) DiscardTextWrite(writer);
  return !writer->Failed;
}

bool StartTextSync(TextWriter* writer) {
  if (writer->Handle < 0 || writer->Background) return !writer->Failed;
  FlushAll(writer);
  // The sync has a descriptor of its own, so that the file is closed here
  // as FinishTextWrite closes it.
  const int handle = writer->Failed || writer->Temporary.empty() ? -1 : fcntl(writer->Handle, F_DUPFD_CLOEXEC, 0);
  if (handle < 0) return FinishTextWrite(writer);
  // A sync of the bytes before still under way is waited for there too.
  const std::shared_ptr<BackgroundWork> earlier = std::move(writer->Syncing);
  const bool started = RunInBackground(writer, [handle, earlier] {
    int error = earlier ? JoinWork(*earlier) : 0;
    if (fsync(handle) != 0 && error == 0) error = errno;
    close(handle);
    return error;
  });
  if (!started) {
    close(handle);  // no thread to be had: synced here
    writer->Syncing = earlier;
    return FinishTextWrite(writer);
  }
  if (close(writer->Handle) != 0) Failed(writer, errno);
  writer->Handle = -1;
  return !writer->Failed;
}

namespace {

// How a replacement was put in place, so that it can be taken back while
// the rest of its group is still to come.
enum class Placing { Swapped, Created, MovedAside };

struct Placed {
  TextWriter* Writer = nullptr;
  Placing How = Placing::Swapped;
  std::string Aside;  // MovedAside: the hidden name the previous file waits at
};

// Puts one finished replacement at its name. The previous file is swapped
// with the temporary file in one step, so that it stays whole under the
// temporary file's name until the whole group is in place; with nothing at
// the name the file is just renamed there. A file system that cannot swap
// entries has the previous file renamed to a hidden name first (a run
// killed right then leaves it for the next run to put back).
bool PlaceReplacement(TextWriter* writer, Placed* placed) {
  placed->Writer = writer;
  // A directory put at the name since the file was begun stays where it
  // is: a rename fails over it, a swap would move it.
  struct stat st;
  if (lstat(writer->Replaces.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (internal::ExchangeEntries(writer->Temporary, writer->Replaces)) {
    placed->How = Placing::Swapped;
    return true;
  }
  if (errno != ENOENT) {
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    placed->Aside = internal::HiddenName(writer->Replaces, "old");
    if (internal::RenameNoReplace(writer->Replaces, placed->Aside)) {
      placed->How = Placing::MovedAside;
      if (internal::RenameEntry(writer->Temporary, writer->Replaces)) return true;
      const int error = errno;
      internal::RenameEntry(placed->Aside, writer->Replaces);
      errno = error;
      return false;
    }
    if (errno != ENOENT) return false;
  }
  placed->How = Placing::Created;
  return internal::RenameEntry(writer->Temporary, writer->Replaces);
}

// Puts the previous file back at the name; the replacement is under its
// temporary name again (or gone, when the previous file came back from a
// hidden name over it).
void TakeBack(const Placed& placed) {
  const TextWriter& writer = *placed.Writer;
  switch (placed.How) {
    case Placing::Swapped:
      internal::ExchangeEntries(writer.Temporary, writer.Replaces);
      break;
    case Placing::Created:
      internal::RenameEntry(writer.Replaces, writer.Temporary);
      break;
    case Placing::MovedAside:
      internal::RenameEntry(placed.Aside, writer.Replaces);
      break;
  }
  internal::SyncDirectoryOf(writer.Replaces);
}

// The group is in place: the previous file goes. The room it held is given
// back when its last descriptor goes, which takes milliseconds for a large
// one: with `in_background` it is held open over its removal and let go
// of on a thread of its own.
void RemovePrevious(const Placed& placed, bool in_background) {
  TextWriter* writer = placed.Writer;
  if (placed.How != Placing::Created) {
    const std::string& previous = placed.How == Placing::Swapped ? writer->Temporary : placed.Aside;
    const int held = in_background && !writer->Background
                         ? internal::OpenOfType(previous, O_RDONLY | O_NOFOLLOW, S_IFREG)
                         : -1;
    internal::RemoveEntry(previous);
    const auto release = [held] {
      close(held);
      return 0;  // nothing of the new file hangs on it
    };
    if (held >= 0 && !RunInBackground(writer, release)) close(held);
  }
  internal::ForgetTemporary(writer->Temporary);
  writer->Temporary.clear();
  writer->Replaces.clear();
}

}  // namespace

bool PublishTextWrites(const std::vector<TextWriter*>& writers, bool release_in_background, std::size_t* failed) {
  // A stop's clean-up comes before the first rename or after the last
  // removal, never between: the files stay all previous or all new.
  internal::SignalsHeld held;
  std::vector<Placed> placed;
  std::size_t at = 0;
  for (; at < writers.size(); ++at) {
    TextWriter* writer = writers[at];
    if (writer->Failed) break;
    if (writer->Temporary.empty()) continue;  // a device, written directly
    Placed one;
    if (!PlaceReplacement(writer, &one)) {
      Failed(writer, errno);
      break;
    }
    internal::SyncDirectoryOf(writer->Replaces);
    placed.push_back(std::move(one));
  }
  if (at < writers.size()) {
    for (auto one = placed.rbegin(); one != placed.rend(); ++one) TakeBack(*one);
    for (TextWriter* writer : writers)
      if (!writer->Temporary.empty()) DiscardTextWrite(writer);
    if (failed != nullptr) *failed = at;
    return false;
  }
  for (const Placed& one : placed) RemovePrevious(one, release_in_background);
  return true;
}

bool PublishTextWrite(TextWriter* writer, bool release_in_background) {
  return PublishTextWrites({writer}, release_in_background, nullptr);
}

void AwaitTextWrite(TextWriter* writer) { AwaitBackground(writer); }

bool CloseTextWrite(TextWriter* writer) {
  const bool finished = FinishTextWrite(writer);
  return PublishTextWrite(writer) && finished;
}

void DiscardTextWrite(TextWriter* writer) {
  AwaitAllWork(writer);
  if (writer->Handle >= 0) close(writer->Handle);
  writer->Handle = -1;
  writer->Buffer.clear();
  if (!writer->Temporary.empty()) {
    internal::RemoveEntry(writer->Temporary);
    internal::ForgetTemporary(writer->Temporary);
  }
  writer->Temporary.clear();
  writer->Replaces.clear();
}

namespace {

// Only a replacement (a regular file of the run's own) is written out of
// order.
bool Placeable(const TextWriter& writer) {
  return writer.Handle >= 0 && !writer.Failed && !writer.Temporary.empty() && !writer.Replaces.empty();
}

}  // namespace

bool PlaceTextAt(TextWriter* writer, std::uint64_t offset) {
  if (!Placeable(*writer)) return false;
  FlushAll(writer);
  if (writer->Failed) return false;
  if (lseek(writer->Handle, static_cast<off_t>(offset), SEEK_SET) < 0) {
    Failed(writer, errno);
    return false;
  }
  return true;
}

bool MoveTextTail(TextWriter* writer, std::uint64_t from, std::uint64_t to) {
  if (!Placeable(*writer)) return false;
  FlushAll(writer);
  const off_t end = writer->Failed ? -1 : lseek(writer->Handle, 0, SEEK_CUR);
  if (end < 0 || static_cast<std::uint64_t>(end) < from) {
    Failed(writer, end < 0 ? errno : EINVAL);
    return false;
  }
  const off_t size = end - static_cast<off_t>(from);
  const off_t source = static_cast<off_t>(from);
  const off_t target = static_cast<off_t>(to);
  // Piece by piece, in the order that never writes over what is still to
  // be moved: from the front when the text moves forward in the file, from
  // the back when it moves back.
  constexpr off_t kPiece = 1024 * 1024;
  std::string buffer(static_cast<std::size_t>(std::min(kPiece, std::max<off_t>(size, 1))), '\0');
  for (off_t done = 0; done < size && source != target;) {
    const off_t piece = std::min(kPiece, size - done);
    const off_t at = target < source ? done : size - done - piece;
    // Every byte moved was written by this run: a short read is the
    // file's failure.
    if (internal::ReadAllAt(writer->Handle, &buffer[0], static_cast<std::size_t>(piece), source + at) !=
        static_cast<std::size_t>(piece)) {
      Failed(writer, errno);
      return false;
    }
    if (!internal::WriteAllAt(writer->Handle, buffer.data(), static_cast<std::size_t>(piece), target + at)) {
      Failed(writer, errno);
      return false;
    }
    Written(writer, static_cast<std::size_t>(piece));
    done += piece;
  }
  const off_t new_end = target + size;
  if ((new_end < end && ftruncate(writer->Handle, new_end) != 0) || lseek(writer->Handle, new_end, SEEK_SET) < 0) {
    Failed(writer, errno);
    return false;
  }
  return true;
}

bool WriteTextAt(TextWriter* writer, std::uint64_t offset, const std::string& bytes) {
  if (!Placeable(*writer)) return false;
  if (!internal::WriteAllAt(writer->Handle, bytes.data(), bytes.size(), static_cast<std::int64_t>(offset))) {
    Failed(writer, errno);
    return false;
  }
  Written(writer, bytes.size());
  return true;
}

}  // namespace host
