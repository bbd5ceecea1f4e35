// Directory locks: all of a schedule's directories or none, each once, and
// the one another run keeps named after the wait.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

namespace {

class DirectoryLocksTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root() + ";D=" + tree.Root() + "/B", true, tree.Root(), &bad));
    tree.MakeDir("A");
    tree.MakeDir("B");
    setenv("VELLUMEX_LOCK_WAIT", "0", 1);
  }
  void TearDown() override {
    unsetenv("VELLUMEX_LOCK_WAIT");
    HostTest::TearDown();
  }

  // Whether another open of the directory could lock it now.
  bool Free(const std::string& relative) {
    const int handle = open(tree.Path(relative).c_str(), O_RDONLY | O_DIRECTORY);
    const bool free = flock(handle, LOCK_EX | LOCK_NB) == 0;
    close(handle);
    return free;
  }

};

TEST_F(DirectoryLocksTest, LocksEachDirectoryOnceHoweverItIsNamed) {
  host::DirectoryLocks locks;
  // B named three ways (and a directory that does not resolve) would wait
  // for itself if it were locked twice.
  EXPECT_EQ(host::LockDirectories({"C:\\B\\", "C:\\A\\", "D:\\", "c:\\b\\", "C:\\NOSUCH\\"}, &locks), -1);
  EXPECT_EQ(locks.Handles.size(), 2u);
  EXPECT_FALSE(Free("A"));
  EXPECT_FALSE(Free("B"));
  host::UnlockDirectories(&locks);
  EXPECT_TRUE(Free("A"));
  EXPECT_TRUE(Free("B"));
}

TEST_F(DirectoryLocksTest, ADirectoryHeldElsewhereIsNamedAndNoneStaysLocked) {
  const int other = open(tree.Path("B").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  host::DirectoryLocks locks;
  EXPECT_EQ(host::LockDirectories({"C:\\A\\", "C:\\B\\"}, &locks), 1);
  EXPECT_TRUE(locks.Handles.empty());
  EXPECT_TRUE(Free("A"));

  // The holder lets go within the wait (a child sharing the lock ends):
  // a later try takes them all.
  setenv("VELLUMEX_LOCK_WAIT", "5", 1);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    usleep(300000);
    _exit(0);
  }
  close(other);  // the child's copy keeps the lock until it ends
  EXPECT_EQ(host::LockDirectories({"C:\\A\\", "C:\\B\\"}, &locks), -1);
  EXPECT_EQ(locks.Handles.size(), 2u);
  int status = 0;
  waitpid(child, &status, 0);
}

// VELLUMEX_LOCK_WAIT: a decimal number of any length, else the 600
// seconds of the default.
TEST_F(DirectoryLocksTest, TheWaitIsANumberOfAnyLengthOrTheDefault) {
  struct WaitCase {
    const char* Value;
    long Seconds;
    bool Set;
  };
  const WaitCase cases[] = {
      {"5", 5, true},
      {"0", 0, true},
      {"0000000000007", 7, true},                 // thirteen digits
      {"999999999", 999999999, true},
      {"1000000000", 999999999, true},            // past some 31 years: the longest
      {"99999999999999999999999", 999999999, true},
      {"", 600, false},
      {"5m", 600, false},
      {"-5", 600, false},
      {" 5", 600, false},
      {"+5", 600, false},
  };
  for (const WaitCase& c : cases) {
    setenv("VELLUMEX_LOCK_WAIT", c.Value, 1);
    EXPECT_EQ(host::LockWaitSeconds(), c.Seconds) << c.Value;
    EXPECT_EQ(host::LockWaitIsSet(), c.Set) << c.Value;
  }
}

}  // namespace
