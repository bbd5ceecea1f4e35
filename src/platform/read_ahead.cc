// The read-ahead of the areas to come: the listing tells the platform which
// area directories it will search, in order, and the pool reads the names
// and the metadata of the next few while the current one is written. A
// directory that holds outputs is never read ahead: what the program writes
// there must be seen by the search.
#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/directory_reading.h"
#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace internal {
namespace {

// The metadata of one planned area, read ahead by a pool worker: shared by
// that worker and the main thread, so every field is touched with Lock held.
struct Prefetch {
  enum Stage { kQueued, kRunning, kTaken };
  std::mutex Lock;
  std::condition_variable Started;  // also when the files are made
  Stage State = kQueued;
  std::shared_ptr<const DirectoryReading> Reading;
  std::shared_ptr<MetaJob> Job;
  // The entries of the listing's search (every name, no directories),
  // made once the metadata is read, and what the area's preparation made
  // of them: by the worker, or, when the listing is already waiting for
  // them before the worker begins, by the listing itself.
  enum EntriesStage { kNotBegun, kClaimed, kMaking, kMade };
  EntriesStage Entries = kNotBegun;
  std::vector<DirEntry> Files;
  std::shared_ptr<const PreparedWork> Prepared;
  // Once the files are made the job's metadata is let go, before the
  // preparation runs, unless a search that is not the listing's has taken
  // the job already; one that comes after finds it dropped.
  enum MetasStage { kHeld, kWanted, kDropped };
  MetasStage Metas = kHeld;
  bool Early = false;  // read out of turn, by part of the pool
};

struct PlannedArea {
  std::string HostDir;
  DirectoryId Id;
  std::uint64_t Bytes = 0;  // of the directory itself: grows with its names
  AreaPreparation Preparation;  // may be empty
  bool Early = false;  // handed to the pool ahead of the areas before it
};

// The plan and what was handed to the pool: the main thread's only (the
// workers see nothing but their Prefetch).
struct MainThreadPlan {
  std::set<DirectoryId> OutputDirs;
  std::vector<PlannedArea> Plan;
  std::size_t Cursor = 0;      // the next planned area not yet searched
  std::size_t QueuedUpTo = 0;  // planned areas before it were handed to the pool
  std::unordered_map<std::string, std::shared_ptr<Prefetch>> Ahead;
};

MainThreadPlan& ThePlan() {
  static MainThreadPlan* plan = new MainThreadPlan;
  return *plan;
}

bool IsOutputDir(const MainThreadPlan& plan, const DirectoryReading& reading) {
  DirectoryId id;
  id.Device = reading.Device;
  id.Inode = reading.Inode;
  return plan.OutputDirs.count(id) != 0;
}

std::vector<std::uint32_t> VisibleSlots(const DirectoryReading& reading) {
  std::vector<std::uint32_t> visible;
  visible.reserve(reading.Slots.size());
  for (std::size_t i = 0; i < reading.Slots.size(); ++i)
    if (reading.Slots[i].Visible) visible.push_back(static_cast<std::uint32_t>(i));
  return visible;
}

// On a pool worker: the names and the metadata of one planned area.
void RunPrefetch(const std::shared_ptr<Prefetch>& prefetch, const std::string& host_dir,
                 const AreaPreparation& preparation, bool early) {
  {
    std::lock_guard<std::mutex> hold(prefetch->Lock);
    if (prefetch->State != Prefetch::kQueued) return;
    prefetch->State = Prefetch::kRunning;
  }
  std::shared_ptr<const DirectoryReading> reading = ReadNames(host_dir);
  // An area read out of turn takes at most half the pool, so the areas in
  // turn keep coming while it is read.
  const std::size_t helpers = early ? static_cast<std::size_t>(SearchThreads() - 1) / 2 : SIZE_MAX;
  std::shared_ptr<MetaJob> job = StartMetaJob(reading, VisibleSlots(*reading), helpers);
  {
    std::lock_guard<std::mutex> hold(prefetch->Lock);
    prefetch->Reading = reading;
    prefetch->Job = job;
  }
  prefetch->Started.notify_all();
  HelpAndWait(*job);
  {
    std::lock_guard<std::mutex> hold(prefetch->Lock);
    if (prefetch->Entries == Prefetch::kClaimed) return;
    prefetch->Entries = Prefetch::kMaking;
  }
  std::vector<DirEntry> files;
  CollectEntries(*reading, *job, nullptr, 0, &files);
  bool drop;
  {
    std::lock_guard<std::mutex> hold(prefetch->Lock);
    drop = prefetch->Metas != Prefetch::kWanted;
    if (drop) prefetch->Metas = Prefetch::kDropped;
  }
  if (drop) DropMetadata(*job);
  job.reset();
  std::shared_ptr<const PreparedWork> prepared;
  if (preparation) prepared = preparation(files);
  {
    std::lock_guard<std::mutex> hold(prefetch->Lock);
    prefetch->Files = std::move(files);
    prefetch->Prepared = std::move(prepared);
    prefetch->Entries = Prefetch::kMade;
  }
  prefetch->Started.notify_all();
}

// How many planned areas are read ahead of the one being listed.
std::size_t AreasAhead() { return static_cast<std::size_t>(std::min(std::max(2 * SearchThreads(), 4), 32)); }

// How much of the directories themselves is read ahead at most, beyond the
// next area (whatever its size): what is kept of an entry read ahead (its
// name and slot, its search entry and its Files.Bbs line, some 100 bytes;
// its metadata only until its entry is made) is three to four times its
// room in an ext4 directory, so this holds the read-ahead to some 45 MB.
constexpr std::uint64_t kBytesAhead = 12ull << 20;

// A large area is read this far ahead at most, out of turn: its serial
// parts (the reading of its names, its Files.Bbs) take long enough that
// they would hold up the listing if it came to them in turn.
constexpr std::size_t kLargeAreasAhead = 256;
constexpr std::uint64_t kLargeArea = 256ull << 10;  // bytes of the directory: some 8,000 names

void SubmitPrefetch(MainThreadPlan& plan, const PlannedArea& area, bool early) {
  auto prefetch = std::make_shared<Prefetch>();
  prefetch->Early = early;
  plan.Ahead[area.HostDir] = prefetch;
  const std::string host_dir = area.HostDir;
  const AreaPreparation preparation = area.Preparation;
  SubmitToPool([prefetch, host_dir, preparation, early] { RunPrefetch(prefetch, host_dir, preparation, early); });
}

bool ReadWhenListed(const MainThreadPlan& plan, const PlannedArea& area) {
  return plan.OutputDirs.count(area.Id) != 0 || plan.Ahead.count(area.HostDir) != 0;
}

void QueueAhead(MainThreadPlan& plan) {
  const std::size_t horizon = std::min(plan.Plan.size(), plan.QueuedUpTo + kLargeAreasAhead);
  std::uint64_t ahead = 0;
  for (std::size_t i = plan.Cursor; i < plan.QueuedUpTo; ++i) ahead += plan.Plan[i].Bytes;
  for (std::size_t i = plan.QueuedUpTo; i < horizon; ++i)
    if (plan.Plan[i].Early) ahead += plan.Plan[i].Bytes;
  while (plan.QueuedUpTo < plan.Plan.size() && plan.QueuedUpTo < plan.Cursor + AreasAhead()) {
    const PlannedArea& next = plan.Plan[plan.QueuedUpTo];
    if (next.Early) {
      ++plan.QueuedUpTo;  // counted already
      continue;
    }
    if (plan.QueuedUpTo > plan.Cursor && ahead + next.Bytes > kBytesAhead) break;
    ahead += next.Bytes;
    const PlannedArea& area = plan.Plan[plan.QueuedUpTo++];
    if (!ReadWhenListed(plan, area)) SubmitPrefetch(plan, area, false);
  }
  for (std::size_t i = plan.QueuedUpTo; i < horizon; ++i) {
    PlannedArea& area = plan.Plan[i];
    if (area.Early || area.Bytes < kLargeArea) continue;
    if (ahead + area.Bytes > kBytesAhead) break;
    if (ReadWhenListed(plan, area)) continue;
    ahead += area.Bytes;
    area.Early = true;
    SubmitPrefetch(plan, area, true);
  }
}

// The search of `host_dir` has come: the plan moves past it, and what was
// read ahead for areas it skipped is let go.
void AdvancePlan(MainThreadPlan& plan, const std::string& host_dir) {
  std::size_t at = plan.Cursor;
  while (at < plan.Plan.size() && plan.Plan[at].HostDir != host_dir) ++at;
  if (at == plan.Plan.size()) return;
  for (std::size_t i = plan.Cursor; i < at; ++i) plan.Ahead.erase(plan.Plan[i].HostDir);
  plan.Cursor = at + 1;
  QueueAhead(plan);
}

bool Prefetching() { return DirectoryCacheOn() && SearchThreads() > 1; }

// The metadata a worker read ahead of this very reading, once it is all
// read, and with `files` the entries it made of it (waited for; *made
// set); nullptr when none was started (it never will be then).
std::shared_ptr<MetaJob> TakeReadAhead(MainThreadPlan& plan, const DirectoryReading& reading,
                                       std::vector<DirEntry>* files, bool* made,
                                       std::shared_ptr<const PreparedWork>* prepared) {
  const auto found = plan.Ahead.find(reading.HostDir);
  if (found == plan.Ahead.end()) return nullptr;
  const std::shared_ptr<Prefetch> prefetch = found->second;
  plan.Ahead.erase(found);
  std::shared_ptr<MetaJob> job;
  std::shared_ptr<const DirectoryReading> read_ahead;
  {
    std::unique_lock<std::mutex> hold(prefetch->Lock);
    if (prefetch->State == Prefetch::kQueued) {
      prefetch->State = Prefetch::kTaken;  // not started: read here and now
      return nullptr;
    }
    prefetch->Started.wait(hold, [&prefetch] { return prefetch->Job != nullptr; });
    if (files == nullptr) {
      if (prefetch->Metas == Prefetch::kDropped) return nullptr;  // read here and now
      prefetch->Metas = Prefetch::kWanted;
    }
    job = prefetch->Job;
    read_ahead = prefetch->Reading;
  }
  // Its turn has come: the pool no longer holds back from it.
  if (prefetch->Early) CallWholePool(job);
  HelpAndWait(*job);
  if (read_ahead.get() != &reading) return nullptr;
  if (files != nullptr) {
    std::unique_lock<std::mutex> hold(prefetch->Lock);
    if (prefetch->Entries == Prefetch::kNotBegun) {
      // The worker is yet to begin them: the entries are made here, from
      // the job, and the area prepared when it is listed.
      prefetch->Entries = Prefetch::kClaimed;
      return job;
    }
    prefetch->Started.wait(hold, [&prefetch] { return prefetch->Entries == Prefetch::kMade; });
    *files = std::move(prefetch->Files);
    *prepared = std::move(prefetch->Prepared);
    *made = true;
  }
  return job;
}

}  // namespace

std::shared_ptr<MetaJob> MetadataForSearch(const std::shared_ptr<const DirectoryReading>& reading,
                                           std::vector<std::uint32_t> wanted, std::vector<DirEntry>* every_file,
                                           bool* made, std::shared_ptr<const PreparedWork>* prepared) {
  *made = false;
  MainThreadPlan& plan = ThePlan();
  if (Prefetching()) {
    AdvancePlan(plan, reading->HostDir);
    // Only what was read of this very reading, of no output directory.
    const bool output = IsOutputDir(plan, *reading);
    std::shared_ptr<MetaJob> job = TakeReadAhead(plan, *reading, output ? nullptr : every_file, made, prepared);
    if (job != nullptr && !output) return job;
  }
  std::shared_ptr<MetaJob> job = StartMetaJob(reading, std::move(wanted));
  HelpAndWait(*job);
  return job;
}

void MarkOutputDirectory(const std::string& host_path) {
  const std::string parent = ParentOf(host_path);
  DirectoryId id;
  if (!parent.empty() && IdOf(parent, &id)) ThePlan().OutputDirs.insert(id);
}

void RestartReadAhead() {
  MainThreadPlan& plan = ThePlan();
  plan.Ahead.clear();
  plan.QueuedUpTo = plan.Cursor;
  for (std::size_t i = plan.Cursor; i < plan.Plan.size(); ++i) plan.Plan[i].Early = false;
}

void ClearReadAhead() {
  MainThreadPlan& plan = ThePlan();
  plan.Ahead.clear();
  plan.Plan.clear();
  plan.Cursor = 0;
  plan.QueuedUpTo = 0;
  plan.OutputDirs.clear();
}

}  // namespace internal

void PlanDirectorySearches(const std::vector<std::string>& area_directories,
                           const std::vector<std::string>& output_paths,
                           const std::vector<AreaPreparation>& preparations) {
  internal::MainThreadPlan& plan = internal::ThePlan();
  // Only marked here: the outputs are no inputs of the lists.
  const NoInputRead not_an_input;
  for (const std::string& output : output_paths) {
    std::string host_path;
    if (!output.empty() && ResolveForCreate(output, &host_path)) internal::MarkOutputDirectory(host_path);
  }
  plan.Plan.clear();
  plan.Ahead.clear();
  plan.Cursor = 0;
  plan.QueuedUpTo = 0;
  if (!internal::Prefetching()) return;
  internal::RefreshZoneCache();
  for (std::size_t i = 0; i < area_directories.size(); ++i) {
    const std::string& directory = area_directories[i];
    internal::DosPathParts parts;
    internal::PlannedArea area;
    if (i < preparations.size()) area.Preparation = preparations[i];
    if (!internal::SplitDosPath(directory, &parts)) continue;
    const internal::Drive& drive = *internal::DriveFor(parts.Letter);
    if (!internal::ResolveDirectory(drive, parts.Components, parts.Components.size(), &area.HostDir)) continue;
    if (!internal::IdOf(area.HostDir, &area.Id, &area.Bytes)) continue;
    plan.Plan.push_back(area);
  }
  internal::QueueAhead(plan);
}

}  // namespace host
