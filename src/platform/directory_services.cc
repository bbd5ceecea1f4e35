// The directory services as a whole: how they start (the cache and the
// pool's size from the environment) and what they are told of changes. An
// entry the program creates, renames or deletes drops what was read of its
// directory and marks that directory as one holding outputs; an outside
// program that ran drops every reading.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/directory_reading.h"
#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace internal {

void EntryChanged(const std::string& host_path) {
  MarkOutputDirectory(host_path);
  DropReadings(host_path);
}

void ForgetAllDirectories() {
  DropAllReadings();
  RestartReadAhead();
}

}  // namespace internal

void SetDirectoryCache(bool on) {
  internal::ClearReadAhead();
  internal::SetNameCache(on);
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

void StopDirectoryServices() { SetSearchThreads(1); }

}  // namespace host
