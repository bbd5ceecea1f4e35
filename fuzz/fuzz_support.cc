// The temporary tree and host set-up of the fuzz targets. Like the tests,
// this harness works on the host file system directly.
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Points at the root_ member of the one FuzzTree; null until its constructor has made the
// directory.
std::string* g_root_for_exit = nullptr;

void RemoveTreeAtExit() {
  if (g_root_for_exit == nullptr) return;
  std::error_code ignored;
  // Read-only entries must be writable again before they can go.
  for (auto it = fs::recursive_directory_iterator(*g_root_for_exit, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Setting permissions follows links, so links are skipped to leave their targets alone. A
    // directory gets its owner bits here before the iterator's next step descends into it.
    if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(*g_root_for_exit, ignored);
}

}  // namespace

// The object is never deleted, so its root_ is still valid when the exit handler reads it.
FuzzTree& FuzzTree::Get() {
  static FuzzTree* tree = new FuzzTree();
  return *tree;
}

FuzzTree::FuzzTree() {
  std::string pattern = (fs::temp_directory_path() / "vellumex-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a
  // terminating NUL.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) Broken("cannot make the temporary tree");
  root_ = buffer.data();
  g_root_for_exit = &root_;
  // Exit handlers run on a normal exit but not on abort, so the tree stays on disk after Broken.
  std::atexit(RemoveTreeAtExit);
}

void FuzzTree::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path path = Path(relative);
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, which flushes, so a failed open, a short write and a failed flush all end
  // here. That is why the directory error above can be ignored.
  if (!out) Broken("cannot write", path.string());
}

void FuzzTree::MakeDir(const std::string& relative) const {
  std::error_code error;
  fs::create_directories(Path(relative), error);
  if (error) Broken("cannot make directory", relative);
}

void FuzzTree::Remove(const std::string& relative) const {
  std::error_code ignored;
  fs::remove_all(Path(relative), ignored);
}

// Sets access and modification time alike, in whole seconds since the epoch.
void FuzzTree::SetTime(const std::string& relative, std::int64_t epoch_seconds) const {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(epoch_seconds);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, Path(relative).c_str(), times, 0) != 0) Broken("cannot set time", relative);
}

void FuzzTree::ReadOnly(const std::string& relative) const {
  if (chmod(Path(relative).c_str(), 0444) != 0) Broken("cannot make read-only", relative);
}

void FuzzTree::Fifo(const std::string& relative) const {
  // A name that already exists is accepted, so the call can be repeated.
  if (mkfifo(Path(relative).c_str(), 0644) != 0 && errno != EEXIST) Broken("cannot make fifo", relative);
}

void FuzzTree::Symlink(const std::string& target, const std::string& relative) const {
  std::error_code ignored;
  // create_symlink fails on an existing name, so the old entry goes first. The target is stored as
  // given and need not exist.
  fs::remove(Path(relative), ignored);
  fs::create_symlink(target, Path(relative), ignored);
}

// The drive mapping, time zone and clock are set on the first call only; the console part runs on
// every call.
void PrepareHost(std::string* console) {
  static bool once = [] {
    setenv("TZ", "UTC", 1);
    tzset();
    const FuzzTree& tree = FuzzTree::Get();
    std::string bad;
    if (!host::ConfigureDrives("C=" + tree.Root(), true, tree.Root(), &bad)) Broken("drive mapping", bad);
    host::SetConsoleTerminal(false);
    // Saturday, June 10, 1989 at noon.
    host::SetFixedClock(613483200);
    return true;
  }();
  (void)once;
  // Each target ends its input by switching the capture off, so it is emptied and switched on
  // again here. The string must outlive the capture, which is why callers keep it static.
  console->clear();
  host::SetConsoleCapture(console);
}

}  // namespace fuzz
