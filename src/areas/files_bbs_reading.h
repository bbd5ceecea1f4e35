// An area's Files.Bbs read and matched against the area's directory
// reading, before any of its lines is written: on the main thread when the
// area is listed, or ahead by the pool while the areas before it are
// written (both by the same routine, so both give the same lines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "areas/files_bbs_line.h"
#include "platform/host.h"

// The lines of Files.Bbs kept for the listing, in one buffer, each as one
// byte telling its kind followed by what the listing needs of it: a comment
// as read and a continuation line as its text (its length in that first
// byte, a line being at most 79 bytes); a file line as the positions in the
// directory reading of the files its name matched, its description and,
// only when it matched none, its name.
struct KeptLines {
  std::string Bytes;

  void Add(FilesBbsLineKind kind, const std::string& text);
  // A file line: its name, its description (empty when it gives none) and
  // the files it matched.
  void AddFile(std::string_view name, std::string_view description, const std::vector<std::size_t>& found);
};

// A file line as it was kept, its texts in place (valid while the lines
// are).
struct KeptFileLine {
  std::string_view Name;  // only when the line matched no file
  std::string_view Description;
  bool Described = true;  // false when the line gives none (then Description is kNoDescription)
  std::size_t FoundCount = 0;
  const char* Found = nullptr;  // FoundCount positions, four bytes each

  std::uint32_t FoundAt(std::size_t i) const;
};

// Reads kept lines in order.
class KeptLineReader {
 public:
  explicit KeptLineReader(const KeptLines& lines) : bytes_(lines.Bytes) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  // The kind of the line at hand (not at the end).
  FilesBbsLineKind Kind() const;
  // The text of the comment or continuation line at hand, put in *text
  // (whose room is reused), and the reader moved past it.
  void Take(std::string* text);
  // The file line at hand, and the reader moved past it.
  void TakeFile(KeptFileLine* line);
  // Moves past the line at hand.
  void Skip();

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// A Files.Bbs and the settings it is read with.
struct FilesBbsReading {
  std::string Path;  // the Files.Bbs as the area names it
  bool MultiLine = false;
  bool NoComments = false;
  bool NoDate = false;
  bool operator==(const FilesBbsReading& other) const {
    return Path == other.Path && MultiLine == other.MultiLine && NoComments == other.NoComments &&
           NoDate == other.NoDate;
  }
};

// A Files.Bbs read: whether it could be opened, its comment lines counted,
// and its kept lines, each file line's name matched.
struct FilesBbsWork : host::PreparedWork {
  FilesBbsReading Reading;
  bool Opened = false;
  long CommentCount = 0;
  KeptLines Lines;
};

// Reads and matches the Files.Bbs against `directory` (the reading the
// listing's search returned). Safe from any thread.
std::shared_ptr<const FilesBbsWork> ReadAndMatchFilesBbs(const FilesBbsReading& reading,
                                                         const std::vector<host::DirEntry>& directory);

// The same, as the pool's preparation of the area's read-ahead.
host::AreaPreparation FilesBbsPreparation(const FilesBbsReading& reading);
