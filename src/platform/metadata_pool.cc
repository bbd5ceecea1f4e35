// The small pool of threads that reads the sizes, times and types of a
// directory's entries: the metadata of one directory is cut into chunks
// that any thread takes, so a large directory is read by several threads
// and the areas to come are read while the current one is written.
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <system_error>
#include <thread>

#include "platform/directory_reading.h"
#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace internal {
namespace {

// Workers sleep on one shared task queue, and a metadata job puts helper tasks there that claim
// ranges of entries through the atomic Next. The thread calling HelpAndWait claims ranges too, so
// a job completes even with no workers. Done adds up the entries handled, and whoever brings it to
// Count closes the directory and wakes the waiters. SetSearchThreads stops the old workers before
// it starts new ones.
constexpr std::size_t kChunk = 256;
constexpr int kMaxThreads = 64;

struct Pool {
  std::mutex Lock;
  std::condition_variable Wake;
  std::deque<std::function<void()>> Tasks;
  std::vector<std::thread> Workers;
  bool Stopping = false;
  int Threads = 1;  // the caller included

  void Stop() {
    {
      std::lock_guard<std::mutex> hold(Lock);
      // Set under the lock, so a worker that has just found nothing to do cannot miss the wake-up
      // between its test and its sleep.
      Stopping = true;
    }
    Wake.notify_all();
    for (std::thread& worker : Workers) worker.join();
    Workers.clear();
    Tasks.clear();
    Stopping = false;
  }

  void Work() {
    KeepSignalsOut();
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> hold(Lock);
        Wake.wait(hold, [this] { return Stopping || !Tasks.empty(); });
        // Stopping wins over queued tasks: those not yet taken are discarded by Stop, while one
        // already running is finished before join returns.
        if (Stopping) return;
        task = std::move(Tasks.front());
        Tasks.pop_front();
      }
      // Run without the lock, so other workers can take tasks and a task may itself submit more.
      task();
    }
  }
};

// Never destroyed: workers may still wait on it while the process exits.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

EntryMeta MetaOf(const struct stat& st) {
  EntryMeta meta;
  if (S_ISDIR(st.st_mode)) {
    meta.Kind = kKindDirectory;
  } else if (S_ISREG(st.st_mode)) {
    // Judged by the owner's write bit alone, not by whether this process may write the file.
    meta.Kind = (st.st_mode & S_IWUSR) == 0 ? kKindReadOnlyFile : kKindFile;
    meta.Size = static_cast<std::int64_t>(st.st_size);
  } else {
    meta.Kind = kKindOther;
  }
  meta.Time = PackTimeCached(static_cast<std::int64_t>(st.st_mtime));
  return meta;
}

// Reads one chunk; true when it was the job's last.
bool RunChunk(MetaJob& job, std::size_t from) {
  const std::size_t to = std::min(from + kChunk, job.Count);
  const DirectoryReading& reading = *job.Reading;
  for (std::size_t i = from; i < to; ++i) {
    const NameSlot& slot = reading.Slots[job.Slots[i]];
    struct stat st;
    // Flag 0 follows links, so a link gets its target's type, size and time. An entry that fails
    // keeps its default EntryMeta.
    if (job.DirHandle >= 0 && fstatat(job.DirHandle, SlotName(reading, slot), &st, 0) == 0) {
      job.Metas[i] = MetaOf(st);
    } else if (job.DirHandle >= 0) {
      NoteUnreadInput(errno, JoinHost(reading.HostDir, SlotName(reading, slot)));
    }
  }
  // fetch_add returns the sum before this chunk, so just one thread sees the total reached. With
  // 600 entries the chunks hold 256, 256 and 88, and whichever ends last gets 600.
  return job.Done.fetch_add(to - from) + (to - from) == job.Count;
}

void Finish(MetaJob& job) {
  // No other thread still uses the handle here, since all entries have been counted as done.
  if (job.DirHandle >= 0) close(job.DirHandle);
  job.DirHandle = -1;
  {
    std::lock_guard<std::mutex> hold(job.Lock);
    job.IsFinished = true;
  }
  job.Finished.notify_all();
}

void TakeChunks(MetaJob& job) {
  for (;;) {
    const std::size_t from = job.Next.fetch_add(kChunk);
    if (from >= job.Count) return;
    if (RunChunk(job, from)) Finish(job);
  }
}

int CoresAvailable() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace

int SearchThreads() { return ThePool().Threads; }

void SubmitToPool(std::function<void()> task) {
  Pool& pool = ThePool();
  {
    std::lock_guard<std::mutex> hold(pool.Lock);
    pool.Tasks.push_back(std::move(task));
  }
  pool.Wake.notify_one();
}

std::shared_ptr<MetaJob> StartMetaJob(std::shared_ptr<const DirectoryReading> reading,
                                      std::vector<std::uint32_t> slots, std::size_t most_helpers) {
  auto job = std::make_shared<MetaJob>();
  job->Reading = std::move(reading);
  job->Slots = std::move(slots);
  job->Count = job->Slots.size();
  job->Metas.resize(job->Count);
  if (job->Count == 0) {
    job->IsFinished = true;
    return job;
  }
  job->DirHandle = open(job->Reading->HostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The job still runs without a handle: its chunks are counted but left at their defaults, so
  // waiters are released.
  if (job->DirHandle < 0) NoteUnreadInput(errno, job->Reading->HostDir);
  const std::size_t chunks = (job->Count + kChunk - 1) / kChunk;
  // The caller takes chunks as well, hence one less on both counts: 600 entries make 3 chunks and
  // need at most 2 helpers.
  const std::size_t helpers =
      std::min({chunks - 1, static_cast<std::size_t>(SearchThreads() - 1), most_helpers});
  for (std::size_t i = 0; i < helpers; ++i) SubmitToPool([job] { TakeChunks(*job); });
  return job;
}

void CallWholePool(const std::shared_ptr<MetaJob>& job) {
  // Merely saves pointless tasks; a helper that comes too late finds Next past Count and returns.
  if (job->Next.load() >= job->Count) return;
  for (int i = 1; i < SearchThreads(); ++i) SubmitToPool([job] { TakeChunks(*job); });
}

void HelpAndWait(MetaJob& job) {
  TakeChunks(job);
  std::unique_lock<std::mutex> hold(job.Lock);
  job.Finished.wait(hold, [&job] { return job.IsFinished; });
}

void DropMetadata(MetaJob& job) {
  // Swapping with an empty vector releases the memory, which clear() would keep. Count stays, so a
  // late helper returns before it touches the emptied vectors; the job must be finished first.
  std::vector<std::uint32_t>().swap(job.Slots);
  std::vector<EntryMeta>().swap(job.Metas);
}

}  // namespace internal

void SetSearchThreads(int count) {
  internal::Pool& pool = internal::ThePool();
  pool.Stop();
  if (count < 1) count = 1;
  if (count > internal::kMaxThreads) count = internal::kMaxThreads;
  // A host that gives no more threads gets a smaller pool, down to none.
  for (int i = 1; i < count; ++i) {
    try {
      pool.Workers.emplace_back([&pool] { pool.Work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  // Counts the workers that really started, plus the caller.
  pool.Threads = 1 + static_cast<int>(pool.Workers.size());
}

int DefaultSearchThreads() { return std::min(internal::CoresAvailable(), 8); }

}  // namespace host
