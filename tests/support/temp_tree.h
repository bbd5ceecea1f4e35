// Temporary trees on the real file system for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The host path of the tree's root (no trailing slash).
  const std::string& Root() const { return root_; }
  // Root() + "/" + relative.
  std::string Path(const std::string& relative) const;

  // Writes `bytes` to the file (parent directories created).
  void Write(const std::string& relative, const std::string& bytes) const;
  void MakeDir(const std::string& relative) const;
  // Sets the modification time, seconds since 1970.
  void SetTime(const std::string& relative, std::int64_t epoch_seconds) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // The names in a directory of the tree, hidden ones included, sorted.
  std::vector<std::string> Entries(const std::string& relative) const;

 private:
  std::string root_;
};

// Seconds since 1970 of a UTC date and time (tests run with TZ=UTC).
std::int64_t UtcSeconds(int year, int month, int day, int hour = 0, int minute = 0,
                        int second = 0);

// Reads a whole host file ("" when missing).
std::string ReadHostFile(const std::string& path);
