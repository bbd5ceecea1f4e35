// The files this run wrote and put in place (the lists), known by the file
// each one is: what the run hands on to an archiver must be one of them,
// not whatever another user has put at the name since.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/host_internal.h"

namespace host {
namespace internal {
namespace {

struct WrittenFiles {
  std::mutex Lock;
  std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> Files;
};

WrittenFiles& Written() {
  static WrittenFiles* written = new WrittenFiles;
  return *written;
}

}  // namespace

void RecordWrittenFile(const std::string& host_path, std::uint64_t device, std::uint64_t inode) {
  if (inode == 0) return;
  WrittenFiles& written = Written();
  std::lock_guard<std::mutex> held(written.Lock);
  written.Files[host_path] = {device, inode};
}

bool WrittenFileAt(const std::string& host_path, std::uint64_t* device, std::uint64_t* inode) {
  WrittenFiles& written = Written();
  std::lock_guard<std::mutex> held(written.Lock);
  const auto found = written.Files.find(host_path);
  if (found == written.Files.end()) return false;
  *device = found->second.first;
  *inode = found->second.second;
  return true;
}

}  // namespace internal
}  // namespace host
