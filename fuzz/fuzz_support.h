// What every fuzz target shares: a temporary tree made once per process and
// mapped as drive C, the console captured, and a fresh RunState per input.
// Nothing of one input is left for the next: every file an input writes is
// rewritten or removed before the next one runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "run/run_state.h"

namespace fuzz {

// Stops the process with a message that libFuzzer reports as a crash: a
// broken invariant is a finding like any sanitizer report.
[[noreturn]] inline void Broken(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "fuzz invariant broken: %s %s\n", what, detail.c_str());
  std::abort();
}

inline void Expect(bool condition, const char* what, const std::string& detail = "") {
  if (!condition) Broken(what, detail);
}

// The tree of one fuzzing process. Made on first use, removed at exit.
class FuzzTree {
 public:
  static FuzzTree& Get();

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  // Writes the bytes to the host file (parent directories created).
  void Write(const std::string& relative, const std::string& bytes) const;
  void MakeDir(const std::string& relative) const;
  void Remove(const std::string& relative) const;
  void SetTime(const std::string& relative, std::int64_t epoch_seconds) const;
  void ReadOnly(const std::string& relative) const;
  void Fifo(const std::string& relative) const;
  void Symlink(const std::string& target, const std::string& relative) const;

 private:
  FuzzTree();
  std::string root_;
};

// Drive C mapped to the tree, the host's working directory being its root;
// the console captured into a string that is emptied for every input; the
// clock frozen and local time UTC.
void PrepareHost(std::string* console);

// A fresh run record per input, on the heap (the area table is large).
inline std::unique_ptr<RunState> FreshRun() { return std::make_unique<RunState>(); }

// The text of a file as the program reads it, modelled on the whole text
// at once: it ends at Ctrl-Z, and a UTF-8 text is converted to CP437 with
// its byte-order mark dropped.
inline std::string TextAsRead(const std::string& bytes) {
  const std::string text = bytes.substr(0, bytes.find('\x1a'));
  host::Utf8Check check;
  host::CheckUtf8(&check, text.data(), text.size());
  if (!host::ReadsAsUtf8(check)) return text;
  const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::string converted;
  host::AppendUtf8AsCp437(text.data() + start, text.size() - start, &converted);
  return converted;
}

// The lines of a text as the program's line rules give them, modelled
// plainly: a line ends at CR LF, a lone CR or a lone LF; Ctrl-Z ends the
// text; a line keeps its first `max` bytes (of the text as read).
inline std::vector<std::string> TextLines(const std::string& file_bytes, std::size_t max) {
  const std::string bytes = TextAsRead(file_bytes);
  const std::size_t end = bytes.size();
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < end) {
    std::size_t stop = at;
    while (stop < end && bytes[stop] != '\r' && bytes[stop] != '\n') ++stop;
    lines.push_back(bytes.substr(at, std::min(stop - at, max)));
    at = stop;
    if (at < end) {
      const char first = bytes[at++];
      if (first == '\r' && at < end && bytes[at] == '\n') ++at;
    }
  }
  return lines;
}

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
