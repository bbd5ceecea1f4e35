// metadata_floor: the least a lister must do to know every file's size and
// date, as a yardstick for the bench. One thread reads each directory with
// getdents64; the names are cut into chunks of 256 that THREADS threads
// stat with fstatat, while the next directory is read. It prints the
// number of files and their bytes.
//
// Usage: metadata_floor THREADS DIR...
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kChunk = 256;

struct linux_dirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

// One directory's names, one NUL after each, and the start of each.
struct Directory {
  int Handle = -1;
  std::string Names;
  std::vector<std::uint32_t> Starts;
};

struct Chunk {
  std::shared_ptr<Directory> Dir;
  std::size_t From = 0, To = 0;
};

struct Queue {
  std::mutex Lock;
  std::condition_variable Wake;
  std::deque<Chunk> Chunks;
  bool Done = false;
};

std::atomic<long> files{0};
std::atomic<long long> bytes{0};

void Stat(const Chunk& chunk) {
  long count = 0;
  long long size = 0;
  for (std::size_t i = chunk.From; i < chunk.To; ++i) {
    struct stat st;
    if (fstatat(chunk.Dir->Handle, chunk.Dir->Names.data() + chunk.Dir->Starts[i], &st, 0) == 0 &&
        S_ISREG(st.st_mode)) {
      ++count;
      size += st.st_size;
    }
  }
  files += count;
  bytes += size;
}

void Work(Queue& queue) {
  for (;;) {
    Chunk chunk;
    {
      std::unique_lock<std::mutex> hold(queue.Lock);
      queue.Wake.wait(hold, [&queue] { return queue.Done || !queue.Chunks.empty(); });
      if (queue.Chunks.empty()) return;
      chunk = std::move(queue.Chunks.front());
      queue.Chunks.pop_front();
    }
    Stat(chunk);
  }
}

std::shared_ptr<Directory> ReadDirectory(const char* path) {
  auto dir = std::make_shared<Directory>();
  dir->Handle = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir->Handle < 0) return dir;
  alignas(8) char buffer[64 * 1024];
  for (;;) {
    const long got = syscall(SYS_getdents64, dir->Handle, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const linux_dirent64*>(buffer + at);
      at += entry->d_reclen;
      if (entry->d_name[0] == '.' && (entry->d_name[1] == '\0' || (entry->d_name[1] == '.' && entry->d_name[2] == '\0')))
        continue;
      dir->Starts.push_back(static_cast<std::uint32_t>(dir->Names.size()));
      dir->Names.append(entry->d_name, std::strlen(entry->d_name) + 1);
    }
  }
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: metadata_floor THREADS DIR...\n");
    return 2;
  }
  const int threads = std::atoi(argv[1]);
  Queue queue;
  std::vector<std::thread> workers;
  for (int i = 1; i < threads; ++i) workers.emplace_back([&queue] { Work(queue); });
  std::vector<std::shared_ptr<Directory>> read;
  for (int a = 2; a < argc; ++a) {
    std::shared_ptr<Directory> dir = ReadDirectory(argv[a]);
    read.push_back(dir);
    const std::size_t count = dir->Starts.size();
    if (threads == 1) {
      Stat({dir, 0, count});
      continue;
    }
    {
      std::lock_guard<std::mutex> hold(queue.Lock);
      for (std::size_t from = 0; from < count; from += kChunk)
        queue.Chunks.push_back({dir, from, std::min(from + kChunk, count)});
    }
    queue.Wake.notify_all();
  }
  {
    std::lock_guard<std::mutex> hold(queue.Lock);
    queue.Done = true;
  }
  queue.Wake.notify_all();
  Work(queue);  // the reading thread helps with what is left
  for (std::thread& worker : workers) worker.join();
  for (const auto& dir : read)
    if (dir->Handle >= 0) close(dir->Handle);
  std::printf("%ld files, %lld bytes\n", files.load(), bytes.load());
  return 0;
}
