// Outputs replaced whole: the hidden names of their temporary files and of
// the previous versions set aside, what a killed run left of them, and the
// previous archive kept aside while the archiver writes the new one.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {
namespace internal {
namespace {

const char kHiddenTag[] = ".vellumex-";

void SplitHostPath(const std::string& host_path, std::string* dir, std::string* name) {
  *dir = internal::ParentOf(host_path);
  *name = host_path.substr(host_path.rfind('/') + 1);
}

// When `entry` is a hidden name HiddenName gave another process for an
// output named `name` (in any case), its kind ("new" or "old"). This
// process's own are in use: an archive may share its name with a list.
bool HiddenKind(const std::string& entry, const std::string& name, std::string* kind) {
  if (entry.size() < name.size() + 2 || entry[0] != '.') return false;
  if (UpperText(entry.substr(1, name.size())) != UpperText(name) || entry[name.size() + 1] != '.') return false;
  const std::string rest = entry.substr(name.size() + 2);
  const std::size_t tag = rest.find(kHiddenTag);
  if (tag == 0 || tag == std::string::npos) return false;
  for (std::size_t i = 0; i < tag; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
  }
  if (rest.substr(0, tag) == std::to_string(getpid())) return false;
  *kind = rest.substr(tag + sizeof kHiddenTag - 1);
  return *kind == "new" || *kind == "old";
}

}  // namespace

std::string HiddenName(const std::string& host_path, const char* kind) {
  std::string dir, name;
  SplitHostPath(host_path, &dir, &name);
  return JoinHost(dir, "." + name + "." + std::to_string(getpid()) + kHiddenTag + kind);
}

void ClearLeftoversAt(const std::string& host_path) {
  std::string dir, name;
  SplitHostPath(host_path, &dir, &name);
  DIR* handle = opendir(dir.c_str());
  if (handle == nullptr) return;
  std::vector<std::string> fresh, previous;
  while (const dirent* entry = readdir(handle)) {
    std::string kind;
    if (!HiddenKind(entry->d_name, name, &kind)) continue;
    (kind == "new" ? fresh : previous).push_back(JoinHost(dir, entry->d_name));
  }
  closedir(handle);
  for (const std::string& path : fresh) RemoveEntry(path);
  if (previous.empty()) return;

  // A run killed while its archiver ran left the previous version aside:
  // with nothing at the name it is still the one to publish.
  std::string standing;
  std::size_t newest = previous.size();
  if (!FindEntry(dir, name, &standing)) {
    std::int64_t newest_time = 0;
    for (std::size_t i = 0; i < previous.size(); ++i) {
      struct stat st;
      if (lstat(previous[i].c_str(), &st) != 0) continue;
      if (newest == previous.size() || st.st_mtime > newest_time) {
        newest = i;
        newest_time = st.st_mtime;
      }
    }
  }
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (i == newest) {
      // Back under the host name it had, taken from the hidden name.
      std::string hidden_dir, hidden;
      SplitHostPath(previous[i], &hidden_dir, &hidden);
      RenameEntry(previous[i], JoinHost(dir, hidden.substr(1, name.size())));
    } else {
      RemoveEntry(previous[i]);
    }
  }
}

}  // namespace internal

void ClearLeftovers(const std::string& dos_path) {
  std::string host_path;
  if (ResolveForCreate(dos_path, &host_path)) internal::ClearLeftoversAt(host_path);
}

void SetAsidePrevious(const std::string& dos_path, SetAsideOutput* aside) {
  *aside = SetAsideOutput();
  aside->Mode = internal::NewFileMode();
  std::string host_path;
  struct stat st;
  if (!ResolveExisting(dos_path, &host_path) || stat(host_path.c_str(), &st) != 0) return;
  aside->Previous = host_path;
  aside->Mode = st.st_mode & 0777;
  aside->Group = static_cast<long>(st.st_gid);
  // Only what DOS would see as a file that may be deleted is moved.
  if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
    aside->LeftInPlace = true;
    return;
  }
  internal::ClearLeftoversAt(host_path);
  const std::string hidden = internal::HiddenName(host_path, "old");
  // Listed before the move: a signal right after it puts the file back.
  if (!internal::AddTemporary(hidden, host_path)) {
    aside->LeftInPlace = true;
    return;
  }
  if (!internal::RenameEntry(host_path, hidden)) {
    internal::ForgetTemporary(hidden);
    aside->LeftInPlace = true;
    return;
  }
  aside->Moved = true;
  aside->Aside = hidden;
}

void KeepNewOutput(const std::string& dos_path, SetAsideOutput* aside) {
  std::string written;
  if (ResolveExisting(dos_path, &written)) {
    std::string target = written;
    if (aside->Moved && written != aside->Previous && internal::RenameEntry(written, aside->Previous)) {
      target = aside->Previous;
    }
    chmod(target.c_str(), static_cast<mode_t>(aside->Mode));
    // Keeping the group is allowed to fail: the process's group stays.
    if (aside->Group >= 0 && chown(target.c_str(), static_cast<uid_t>(-1), static_cast<gid_t>(aside->Group)) != 0) {
    }
  }
  if (aside->Moved) {
    internal::RemoveEntry(aside->Aside);
    internal::ForgetTemporary(aside->Aside);
  }
  aside->Moved = false;
}

void PutBackPrevious(const std::string& dos_path, SetAsideOutput* aside) {
  if (aside->LeftInPlace) return;
  std::string left;
  struct stat st;
  if (ResolveExisting(dos_path, &left) && lstat(left.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    internal::RemoveEntry(left);
  }
  if (aside->Moved && internal::RenameEntry(aside->Aside, aside->Previous)) {
    internal::ForgetTemporary(aside->Aside);
  }
  aside->Moved = false;
}

}  // namespace host
