// The name reading of host directories: each directory's names read once,
// sorted as the DOS view needs them and found by their upper-cased form;
// one reading per directory per run while the cache is on, shared by the
// directory search, the case-insensitive path resolution and the existence
// tests, and dropped when the directory changes.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "platform/directory_reading.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {
namespace internal {
namespace {

// The readings kept for the whole run: any thread reads and adds them, so
// Readings is touched only with Lock held.
struct SharedReadings {
  std::atomic<bool> On{false};
  std::mutex Lock;
  std::unordered_map<std::string, std::shared_ptr<DirectoryReading>> Readings;
};

// Never destroyed: pool workers may still use it while the process exits.
SharedReadings& TheReadings() {
  static SharedReadings* readings = new SharedReadings;
  return *readings;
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

// A slot sorted with a key beside it (the first 8 bytes upper-cased,
// big-endian: it orders most pairs alone), which the reading then does
// without.
struct KeyedSlot {
  std::uint64_t Key;
  NameSlot Slot;
};

// Readings of fewer names are sorted by comparing them; larger ones by
// their keys' bytes first.
constexpr std::size_t kFewForRadix = 4096;

// Orders the slots by their keys, a byte at a time from the lowest, each
// pass keeping the order of the one before; a byte all keys share is
// passed over.
void SortByKey(std::vector<KeyedSlot>* keyed) {
  std::vector<std::size_t> counts(8 * 256, 0);
  for (const KeyedSlot& slot : *keyed)
    for (unsigned byte = 0; byte < 8; ++byte) ++counts[byte * 256 + ((slot.Key >> (8 * byte)) & 0xff)];
  std::vector<KeyedSlot> other(keyed->size());
  for (unsigned byte = 0; byte < 8; ++byte) {
    std::size_t* count = &counts[byte * 256];
    const unsigned shift = 8 * byte;
    if (count[(keyed->front().Key >> shift) & 0xff] == keyed->size()) continue;
    std::size_t at = 0;
    for (unsigned value = 0; value < 256; ++value) {
      const std::size_t here = count[value];
      count[value] = at;
      at += here;
    }
    for (const KeyedSlot& slot : *keyed) other[count[(slot.Key >> shift) & 0xff]++] = slot;
    keyed->swap(other);
  }
}

// The host failed `reading` with `code`: kept for the run to ask for when
// it says the host could not read it (no descriptor or memory, a disk
// error), which also keeps the reading out of the cache.
void NoteFailedReading(DirectoryReading* reading, int code) {
  if (HostFailedToRead(code)) reading->HostError = code;
  NoteUnreadInput(code, reading->HostDir);
}

void Load(DirectoryReading* reading) {
  DIR* handle = opendir(reading->HostDir.c_str());
  if (handle == nullptr) {
    reading->OpenError = errno;
    NoteFailedReading(reading, errno);
    return;
  }
  reading->Readable = true;
  struct stat st;
  if (fstat(dirfd(handle), &st) == 0) {
    reading->Device = static_cast<std::uint64_t>(st.st_dev);
    reading->Inode = static_cast<std::uint64_t>(st.st_ino);
  }
  std::vector<KeyedSlot> keyed;
  // readdir leaves errno as it was at the end, and sets it when it fails;
  // cleared before each call, as what the loop does between them may set it.
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(handle);
    if (entry == nullptr) break;
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    NameSlot slot;
    slot.Offset = static_cast<std::uint32_t>(reading->Names.size());
    slot.Length = static_cast<std::uint16_t>(std::strlen(name));
    slot.Type = entry->d_type;
    slot.Visible = IsDosName(name, slot.Length);  // while the name is at hand; twins are left out below
    reading->Names.append(name, slot.Length + 1u);  // with its NUL, for the host calls
    keyed.push_back({KeyOf(name, slot.Length), slot});
  }
  if (errno != 0) NoteFailedReading(reading, errno);
  closedir(handle);

  const char* names = reading->Names.data();
  auto before = [names](const KeyedSlot& x, const KeyedSlot& y) {
    if (x.Key != y.Key) return x.Key < y.Key;
    const NameSlot& a = x.Slot;
    const NameSlot& b = y.Slot;
    const int order = CompareUpper(names + a.Offset, a.Length, names + b.Offset, b.Length);
    if (order != 0) return order < 0;
    return CompareBytes(names + a.Offset, a.Length, names + b.Offset, b.Length) < 0;
  };
  if (keyed.size() < kFewForRadix) {
    std::sort(keyed.begin(), keyed.end(), before);
  } else {
    // By the keys first, then each run of one key by the names.
    SortByKey(&keyed);
    for (std::size_t from = 0; from < keyed.size();) {
      std::size_t to = from + 1;
      while (to < keyed.size() && keyed[to].Key == keyed[from].Key) ++to;
      if (to - from > 1) std::sort(keyed.begin() + static_cast<long>(from), keyed.begin() + static_cast<long>(to), before);
      from = to;
    }
  }
  // A case twin of the name before it is not seen; twins have the same
  // key, so only names with the key of the one before are compared.
  reading->Slots.reserve(keyed.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    NameSlot slot = keyed[i].Slot;
    if (i > 0 && keyed[i].Key == keyed[i - 1].Key) {
      const NameSlot& before = keyed[i - 1].Slot;
      if (CompareUpper(names + slot.Offset, slot.Length, names + before.Offset, before.Length) == 0)
        slot.Visible = false;
    }
    reading->Slots.push_back(slot);
  }
  std::vector<KeyedSlot>().swap(keyed);
}

}  // namespace

bool IdOf(const std::string& host_dir, DirectoryId* id, std::uint64_t* bytes) {
  struct stat st;
  if (stat(host_dir.c_str(), &st) != 0) return false;
  id->Device = static_cast<std::uint64_t>(st.st_dev);
  id->Inode = static_cast<std::uint64_t>(st.st_ino);
  if (bytes != nullptr) *bytes = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

bool DirectoryCacheOn() { return TheReadings().On; }

void SetNameCache(bool on) {
  DropAllReadings();
  TheReadings().On = on;
}

std::shared_ptr<const DirectoryReading> ReadNames(const std::string& host_dir) {
  SharedReadings& shared = TheReadings();
  if (!shared.On) {
    auto reading = std::make_shared<DirectoryReading>();
    reading->HostDir = host_dir;
    Load(reading.get());
    reading->Ready = true;
    return reading;
  }
  std::shared_ptr<DirectoryReading> reading;
  bool mine = false;
  {
    std::lock_guard<std::mutex> hold(shared.Lock);
    std::shared_ptr<DirectoryReading>& kept = shared.Readings[host_dir];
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
    // What the host failed to read is read again when next asked for: the
    // failure is told once, to the schedule that met it, and a later
    // schedule must not take the directory for empty or missing.
    if (reading->HostError != 0) {
      std::lock_guard<std::mutex> hold(shared.Lock);
      const auto kept = shared.Readings.find(host_dir);
      if (kept != shared.Readings.end() && kept->second == reading) shared.Readings.erase(kept);
    }
  } else {
    std::unique_lock<std::mutex> hold(reading->Lock);
    reading->Loaded.wait(hold, [&reading] { return reading->Ready; });
    // Each reader of a failed reading tells it: the one that loaded it may
    // have been reading for no input.
    if (reading->HostError != 0) NoteUnreadInput(reading->HostError, reading->HostDir);
  }
  return reading;
}

long FindSlot(const DirectoryReading& reading, const std::string& upper) {
  const char* names = reading.Names.data();
  const auto at = std::lower_bound(reading.Slots.begin(), reading.Slots.end(), upper,
                                   [names](const NameSlot& slot, const std::string& wanted) {
                                     return CompareUpper(names + slot.Offset, slot.Length, wanted.data(),
                                                         wanted.size()) < 0;
                                   });
  if (at == reading.Slots.end() ||
      CompareUpper(names + at->Offset, at->Length, upper.data(), upper.size()) != 0)
    return -1;
  return static_cast<long>(at - reading.Slots.begin());
}

void DropReadings(const std::string& host_path) {
  SharedReadings& shared = TheReadings();
  if (!shared.On) return;
  const std::string parent = ParentOf(host_path);
  DirectoryId id;
  const bool known = !parent.empty() && IdOf(parent, &id);
  std::lock_guard<std::mutex> hold(shared.Lock);
  shared.Readings.erase(host_path);
  shared.Readings.erase(parent);
  if (!known) return;
  // The same directory may have been reached by another path (a link).
  for (auto it = shared.Readings.begin(); it != shared.Readings.end();) {
    DirectoryReading& reading = *it->second;
    bool same = true;  // one still being read is let go as well
    {
      std::lock_guard<std::mutex> hold_reading(reading.Lock);
      if (reading.Ready) same = reading.Device == id.Device && reading.Inode == id.Inode;
    }
    it = same ? shared.Readings.erase(it) : std::next(it);
  }
}

void DropAllReadings() {
  SharedReadings& shared = TheReadings();
  std::lock_guard<std::mutex> hold(shared.Lock);
  shared.Readings.clear();
}

}  // namespace internal
}  // namespace host
