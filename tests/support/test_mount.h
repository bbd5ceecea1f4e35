// A file system (or a file) mounted for one test, and taken away again at
// the end of the scope that holds it: root with mount rights only.
#pragma once

#include <string>

class TestMount {
 public:
  // mount(2) with these arguments; Mounted() tells whether it took.
  TestMount(const std::string& source, const std::string& target, const char* type, unsigned long flags,
            const std::string& options);
  ~TestMount();
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;

  // The source and type of a file system in memory (options "size=64k").
  static constexpr const char* kTmpfs = "tmpfs";

  bool Mounted() const { return mounted_; }
  // Takes it away now, as a disc is let go while a program still holds one
  // of its directories open (the program keeps reading that one).
  void Detach();
  // The host's reason when it did not.
  const std::string& Why() const { return why_; }

 private:
  std::string target_;
  bool mounted_ = false;
  std::string why_;
};
