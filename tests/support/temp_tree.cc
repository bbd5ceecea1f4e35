/*
 * Gives a test its own directory under the host's temporary directory, made by the constructor and
 * deleted with its contents by the destructor. The members take names relative to that root and
 * resolve them through Path, so the root string is the only state they share. A failed write or
 * time change throws, while reading a missing file yields an empty string.
 */
#include "support/temp_tree.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempTree::TempTree() {
  std::string pattern = (fs::temp_directory_path() / "vellumex-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

TempTree::~TempTree() {
  std::error_code ec;
  // Make read-only directories writable again so the tree can be removed.
  for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Runs before the iterator descends into the directory. is_directory follows links, so without
    // the symlink test a link could change permissions outside the tree.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(root_, ec);
}

std::string TempTree::Path(const std::string& relative) const {
  return relative.empty() ? root_ : root_ + "/" + relative;
}

void TempTree::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path p = Path(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

void TempTree::MakeDir(const std::string& relative) const { fs::create_directories(Path(relative)); }

void TempTree::SetTime(const std::string& relative, std::int64_t epoch_seconds) const {
  struct timeval times[2];
  times[0].tv_sec = static_cast<time_t>(epoch_seconds);
  times[0].tv_usec = 0;
  times[1] = times[0];
  // Acts on a symbolic link itself, not its target.
  if (lutimes(Path(relative).c_str(), times) != 0) throw std::runtime_error("utimes failed");
}

std::string TempTree::Read(const std::string& relative) const { return ReadHostFile(Path(relative)); }

bool TempTree::Exists(const std::string& relative) const {
  struct stat st;
  // lstat makes a dangling link count as existing.
  return lstat(Path(relative).c_str(), &st) == 0;
}

std::vector<std::string> TempTree::Entries(const std::string& relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path(relative))) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
  // Days from civil (proleptic Gregorian), independent of the host's TZ.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (month + 9) % 12;
  // Months count from March (mp 0), which puts the leap day last in the year. 1970-01-01 gives y
  // 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and so day 0.
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
