// Inside the platform layer only: what is kept of a host directory once it
// was read (its names, sorted as the DOS view needs them; directory_names.cc),
// the metadata of its entries, read in parallel (metadata_pool.cc), and the
// read-ahead of the areas to come (read_ahead.cc).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host.h"

namespace host {
namespace internal {

// One entry of a directory reading, eight bytes. The host name lies in the
// reading's name arena, so a reading costs no allocation per entry.
struct NameSlot {
  std::uint32_t Offset = 0;
  std::uint16_t Length = 0;
  std::uint8_t Type = 0;  // the dirent type (DT_*)
  bool Visible = false;   // a DOS 8.3 name and the first of its case twins
};

// One reading of a host directory: every entry but "." and "..", sorted by
// the name with a to z upper-cased, then by host-name bytes, so the first of
// a run of case twins is the one the DOS view sees. A reading is filled once
// and never changed after; it is dropped (never edited) when the directory
// changes.
struct DirectoryReading {
  std::string HostDir;
  bool Readable = false;  // the directory could be opened
  int OpenError = 0;      // the host's error when it could not
  int HostError = 0;  // why the host failed to read it (no descriptor, memory, a disk error): never kept
  std::uint64_t Device = 0, Inode = 0;  // the directory itself, whatever path led to it
  std::string Names;      // every host name, each ending in a NUL
  std::vector<NameSlot> Slots;

  std::mutex Lock;
  std::condition_variable Loaded;
  bool Ready = false;  // guarded by Lock until set; then read freely
};

inline const char* SlotName(const DirectoryReading& reading, const NameSlot& slot) {
  return reading.Names.data() + slot.Offset;
}

// A directory as the host knows it, whatever path led to it.
struct DirectoryId {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  bool operator<(const DirectoryId& other) const {
    return Device != other.Device ? Device < other.Device : Inode < other.Inode;
  }
};

// The identity of the directory `host_dir` (links followed), and with
// `bytes` the size of the directory itself; false when it cannot be had.
bool IdOf(const std::string& host_dir, DirectoryId* id, std::uint64_t* bytes = nullptr);

// The reading of a host directory: from the cache when it holds one,
// otherwise read now (and kept when the cache is on). Safe from any thread.
std::shared_ptr<const DirectoryReading> ReadNames(const std::string& host_dir);

// The position of the first slot whose upper-cased name is `upper`, or -1.
long FindSlot(const DirectoryReading& reading, const std::string& upper);

// The kind of an entry as a search sees it, from stat (links followed).
enum : std::uint8_t { kKindMissing = 0, kKindFile, kKindReadOnlyFile, kKindDirectory, kKindOther };

struct EntryMeta {
  std::int64_t Size = 0;
  std::uint32_t Time = 0;  // packed DOS date and time
  std::uint8_t Kind = kKindMissing;
};

// The metadata of some slots of one reading, read by whoever takes a chunk:
// the thread that started it, pool workers and a caller that waits for it.
struct MetaJob {
  std::shared_ptr<const DirectoryReading> Reading;
  std::vector<std::uint32_t> Slots;  // positions in the reading, in order
  std::vector<EntryMeta> Metas;      // one per position of Slots
  // The number of positions, fixed when the job starts: the threads that
  // take chunks look at it alone, so Slots and Metas can be let go once the
  // job is finished and its entries made.
  std::size_t Count = 0;
  int DirHandle = -1;
  std::atomic<std::size_t> Next{0};
  std::atomic<std::size_t> Done{0};
  std::mutex Lock;
  std::condition_variable Finished;
  bool IsFinished = false;  // guarded by Lock
};

// Starts reading the metadata of `slots`, with pool workers helping when
// there are enough of them (at most `most_helpers`); the caller then calls
// HelpAndWait.
std::shared_ptr<MetaJob> StartMetaJob(std::shared_ptr<const DirectoryReading> reading,
                                      std::vector<std::uint32_t> slots, std::size_t most_helpers = SIZE_MAX);

// Calls the whole pool to a job started with fewer helpers, when chunks of
// it are left.
void CallWholePool(const std::shared_ptr<MetaJob>& job);

// Reads chunks of the job until none is left, then waits for the others.
void HelpAndWait(MetaJob& job);

// Lets go of a finished job's positions and metadata (its entries were
// made); nothing may read them after.
void DropMetadata(MetaJob& job);

// The metadata that a search of `host_dir` uses for its visible slots
// `wanted` (in order): read ahead by the pool when the directory was
// planned and is no output directory, otherwise read now. With `every_file`
// (wanted is then every visible slot), the entries of a search of every
// name without directories are moved into it when the read-ahead made them
// too, and *made is set, with what the area's preparation made of them in
// *prepared.
std::shared_ptr<MetaJob> MetadataForSearch(const std::shared_ptr<const DirectoryReading>& reading,
                                           std::vector<std::uint32_t> wanted, std::vector<DirEntry>* every_file,
                                           bool* made, std::shared_ptr<const PreparedWork>* prepared);

// Appends the entries a search returns, in order, from the job's slots of
// the reading: those whose 8.3 form matches `pattern_form` (nullptr: every
// name), ordinary files always, directories when `mask` holds
// kAttrDirectory.
void CollectEntries(const DirectoryReading& reading, const MetaJob& job, const char* pattern_form,
                    std::uint8_t mask, std::vector<DirEntry>* found);

// Threads that read metadata, the caller included (1: no pool).
int SearchThreads();

// True when the directory cache is on. SetNameCache turns it on or off and
// drops every reading kept; DropAllReadings only drops them.
bool DirectoryCacheOn();
void SetNameCache(bool on);
void DropAllReadings();

// The read-ahead (main thread only). RestartReadAhead lets go of what was
// read ahead and reads the next areas again; ClearReadAhead forgets the
// plan and the output directories too.
void RestartReadAhead();
void ClearReadAhead();

// Runs `task` on a pool worker. Only called when SearchThreads() > 1.
void SubmitToPool(std::function<void()> task);

}  // namespace internal
}  // namespace host
