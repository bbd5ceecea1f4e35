// Names nobody can guess, and the private directories the run works in
// (a description reader's scratch directory, the archiver's directory
// beside an archive): listed for the clean-up before they exist, and
// removed only when they are still the run's own.
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/host_internal.h"

namespace host {
namespace internal {
namespace {

constexpr int kDeepest = 16;
constexpr int kNameTries = 100;

// Removes what the directory open at `handle` holds, never following a
// link, and closes it. Only async-signal-safe calls.
void EmptyAndClose(int handle, int depth) {
  EntryWalk walk;
  walk.Handle = handle;
  // Entries removed while the directory is read may hide others from the
  // same pass: the passes go on until one removes nothing.
  for (int pass = 0; pass < 64; ++pass) {
    bool removed = false;
    Rewind(&walk);
    while (const char* name = NextEntryName(&walk)) {
      if (unlinkat(handle, name, 0) == 0) {
        removed = true;
        continue;
      }
      if (errno != EISDIR || depth >= kDeepest) continue;
      const int inner = openat(handle, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner < 0) continue;
      EmptyAndClose(inner, depth + 1);
      if (unlinkat(handle, name, AT_REMOVEDIR) == 0) removed = true;
    }
    if (!removed) break;
  }
  close(handle);
}

}  // namespace

int OpenParentOf(const char* host_path, const char** name) {
  const char* slash = std::strrchr(host_path, '/');
  if (slash == nullptr || slash[1] == '\0') return -1;
  char parent[4096];
  const std::size_t parent_size = slash == host_path ? 1 : static_cast<std::size_t>(slash - host_path);
  if (parent_size >= sizeof parent) return -1;
  std::memcpy(parent, host_path, parent_size);
  parent[parent_size] = '\0';
  *name = slash + 1;
  return open(parent, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

const char* NextEntryName(EntryWalk* walk) {
  for (;;) {
    if (walk->At >= walk->Got) {
      walk->Got = getdents64(walk->Handle, walk->Block, sizeof walk->Block);
      walk->At = 0;
      if (walk->Got <= 0) return nullptr;
    }
    const struct dirent64* entry = reinterpret_cast<const struct dirent64*>(walk->Block + walk->At);
    walk->At += entry->d_reclen;
    const char* name = entry->d_name;
    if (!(name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))) return name;
  }
}

void Rewind(EntryWalk* walk) {
  lseek(walk->Handle, 0, SEEK_SET);
  walk->Got = walk->At = 0;
}

std::string RandomPart() {
  unsigned char bytes[8];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t step = getrandom(bytes + got, sizeof bytes - got, GRND_NONBLOCK);
    if (step <= 0) break;
    got += static_cast<std::size_t>(step);
  }
  if (got < sizeof bytes) {
    // No entropy yet (early boot): the clock and the process id still
    // differ between tries; exclusive creation catches a clash.
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t mixed = now ^ (static_cast<std::uint64_t>(getpid()) << 40);
    for (std::size_t i = got; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(mixed >> (8 * i));
  }
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string part;
  for (unsigned char byte : bytes) {
    part += kDigits[byte & 31];
    part += kDigits[(byte >> 3) & 31];
  }
  return part.substr(0, 13);
}

int HoldNewDirectory(int parent_handle, const char* name) {
  const int handle = openat(parent_handle, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return -1;
  // The one just made: a directory of the run's user that mkdir gave no
  // bits for others (the umask may have taken some of 0700 away, a setgid
  // parent adds its setgid bit). Anything else was put at the name since,
  // and is neither changed nor used.
  struct stat st;
  if (fstat(handle, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 0077) != 0 ||
      fchmod(handle, 0700) != 0) {
    close(handle);
    return -1;
  }
  return handle;
}

bool MakePrivateDirectory(const std::string& parent, const std::string& prefix, const std::string& suffix,
                          std::string* path, HeldDirectory* held_directory) {
  // Listed and made before a stop's clean-up or after it, never across it:
  // made after the clean-up looked, it would outlive the run.
  SignalsHeld held;
  const int parent_handle = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_handle < 0) return false;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const std::string name = prefix + RandomPart() + suffix;
    const std::string candidate = JoinHost(parent, name);
    // Listed before it exists: a signal right after the mkdir removes it.
    if (!AddTemporaryDirectory(candidate)) break;
    if (mkdirat(parent_handle, name.c_str(), 0700) == 0) {
      // Held from here on by its descriptor: its name may be taken over
      // by whoever may write the parent.
      const int handle = HoldNewDirectory(parent_handle, name.c_str());
      if (handle < 0) {
        ForgetTemporary(candidate);
        break;
      }
      DropReadings(candidate);
      *path = candidate;
      if (held_directory != nullptr) {
        held_directory->Parent = parent_handle;
        held_directory->Handle = handle;
        held_directory->Name = name;
      } else {
        close(handle);
        close(parent_handle);
      }
      return true;
    }
    const int error = errno;
    ForgetTemporary(candidate);
    if (error != EEXIST) break;
  }
  close(parent_handle);
  return false;
}

bool RemovePrivateTreeNow(const char* host_path) {
  const char* name = nullptr;
  const int parent_handle = OpenParentOf(host_path, &name);
  if (parent_handle < 0) return false;
  bool gone = false;
  const int handle = openat(parent_handle, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (handle >= 0 && fstat(handle, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 07777) == 0700) {
    EmptyAndClose(handle, 0);
    gone = unlinkat(parent_handle, name, AT_REMOVEDIR) == 0;
  } else if (handle >= 0) {
    close(handle);
  }
  close(parent_handle);
  return gone;
}

bool RemovePrivateDirectory(const std::string& host_path) {
  const bool gone = RemovePrivateTreeNow(host_path.c_str());
  ForgetTemporary(host_path);
  if (gone) DropReadings(host_path);
  return gone;
}

bool RemoveHeldDirectory(const std::string& host_path, HeldDirectory* held_directory) {
  bool gone = false;
  if (held_directory->Handle >= 0) {
    struct stat held_st, named;
    const bool still_named = fstat(held_directory->Handle, &held_st) == 0 &&
                             fstatat(held_directory->Parent, held_directory->Name.c_str(), &named,
                                     AT_SYMLINK_NOFOLLOW) == 0 &&
                             S_ISDIR(named.st_mode) && named.st_dev == held_st.st_dev &&
                             named.st_ino == held_st.st_ino;
    // Emptied through its descriptor wherever it is now; its name goes
    // only while it still names this directory.
    EmptyAndClose(held_directory->Handle, 0);
    held_directory->Handle = -1;
    gone = still_named && unlinkat(held_directory->Parent, held_directory->Name.c_str(), AT_REMOVEDIR) == 0;
  }
  if (held_directory->Parent >= 0) close(held_directory->Parent);
  held_directory->Parent = -1;
  ForgetTemporary(host_path);
  DropReadings(host_path);
  return gone;
}

}  // namespace internal
}  // namespace host
