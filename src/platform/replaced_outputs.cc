// Outputs replaced whole: the hidden names of their temporary files, of
// the previous versions set aside and of the private directories the
// archiver works in; what a killed run left of them; whose mode and group
// a new output keeps; and the checks a new archive passes before it
// replaces the previous one.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {
namespace internal {
namespace {

const char kHiddenTag[] = ".vellumex-";
constexpr int kNameTries = 100;

void SplitHostPath(const std::string& host_path, std::string* dir, std::string* name) {
  *dir = internal::ParentOf(host_path);
  *name = host_path.substr(host_path.rfind('/') + 1);
}

// The middle of a hidden name: RandomPart's 13 letters and digits, or the
// process id that older runs put there.
bool IsHiddenMiddle(const std::string& middle) {
  bool digits = !middle.empty();
  bool random = middle.size() == 13;
  for (const char c : middle) {
    digits = digits && c >= '0' && c <= '9';
    random = random && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'v'));
  }
  return digits || random;
}

// When `entry` is a hidden name of an output named `name` (in any case),
// its kind ("new", "old" or "dir").
bool HiddenKind(const std::string& entry, const std::string& name, std::string* kind) {
  if (entry.size() < name.size() + 2 || entry[0] != '.') return false;
  if (UpperText(entry.substr(1, name.size())) != UpperText(name) || entry[name.size() + 1] != '.') return false;
  const std::string rest = entry.substr(name.size() + 2);
  const std::size_t tag = rest.find(kHiddenTag);
  if (tag == std::string::npos || !IsHiddenMiddle(rest.substr(0, tag))) return false;
  *kind = rest.substr(tag + sizeof kHiddenTag - 1);
  return *kind == "new" || *kind == "old" || *kind == "dir";
}

}  // namespace

std::string HiddenName(const std::string& host_path, const char* kind) {
  std::string dir, name;
  SplitHostPath(host_path, &dir, &name);
  return JoinHost(dir, "." + name + "." + RandomPart() + kHiddenTag + kind);
}

OutputOwnership OwnershipFrom(const std::string& host_path) {
  OutputOwnership ownership;
  ownership.Mode = NewFileMode();
  struct stat entry, st, dir;
  if (lstat(host_path.c_str(), &entry) != 0 || stat(host_path.c_str(), &st) != 0) return ownership;
  const uid_t me = geteuid();
  bool keep = st.st_uid == me && entry.st_uid == me;
  if (!keep && me == 0 && stat(ParentOf(host_path).c_str(), &dir) == 0 && st.st_uid == dir.st_uid &&
      entry.st_uid == dir.st_uid) {
    // A run as root keeps a BBS user's list theirs: the new one gets the
    // owner of the directory, who owns the previous one.
    keep = true;
    ownership.Owner = static_cast<long>(dir.st_uid);
  }
  if (keep) {
    ownership.Mode = st.st_mode & 0777;
    ownership.Group = static_cast<long>(st.st_gid);
  }
  return ownership;
}

void ApplyOwnership(int handle, const OutputOwnership& ownership) {
  if (ownership.Owner >= 0 || ownership.Group >= 0) {
    // Keeping the group is allowed to fail: the process's group stays.
    if (fchown(handle, static_cast<uid_t>(ownership.Owner), static_cast<gid_t>(ownership.Group)) != 0) {
    }
  }
  fchmod(handle, static_cast<mode_t>(ownership.Mode));
}

void SyncDirectoryOf(const std::string& host_path) {
  const int handle = open(ParentOf(host_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return;
  fsync(handle);
  close(handle);
}

void ClearLeftoversAt(const std::string& host_path) {
  std::string dir, name;
  SplitHostPath(host_path, &dir, &name);
  DIR* handle = opendir(dir.c_str());
  if (handle == nullptr) return;
  std::vector<std::string> fresh, previous, private_dirs;
  while (const dirent* entry = readdir(handle)) {
    std::string kind;
    if (!HiddenKind(entry->d_name, name, &kind)) continue;
    const std::string path = JoinHost(dir, entry->d_name);
    // The run's own, in use: an archive may share its name with a list.
    if (IsTemporary(path)) continue;
    (kind == "new" ? fresh : kind == "old" ? previous : private_dirs).push_back(path);
  }
  closedir(handle);
  for (const std::string& path : fresh) RemoveEntry(path);
  for (const std::string& path : private_dirs) RemovePrivateDirectory(path);
  if (previous.empty()) return;

  // A run killed while its archiver ran left the previous version aside:
  // with nothing at the name it is still the one to publish, when it is a
  // regular file of the run's user (nobody else's file is published).
  std::string standing;
  std::size_t newest = previous.size();
  if (!FindEntry(dir, name, &standing)) {
    std::int64_t newest_time = 0;
    for (std::size_t i = 0; i < previous.size(); ++i) {
      struct stat st;
      if (lstat(previous[i].c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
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
      RenameNoReplace(previous[i], JoinHost(dir, hidden.substr(1, name.size())));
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

namespace {

void TakeOwnership(const std::string& host_path, SetAsideOutput* aside) {
  const internal::OutputOwnership ownership = internal::OwnershipFrom(host_path);
  aside->Mode = ownership.Mode;
  aside->Group = ownership.Group;
  aside->Owner = ownership.Owner;
}

// Checks the new archive open at `handle` and sets the mode and group it
// is to have on that descriptor: only a regular file of the run's user
// with one link (a hard link would change another file) passes. It is
// flushed to disk before it is renamed into place. The handle is closed.
bool CheckAndSettle(int handle, const SetAsideOutput& aside) {
  if (handle < 0) return false;
  struct stat st;
  const bool passes = fstat(handle, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
  if (passes) {
    internal::OutputOwnership ownership;
    ownership.Mode = aside.Mode;
    ownership.Group = aside.Group;
    ownership.Owner = aside.Owner;
    internal::ApplyOwnership(handle, ownership);
    fsync(handle);
  }
  close(handle);
  return passes;
}

constexpr int kOpenNewOutput = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

internal::HeldDirectory HeldStaging(const SetAsideOutput& aside) {
  internal::HeldDirectory held;
  held.Parent = aside.StagingParent;
  held.Handle = aside.StagingHandle;
  held.Name = aside.StagingEntry;
  return held;
}

// The private directory goes with what is left in it; its descriptors are
// closed.
void RemoveStaging(SetAsideOutput* aside) {
  internal::HeldDirectory held = HeldStaging(*aside);
  internal::RemoveHeldDirectory(aside->Staging, &held);
  aside->StagingHandle = -1;
  aside->StagingParent = -1;
  aside->Staging.clear();
}

// True when the archive's directory, held since the private directory was
// made in it, is still the one `dir` names: nothing is taken from or put
// into another directory put at that name meanwhile.
bool HeldParentIs(const SetAsideOutput& aside, const std::string& dir) {
  struct stat held, named;
  return fstat(aside.StagingParent, &held) == 0 && stat(dir.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Renames the new archive out of the private directory to `target`, both
// through descriptors: the private one, and the archive's directory, which
// must still be the one `target` lies in.
bool KeepStaged(const std::string& target, SetAsideOutput* aside) {
  std::string dir, name;
  internal::SplitHostPath(target, &dir, &name);
  if (!HeldParentIs(*aside, dir)) return false;
  const char* staged = aside->StagedName.c_str();
  if (!CheckAndSettle(openat(aside->StagingHandle, staged, kOpenNewOutput), *aside)) return false;
  if (renameat(aside->StagingHandle, staged, aside->StagingParent, name.c_str()) != 0) return false;
  internal::EntryChanged(target);
  internal::DropReadings(internal::JoinHost(aside->Staging, aside->StagedName));
  fsync(aside->StagingParent);
  RemoveStaging(aside);
  return true;
}

// The program is done at the output's name: a stop no longer clears it.
void ForgetLeftAt(SetAsideOutput* aside) {
  if (aside->LeftAt.empty()) return;
  internal::ForgetTemporary(aside->LeftAt);
  aside->LeftAt.clear();
}

}  // namespace

bool LinkLeadsToNoFile(const std::string& dos_path) {
  std::string host_path;
  struct stat st;
  if (!ResolveExisting(dos_path, &host_path) || lstat(host_path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    return false;
  return stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode);
}

void SetAsidePrevious(const std::string& dos_path, SetAsideOutput* aside) {
  *aside = SetAsideOutput();
  aside->Mode = internal::NewFileMode();
  std::string host_path;
  struct stat st;
  if (!ResolveExisting(dos_path, &host_path) || stat(host_path.c_str(), &st) != 0) {
    // Nothing to put back: a stop clears the name of what the program left.
    internal::SignalsHeld held;
    if (ResolveForCreate(dos_path, &host_path) && internal::AddLeftAtName(host_path)) aside->LeftAt = host_path;
    return;
  }
  aside->Previous = host_path;
  TakeOwnership(host_path, aside);
  // Only what DOS would see as a file that may be deleted is moved.
  if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) {
    aside->LeftInPlace = true;
    return;
  }
  internal::ClearLeftoversAt(host_path);
  // Moved before a stop's clean-up or after it, never across it: moved
  // after the clean-up put things back, it would stay hidden.
  internal::SignalsHeld held;
  for (int attempt = 0; attempt < internal::kNameTries; ++attempt) {
    const std::string hidden = internal::HiddenName(host_path, "old");
    // Listed before the move: a signal right after it puts the file back.
    if (!internal::AddTemporary(hidden, host_path)) break;
    if (internal::RenameNoReplace(host_path, hidden)) {
      aside->Moved = true;
      aside->Aside = hidden;
      if (internal::AddLeftAtName(host_path)) aside->LeftAt = host_path;
      return;
    }
    const int error = errno;
    internal::ForgetTemporary(hidden);
    if (error != EEXIST) break;
  }
  aside->LeftInPlace = true;
}

bool StageNewOutput(const std::string& dos_path, SetAsideOutput* aside) {
  *aside = SetAsideOutput();
  aside->Mode = internal::NewFileMode();
  std::string host_path;
  if (!ResolveForCreate(dos_path, &host_path)) return false;
  struct stat st;
  if (stat(host_path.c_str(), &st) == 0) {
    aside->Previous = host_path;
    TakeOwnership(host_path, aside);
  }
  internal::ClearLeftoversAt(host_path);
  std::string dir, name;
  internal::SplitHostPath(host_path, &dir, &name);
  internal::HeldDirectory held;
  if (!internal::MakePrivateDirectory(dir, "." + name + ".", std::string(internal::kHiddenTag) + "dir",
                                      &aside->Staging, &held)) {
    return false;
  }
  aside->StagingParent = held.Parent;
  aside->StagingHandle = held.Handle;
  aside->StagingEntry = held.Name;
  aside->StagedName = name;
  return true;
}

namespace {

// The entry is the regular file `device` and `inode` name.
bool IsThatFile(const struct stat& st, std::uint64_t device, std::uint64_t inode) {
  return S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_dev) == device &&
         static_cast<std::uint64_t>(st.st_ino) == inode;
}

// The entry is the file the run wrote: that file, of the run's user, with
// `links` names.
bool IsWrittenFile(const struct stat& st, std::uint64_t device, std::uint64_t inode, nlink_t links) {
  return IsThatFile(st, device, inode) && st.st_uid == geteuid() && st.st_nlink == links;
}

// A copy of the entry `name` of `from_dir` as `name` in `to_dir`, with its
// mode and times, for a file system without hard links: read from the
// descriptor opened and checked, never through a link.
bool CopyWrittenFile(int from_dir, int to_dir, const char* name, std::uint64_t device, std::uint64_t inode) {
  const int from = openat(from_dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (from < 0) return false;
  struct stat st;
  bool copied = false;
  if (fstat(from, &st) == 0 && IsWrittenFile(st, device, inode, 1)) {
    const int to = openat(to_dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to >= 0) {
      copied = true;
      char block[65536];
      for (;;) {
        const ssize_t got = read(from, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
          copied = got == 0;
          break;
        }
        if (!internal::WriteAll(to, block, static_cast<std::size_t>(got))) {
          copied = false;
          break;
        }
      }
      const struct timespec times[2] = {st.st_atim, st.st_mtim};
      copied = copied && fchmod(to, st.st_mode & 0777) == 0 && futimens(to, times) == 0;
      close(to);
      if (!copied) unlinkat(to_dir, name, 0);
    }
  }
  close(from);
  return copied;
}

}  // namespace

bool StageInput(const std::string& dos_path, const TextWriter& written, SetAsideOutput* aside) {
  const std::uint64_t device = written.FileDevice, inode = written.FileNumber;
  if (aside->StagingHandle < 0 || inode == 0) return false;
  std::string host_path, dir, name;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  internal::SplitHostPath(host_path, &dir, &name);
  // Beside the archive: in the directory held.
  if (!HeldParentIs(*aside, dir)) return false;
  const char* entry = name.c_str();
  // Without AT_SYMLINK_FOLLOW a link at the name is linked itself, and
  // fails the check.
  if (linkat(aside->StagingParent, entry, aside->StagingHandle, entry, 0) == 0) {
    struct stat st;
    if (fstatat(aside->StagingHandle, entry, &st, AT_SYMLINK_NOFOLLOW) != 0 || !IsWrittenFile(st, device, inode, 2)) {
      unlinkat(aside->StagingHandle, entry, 0);
      return false;
    }
  } else if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
    return false;
  } else if (!CopyWrittenFile(aside->StagingParent, aside->StagingHandle, entry, device, inode)) {
    return false;
  }
  aside->InputDevice = device;
  aside->InputNumber = inode;
  return true;
}

bool DeleteStagedInput(const std::string& dos_path, const SetAsideOutput& aside) {
  std::string host_path;
  struct stat st;
  if (aside.InputNumber == 0 || !ResolveExisting(dos_path, &host_path) || lstat(host_path.c_str(), &st) != 0 ||
      !IsThatFile(st, aside.InputDevice, aside.InputNumber)) {
    return false;
  }
  // As on DOS, a read-only file is not removed.
  if ((st.st_mode & S_IWUSR) == 0) return false;
  return internal::RemoveEntry(host_path);
}

// Keeping the new output and putting back the previous one each run whole
// before a stop's clean-up, or not at all: the clean-up puts the previous
// output back itself, and the two halves of either would undo each other
// (the clean-up's put-back followed by the removal of "what the archiver
// left" loses the previous archive).
bool KeepNewOutput(const std::string& dos_path, SetAsideOutput* aside) {
  internal::SignalsHeld held;
  std::string written, target;
  if (!aside->Staging.empty()) {
    return ResolveForCreate(dos_path, &target) && KeepStaged(target, aside);
  }
  if (!ResolveExisting(dos_path, &written)) return false;
  target = aside->Moved ? aside->Previous : written;
  if (!CheckAndSettle(open(written.c_str(), kOpenNewOutput), *aside)) return false;
  if (written != target && !internal::RenameEntry(written, target)) return false;
  internal::SyncDirectoryOf(target);
  if (aside->Moved) {
    internal::RemoveEntry(aside->Aside);
    internal::ForgetTemporary(aside->Aside);
  }
  ForgetLeftAt(aside);
  aside->Staging.clear();
  aside->Moved = false;
  return true;
}

void PutBackPrevious(const std::string& dos_path, SetAsideOutput* aside) {
  internal::SignalsHeld held;
  if (!aside->Staging.empty()) {
    // The previous archive never left its name: only the private
    // directory goes, with what the archiver left in it.
    RemoveStaging(aside);
    return;
  }
  if (aside->LeftInPlace) return;
  std::string left;
  struct stat st;
  if (ResolveExisting(dos_path, &left) && lstat(left.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    internal::RemoveEntry(left);
  }
  if (aside->Moved && internal::RenameEntry(aside->Aside, aside->Previous)) {
    internal::ForgetTemporary(aside->Aside);
  }
  ForgetLeftAt(aside);
  aside->Moved = false;
}

}  // namespace host
