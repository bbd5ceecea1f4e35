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

// The lines of Files.Bbs kept for the listing, in one buffer: a comment or
// a file line as read, a continuation line as its text. Each line is one
// byte telling its kind and length (a line is at most 79 bytes) followed
// by its bytes, so a line costs one byte beside its text.
struct KeptLines {
  std::string Bytes;

  void Add(FilesBbsLineKind kind, const std::string& text);
};

// Reads kept lines in order.
class KeptLineReader {
 public:
  explicit KeptLineReader(const KeptLines& lines) : bytes_(lines.Bytes) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  // The kind of the line at hand (not at the end).
  FilesBbsLineKind Kind() const;
  // The text of the line at hand, put in *text (whose room is reused),
  // and the reader moved past it.
  void Take(std::string* text);
  // The same, the text in place (valid while the lines are).
  std::string_view Take();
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
// its kept lines and, for each file line in turn, the positions in the
// directory reading of the files its name matches.
struct FilesBbsWork : host::PreparedWork {
  FilesBbsReading Reading;
  bool Opened = false;
  long CommentCount = 0;
  KeptLines Lines;
  std::vector<std::uint32_t> Found;       // the positions, file line after file line
  std::vector<std::uint32_t> FoundCount;  // for each file line, how many of them are its
};

// Reads and matches the Files.Bbs against `directory` (the reading the
// listing's search returned). Safe from any thread.
std::shared_ptr<const FilesBbsWork> ReadAndMatchFilesBbs(const FilesBbsReading& reading,
                                                         const std::vector<host::DirEntry>& directory);

// The same, as the pool's preparation of the area's read-ahead.
host::AreaPreparation FilesBbsPreparation(const FilesBbsReading& reading);
