// An area's Files.Bbs read and matched against the area's directory
// reading, before any of its lines is written: on the main thread when the
// area is listed, or ahead by the pool while the areas before it are
// written (both by the same routine, so both give the same lines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "areas/files_bbs_line.h"
#include "platform/host.h"

// The lines of Files.Bbs kept for the listing, in one buffer: a comment or
// a file line as read, a continuation line as its text.
struct KeptLines {
  struct Line {
    std::size_t Offset = 0;  // in Bytes
    std::uint32_t Length = 0;
    FilesBbsLineKind Kind = FilesBbsLineKind::Comment;
  };
  std::string Bytes;
  std::vector<Line> Lines;

  // The text of line `at`, put in *text (whose room is reused).
  void TextOf(std::size_t at, std::string* text) const {
    text->assign(Bytes, Lines[at].Offset, Lines[at].Length);
  }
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
  std::vector<std::uint32_t> Found;  // the positions, file line after file line
  std::vector<std::size_t> FoundEnd;  // for each file line, where its positions end in Found
};

// Reads and matches the Files.Bbs against `directory` (the reading the
// listing's search returned). Safe from any thread.
std::shared_ptr<const FilesBbsWork> ReadAndMatchFilesBbs(const FilesBbsReading& reading,
                                                         const std::vector<host::DirEntry>& directory);

// The same, as the pool's preparation of the area's read-ahead.
host::AreaPreparation FilesBbsPreparation(const FilesBbsReading& reading);
