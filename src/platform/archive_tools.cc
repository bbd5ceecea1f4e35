// Description members read by the host's archivers (unzip, arc, arj).
#include "platform/archive_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace internal {
namespace {

// A private temporary directory holding the link `link_name` to the
// archive, on the clean-up's list before it is made (a signal while the
// archiver runs leaves neither the link nor what it extracted); removed
// with everything in it when it goes out of scope. Its entries drop what
// was read of them, but TMPDIR holds no output: it may still be read
// ahead.
class ScratchDirectory {
 public:
  ScratchDirectory(const std::string& host_path, const std::string& link_name) {
    const char* base = std::getenv("TMPDIR");
    if (!MakePrivateDirectory(base != nullptr && base[0] == '/' ? base : "/tmp", "vellumex-diz-", "", &path_)) {
      path_.clear();
      return;
    }
    const std::string link = path_ + "/" + link_name;
    if (symlink(host_path.c_str(), link.c_str()) != 0) return;
    ready_ = true;
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory() {
    if (!path_.empty()) RemovePrivateDirectory(path_);
  }

  bool Ready() const { return ready_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool ready_ = false;
};

// The time outside readers may take: per upload, for all its lookups
// together, and per run, for all of them together (VELLUMEX_READER_SECONDS
// "upload,run" shortens them for tests).
struct ReaderTimes {
  std::int64_t UploadMilliseconds = 10000;
  std::int64_t RunMilliseconds = 60000;
};

const ReaderTimes& Times() {
  static const ReaderTimes times = [] {
    ReaderTimes read;
    const char* setting = std::getenv("VELLUMEX_READER_SECONDS");
    double upload = 0, run = 0;
    char end = 0;
    if (setting != nullptr && std::sscanf(setting, "%lf,%lf%c", &upload, &run, &end) == 2 && upload > 0 &&
        run > 0 && upload <= 3600 && run <= 86400) {
      read.UploadMilliseconds = static_cast<std::int64_t>(upload * 1000);
      read.RunMilliseconds = static_cast<std::int64_t>(run * 1000);
    }
    return read;
  }();
  return times;
}

// What the outside readers of this run have taken so far: they run on the
// main thread only, in list order, so which uploads are described never
// depends on the timing of threads.
std::int64_t g_run_spent = 0;

// The readers an upload needed that the host does not have, each kept
// once per run until the run takes it.
struct MissingReaders {
  std::mutex Lock;
  std::set<std::string> Seen;
  std::vector<std::string> Untaken;
};

MissingReaders& Missing() {
  static MissingReaders* readers = new MissingReaders;
  return *readers;
}

void NoteMissingReader(const std::string& program) {
  MissingReaders& missing = Missing();
  std::lock_guard<std::mutex> hold(missing.Lock);
  if (missing.Seen.insert(program).second) missing.Untaken.push_back(program);
}

// The member printed on standard output, or false: the archiver did not
// end well, the time is up (the upload's or the run's), or the member is
// larger than a description may be (`trailer` bytes the archiver adds
// after it aside).
bool PrintedMember(const std::vector<std::string>& argv, const std::string& dir, std::int64_t deadline,
                   std::size_t trailer, std::string* bytes) {
  bytes->clear();
  if (!ProgramFound(argv[0])) {
    NoteMissingReader(argv[0]);
    return false;
  }
  const std::int64_t start = MonotonicMilliseconds();
  const std::int64_t run_end = start + Times().RunMilliseconds - g_run_spent;
  if (run_end < deadline) deadline = run_end;
  if (deadline <= start) return false;
  ProgramLimits limits;
  limits.Deadline = deadline;
  limits.Seconds = static_cast<int>((deadline - start + 999) / 1000);
  limits.OutputBytes = kDescriptionMemberLimit + trailer + 1;
  bool cut = false;
  const int status = RunLimitedProgram(argv, dir, limits, bytes, &cut);
  g_run_spent += MonotonicMilliseconds() - start;
  if (cut || status != 0 || bytes->size() > kDescriptionMemberLimit + trailer) {
    bytes->clear();
    return false;
  }
  return true;
}

// A regular file (not a link) of the directory, its bytes; false when it
// is larger than a description may be.
bool ReadExtracted(const std::string& path, std::string* bytes) {
  const int handle = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return false;
  struct stat st;
  bool ok = fstat(handle, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes->assign(kDescriptionMemberLimit + 1, '\0');
    std::size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t step = read(handle, &(*bytes)[got], bytes->size() - got);
      if (step < 0 && errno == EINTR) continue;
      if (step < 0) ok = false;
      if (step <= 0) break;
      got += static_cast<std::size_t>(step);
    }
    ok = ok && got <= kDescriptionMemberLimit;
    bytes->resize(ok ? got : 0);
  }
  close(handle);
  return ok;
}

}  // namespace

std::int64_t UploadDeadline() { return MonotonicMilliseconds() + Times().UploadMilliseconds; }

bool ReadZipMemberWithUnzip(const std::string& host_path, const std::string& member, std::int64_t deadline,
                            std::string* bytes) {
  ScratchDirectory scratch(host_path, "A.ZIP");
  if (!scratch.Ready()) return false;
  return PrintedMember({"unzip", "-p", "A.ZIP", member}, scratch.Path(), deadline, 0, bytes);
}

bool ReadDescriptionWithArc(const std::string& host_path, std::int64_t deadline, std::string* bytes) {
  ScratchDirectory scratch(host_path, "A.ARC");
  if (!scratch.Ready()) return false;
  for (const char* member : {"FILE_ID.DIZ", "DESC.SDI"}) {
    if (PrintedMember({"arc", "p", "A.ARC", member}, scratch.Path(), deadline, 1, bytes)) {
      // arc ends every member it prints with a form feed.
      if (!bytes->empty() && bytes->back() == '\f') bytes->pop_back();
      return true;
    }
  }
  return false;
}

bool ReadDescriptionWithArj(const std::string& host_path, std::int64_t deadline, std::string* bytes) {
  ScratchDirectory scratch(host_path, "A.ARJ");
  if (!scratch.Ready()) return false;
  // -p matches the whole stored path, so a member in a folder is not taken;
  // e writes what it takes under its bare name into the directory.
  std::string printed;
  if (!PrintedMember({"arj", "e", "-p", "-y", "A.ARJ", "FILE_ID.DIZ", "file_id.diz", "DESC.SDI", "desc.sdi"},
                     scratch.Path(), deadline, 0, &printed)) {
    return false;
  }
  for (const char* name : {"FILE_ID.DIZ", "file_id.diz", "DESC.SDI", "desc.sdi"})
    if (ReadExtracted(scratch.Path() + "/" + name, bytes)) return true;
  return false;
}

}  // namespace internal

std::vector<std::string> TakeMissingDescriptionReaders() {
  internal::MissingReaders& missing = internal::Missing();
  std::lock_guard<std::mutex> hold(missing.Lock);
  std::vector<std::string> taken;
  taken.swap(missing.Untaken);
  return taken;
}

}  // namespace host
