// What the platform layer remembers of host directories it has read: one
// reading of each directory per run, shared by the directory search, the
// case-insensitive path resolution and the existence tests. The program
// tells it here of every entry it creates, renames or deletes (that
// directory is read again, and is an output directory from then on), and
// of every outside program that may have written behind its back (then
// everything is read again). It also reads the metadata of the areas to
// come ahead, on the pool, except in the directories that hold outputs.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/directory_reading.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "run/letters.h"

namespace host {
namespace internal {
namespace {

// A directory as the host knows it, whatever path led to it.
struct DirectoryId {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  bool operator<(const DirectoryId& other) const {
    return Device != other.Device ? Device < other.Device : Inode < other.Inode;
  }
};

bool IdOf(const std::string& host_dir, DirectoryId* id) {
  struct stat st;
  if (stat(host_dir.c_str(), &st) != 0) return false;
  id->Device = static_cast<std::uint64_t>(st.st_dev);
  id->Inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

// The metadata of one planned area, read ahead by a pool worker.
struct Prefetch {
  enum Stage { kQueued, kRunning, kTaken };
  std::mutex Lock;
  std::condition_variable Started;
  Stage State = kQueued;
  std::shared_ptr<const DirectoryReading> Reading;
  std::shared_ptr<MetaJob> Job;
};

struct PlannedArea {
  std::string HostDir;
  DirectoryId Id;
};

struct Cache {
  std::atomic<bool> On{false};
  std::mutex Lock;  // guards Readings
  std::unordered_map<std::string, std::shared_ptr<DirectoryReading>> Readings;

  // The rest is the main thread's only.
  std::set<DirectoryId> OutputDirs;
  std::vector<PlannedArea> Plan;
  std::size_t Cursor = 0;       // the next planned area not yet searched
  std::size_t QueuedUpTo = 0;   // planned areas before it were handed to the pool
  std::unordered_map<std::string, std::shared_ptr<Prefetch>> Ahead;
};

// Never destroyed: pool workers may still use it while the process exits.
Cache& TheCache() {
  static Cache* cache = new Cache;
  return *cache;
}

// Compares two names with a to z upper-cased, byte by byte.
int CompareUpper(const char* a, std::size_t a_size, const char* b, std::size_t b_size) {
  const std::size_t common = std::min(a_size, b_size);
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = static_cast<unsigned char>(UpperLetter(a[i]));
    const unsigned char y = static_cast<unsigned char>(UpperLetter(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a_size == b_size ? 0 : (a_size < b_size ? -1 : 1);
}

std::uint64_t KeyOf(const char* name, std::size_t size) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i)
    key = (key << 8) | (i < size ? static_cast<unsigned char>(UpperLetter(name[i])) : 0u);
  return key;
}

int CompareBytes(const char* a, std::size_t a_size, const char* b, std::size_t b_size) {
  const int order = std::memcmp(a, b, std::min(a_size, b_size));
  if (order != 0) return order;
  return a_size == b_size ? 0 : (a_size < b_size ? -1 : 1);
}

void Load(DirectoryReading* reading) {
  DIR* handle = opendir(reading->HostDir.c_str());
  if (handle == nullptr) return;
  reading->Readable = true;
  struct stat st;
  if (fstat(dirfd(handle), &st) == 0) {
    reading->Device = static_cast<std::uint64_t>(st.st_dev);
    reading->Inode = static_cast<std::uint64_t>(st.st_ino);
  }
  while (const dirent* entry = readdir(handle)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    NameSlot slot;
    slot.Offset = static_cast<std::uint32_t>(reading->Names.size());
    slot.Length = static_cast<std::uint16_t>(std::strlen(name));
    slot.Type = entry->d_type;
    slot.Key = KeyOf(name, slot.Length);
    reading->Names.append(name, slot.Length + 1u);  // with its NUL, for the host calls
    reading->Slots.push_back(slot);
  }
  closedir(handle);

  const char* names = reading->Names.data();
  std::sort(reading->Slots.begin(), reading->Slots.end(), [names](const NameSlot& a, const NameSlot& b) {
    if (a.Key != b.Key) return a.Key < b.Key;
    const int order = CompareUpper(names + a.Offset, a.Length, names + b.Offset, b.Length);
    if (order != 0) return order < 0;
    return CompareBytes(names + a.Offset, a.Length, names + b.Offset, b.Length) < 0;
  });
  for (std::size_t i = 0; i < reading->Slots.size(); ++i) {
    NameSlot& slot = reading->Slots[i];
    const bool twin = i > 0 && CompareUpper(names + slot.Offset, slot.Length, names + reading->Slots[i - 1].Offset,
                                            reading->Slots[i - 1].Length) == 0;
    slot.Visible = !twin && IsDosName(names + slot.Offset, slot.Length);
  }
}

bool IsOutputDir(const Cache& cache, const DirectoryReading& reading) {
  DirectoryId id;
  id.Device = reading.Device;
  id.Inode = reading.Inode;
  return cache.OutputDirs.count(id) != 0;
}

std::vector<std::uint32_t> VisibleSlots(const DirectoryReading& reading) {
  std::vector<std::uint32_t> visible;
  visible.reserve(reading.Slots.size());
  for (std::size_t i = 0; i < reading.Slots.size(); ++i)
    if (reading.Slots[i].Visible) visible.push_back(static_cast<std::uint32_t>(i));
  return visible;
}

// On a pool worker: the names and the metadata of one planned area.
void RunPrefetch(const std::shared_ptr<Prefetch>& prefetch, const std::string& host_dir) {
  {
    std::lock_guard<std::mutex> hold(prefetch->Lock);
    if (prefetch->State != Prefetch::kQueued) return;
    prefetch->State = Prefetch::kRunning;
  }
  std::shared_ptr<const DirectoryReading> reading = ReadNames(host_dir);
  std::shared_ptr<MetaJob> job = StartMetaJob(reading, VisibleSlots(*reading));
  {
    std::lock_guard<std::mutex> hold(prefetch->Lock);
    prefetch->Reading = reading;
    prefetch->Job = job;
  }
  prefetch->Started.notify_all();
  HelpAndWait(*job);
}

// How many planned areas are read ahead of the one being listed.
std::size_t AreasAhead() { return static_cast<std::size_t>(std::min(std::max(2 * SearchThreads(), 4), 32)); }

void QueueAhead(Cache& cache) {
  while (cache.QueuedUpTo < cache.Plan.size() && cache.QueuedUpTo < cache.Cursor + AreasAhead()) {
    const PlannedArea& area = cache.Plan[cache.QueuedUpTo++];
    if (cache.OutputDirs.count(area.Id) != 0 || cache.Ahead.count(area.HostDir) != 0) continue;
    auto prefetch = std::make_shared<Prefetch>();
    cache.Ahead[area.HostDir] = prefetch;
    const std::string host_dir = area.HostDir;
    SubmitToPool([prefetch, host_dir] { RunPrefetch(prefetch, host_dir); });
  }
}

// The search of `host_dir` has come: the plan moves past it, and what was
// read ahead for areas it skipped is let go.
void AdvancePlan(Cache& cache, const std::string& host_dir) {
  std::size_t at = cache.Cursor;
  while (at < cache.Plan.size() && cache.Plan[at].HostDir != host_dir) ++at;
  if (at == cache.Plan.size()) return;
  for (std::size_t i = cache.Cursor; i < at; ++i) cache.Ahead.erase(cache.Plan[i].HostDir);
  cache.Cursor = at + 1;
  QueueAhead(cache);
}

bool Prefetching(const Cache& cache) { return cache.On && SearchThreads() > 1; }

}  // namespace

bool DirectoryCacheOn() { return TheCache().On; }

std::shared_ptr<const DirectoryReading> ReadNames(const std::string& host_dir) {
  Cache& cache = TheCache();
  if (!cache.On) {
    auto reading = std::make_shared<DirectoryReading>();
    reading->HostDir = host_dir;
    Load(reading.get());
    reading->Ready = true;
    return reading;
  }
  std::shared_ptr<DirectoryReading> reading;
  bool mine = false;
  {
    std::lock_guard<std::mutex> hold(cache.Lock);
    std::shared_ptr<DirectoryReading>& kept = cache.Readings[host_dir];
    if (kept == nullptr) {
      kept = std::make_shared<DirectoryReading>();
      kept->HostDir = host_dir;
      mine = true;
    }
    reading = kept;
  }
  if (mine) {
    Load(reading.get());
    {
      std::lock_guard<std::mutex> hold(reading->Lock);
      reading->Ready = true;
    }
    reading->Loaded.notify_all();
  } else {
    std::unique_lock<std::mutex> hold(reading->Lock);
    reading->Loaded.wait(hold, [&reading] { return reading->Ready; });
  }
  return reading;
}

long FindSlot(const DirectoryReading& reading, const std::string& upper) {
  const char* names = reading.Names.data();
  const std::uint64_t key = KeyOf(upper.data(), upper.size());
  const auto at = std::lower_bound(reading.Slots.begin(), reading.Slots.end(), upper,
                                   [names, key](const NameSlot& slot, const std::string& wanted) {
                                     if (slot.Key != key) return slot.Key < key;
                                     return CompareUpper(names + slot.Offset, slot.Length, wanted.data(),
                                                         wanted.size()) < 0;
                                   });
  if (at == reading.Slots.end() ||
      CompareUpper(names + at->Offset, at->Length, upper.data(), upper.size()) != 0)
    return -1;
  return static_cast<long>(at - reading.Slots.begin());
}

std::shared_ptr<MetaJob> MetadataForSearch(const std::shared_ptr<const DirectoryReading>& reading,
                                           std::vector<std::uint32_t> wanted) {
  Cache& cache = TheCache();
  if (Prefetching(cache)) {
    AdvancePlan(cache, reading->HostDir);
    const auto found = cache.Ahead.find(reading->HostDir);
    if (found != cache.Ahead.end()) {
      const std::shared_ptr<Prefetch> prefetch = found->second;
      cache.Ahead.erase(found);
      std::shared_ptr<MetaJob> job;
      std::shared_ptr<const DirectoryReading> read_ahead;
      {
        std::unique_lock<std::mutex> hold(prefetch->Lock);
        if (prefetch->State == Prefetch::kQueued) {
          prefetch->State = Prefetch::kTaken;  // not started: read here and now
        } else {
          prefetch->Started.wait(hold, [&prefetch] { return prefetch->Job != nullptr; });
          job = prefetch->Job;
          read_ahead = prefetch->Reading;
        }
      }
      if (job != nullptr) {
        HelpAndWait(*job);
        // Only what was read of this very reading, of no output directory.
        if (read_ahead == reading && !IsOutputDir(cache, *reading)) return job;
      }
    }
  }
  std::shared_ptr<MetaJob> job = StartMetaJob(reading, std::move(wanted));
  HelpAndWait(*job);
  return job;
}

void EntryChanged(const std::string& host_path) {
  Cache& cache = TheCache();
  const std::string parent = ParentOf(host_path);
  DirectoryId id;
  const bool known = !parent.empty() && IdOf(parent, &id);
  if (known) cache.OutputDirs.insert(id);
  if (!cache.On) return;
  std::lock_guard<std::mutex> hold(cache.Lock);
  cache.Readings.erase(host_path);
  cache.Readings.erase(parent);
  cache.Ahead.erase(parent);
  if (!known) return;
  // The same directory may have been reached by another path (a link).
  for (auto it = cache.Readings.begin(); it != cache.Readings.end();) {
    DirectoryReading& reading = *it->second;
    bool same = true;  // one still being read is let go as well
    {
      std::lock_guard<std::mutex> hold_reading(reading.Lock);
      if (reading.Ready) same = reading.Device == id.Device && reading.Inode == id.Inode;
    }
    if (same) {
      cache.Ahead.erase(it->first);
      it = cache.Readings.erase(it);
    } else {
      ++it;
    }
  }
}

void ForgetAllDirectories() {
  Cache& cache = TheCache();
  {
    std::lock_guard<std::mutex> hold(cache.Lock);
    cache.Readings.clear();
  }
  cache.Ahead.clear();
  cache.QueuedUpTo = cache.Cursor;
}

}  // namespace internal

void PlanDirectorySearches(const std::vector<std::string>& area_directories,
                           const std::vector<std::string>& output_paths) {
  internal::Cache& cache = internal::TheCache();
  for (const std::string& output : output_paths) {
    std::string host_path;
    internal::DirectoryId id;
    if (!output.empty() && ResolveForCreate(output, &host_path) &&
        internal::IdOf(internal::ParentOf(host_path), &id))
      cache.OutputDirs.insert(id);
  }
  cache.Plan.clear();
  cache.Ahead.clear();
  cache.Cursor = 0;
  cache.QueuedUpTo = 0;
  if (!internal::Prefetching(cache)) return;
  internal::RefreshZoneCache();
  for (const std::string& directory : area_directories) {
    internal::DosPathParts parts;
    internal::PlannedArea area;
    if (!internal::SplitDosPath(directory, &parts)) continue;
    const internal::Drive& drive = *internal::DriveFor(parts.Letter);
    if (!internal::ResolveDirectory(drive, parts.Components, parts.Components.size(), &area.HostDir)) continue;
    if (!internal::IdOf(area.HostDir, &area.Id)) continue;
    cache.Plan.push_back(area);
  }
  internal::QueueAhead(cache);
}

void SetDirectoryCache(bool on) {
  internal::Cache& cache = internal::TheCache();
  internal::ForgetAllDirectories();
  cache.Plan.clear();
  cache.Cursor = 0;
  cache.QueuedUpTo = 0;
  cache.OutputDirs.clear();
  cache.On = on;
}

void StartDirectoryServices() {
  const char* cache = std::getenv("VELLUMEX_DIRECTORY_CACHE");
  SetDirectoryCache(cache == nullptr || (std::strcmp(cache, "0") != 0 && std::strcmp(cache, "off") != 0));
  const char* threads = std::getenv("VELLUMEX_THREADS");
  int count = DefaultSearchThreads();
  if (threads != nullptr && *threads != '\0') {
    char* end = nullptr;
    const long value = std::strtol(threads, &end, 10);
    if (*end == '\0' && value >= 1) count = static_cast<int>(std::min(value, 64L));
  }
  SetSearchThreads(count);
}

}  // namespace host
