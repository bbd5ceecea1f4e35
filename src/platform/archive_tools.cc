// Description members read by the host's archivers (unzip, arc, arj).
#include "platform/archive_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

ProgramLimits ArchiverLimits() {
  ProgramLimits limits;
  limits.OutputBytes = kDescriptionMemberLimit;
  return limits;
}

// The member printed on standard output: taken when the archiver ended
// well, or when it printed more than is ever used.
bool PrintedMember(const std::vector<std::string>& argv, const std::string& dir, std::string* bytes) {
  bool cut = false;
  const int status = RunLimitedProgram(argv, dir, ArchiverLimits(), bytes, &cut);
  if (cut || status == 0) return true;
  bytes->clear();
  return false;
}

// A regular file (not a link) of the directory, its first bytes.
bool ReadExtracted(const std::string& path, std::string* bytes) {
  const int handle = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return false;
  struct stat st;
  bool ok = fstat(handle, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes->assign(kDescriptionMemberLimit, '\0');
    std::size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t step = read(handle, &(*bytes)[got], bytes->size() - got);
      if (step < 0 && errno == EINTR) continue;
      if (step < 0) ok = false;
      if (step <= 0) break;
      got += static_cast<std::size_t>(step);
    }
    bytes->resize(ok ? got : 0);
  }
  close(handle);
  return ok;
}

}  // namespace

bool ReadZipMemberWithUnzip(const std::string& host_path, const std::string& member, std::string* bytes) {
  ScratchDirectory scratch(host_path, "A.ZIP");
  if (!scratch.Ready()) return false;
  return PrintedMember({"unzip", "-p", "A.ZIP", member}, scratch.Path(), bytes);
}

bool ReadDescriptionWithArc(const std::string& host_path, std::string* bytes) {
  ScratchDirectory scratch(host_path, "A.ARC");
  if (!scratch.Ready()) return false;
  for (const char* member : {"FILE_ID.DIZ", "DESC.SDI"}) {
    if (PrintedMember({"arc", "p", "A.ARC", member}, scratch.Path(), bytes)) {
      // arc ends every member it prints with a form feed.
      if (!bytes->empty() && bytes->back() == '\f') bytes->pop_back();
      return true;
    }
  }
  return false;
}

bool ReadDescriptionWithArj(const std::string& host_path, std::string* bytes) {
  ScratchDirectory scratch(host_path, "A.ARJ");
  if (!scratch.Ready()) return false;
  // -p matches the whole stored path, so a member in a folder is not taken;
  // e writes what it takes under its bare name into the directory.
  std::string printed;
  bool cut = false;
  const int status = RunLimitedProgram(
      {"arj", "e", "-p", "-y", "A.ARJ", "FILE_ID.DIZ", "file_id.diz", "DESC.SDI", "desc.sdi"}, scratch.Path(),
      ArchiverLimits(), &printed, &cut);
  if (status != 0 || cut) return false;
  for (const char* name : {"FILE_ID.DIZ", "file_id.diz", "DESC.SDI", "desc.sdi"})
    if (ReadExtracted(scratch.Path() + "/" + name, bytes)) return true;
  return false;
}

}  // namespace internal
}  // namespace host
