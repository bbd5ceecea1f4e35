// Running the command interpreter and host programs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "support/host_test.h"
#include "platform/host_internal.h"
#include "support/temp_tree.h"

namespace {

class ProcessesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // A script that records its arguments, one per line.
    tree.Write("bin/recorder", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                    tree.Path("args.txt") + "\"\nexit 3\n");
    chmod(tree.Path("bin/recorder").c_str(), 0755);
    tree.Write("bin/plain", "#!/bin/sh\nexit 0\n");
    chmod(tree.Path("bin/plain").c_str(), 0644);
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    setenv("PATH", (tree.Path("bin") + ":" + saved_path_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    HostTest::TearDown();
  }

  std::string saved_path_;
};

TEST_F(ProcessesTest, TheInterpreterGetsExactlyOneArgument) {
  EXPECT_EQ(host::RunCommandInterpreter(tree.Path("bin/recorder"), "/c PKZIP -a X.ZIP  *.LST"),
            host::kStartOk);
  EXPECT_EQ(tree.Read("args.txt"), "/c PKZIP -a X.ZIP  *.LST\n");
  EXPECT_EQ(host::RunCommandInterpreter("recorder", "/c ARC a \"x y\""), host::kStartOk);
  EXPECT_EQ(tree.Read("args.txt"), "/c ARC a \"x y\"\n");
}

TEST_F(ProcessesTest, AnInterpreterThatCannotStartIsCodeTwo) {
  EXPECT_EQ(host::RunCommandInterpreter("", "/c X"), host::kStartNotFound);
  EXPECT_EQ(host::RunCommandInterpreter(tree.Path("bin/missing"), "/c X"), host::kStartNotFound);
  EXPECT_EQ(host::RunCommandInterpreter("no-such-interpreter-here", "/c X"),
            host::kStartNotFound);
  EXPECT_EQ(host::RunCommandInterpreter(tree.Path("bin"), "/c X"), host::kStartNotFound);
  if (geteuid() != 0) {
    EXPECT_EQ(host::RunCommandInterpreter(tree.Path("bin/plain"), "/c X"), host::kStartNotFound);
  }
  EXPECT_EQ(host::RunCommandInterpreter("plain", "/c X"), host::kStartNotFound);
}

TEST_F(ProcessesTest, HostProgramsGiveTheirExitStatus) {
  EXPECT_EQ(host::RunHostProgram({"recorder", "a b", "", "c"}, false), 3);
  EXPECT_EQ(tree.Read("args.txt"), "a b\n\nc\n");
  EXPECT_EQ(host::RunHostProgram({"true"}, true), 0);
  EXPECT_EQ(host::RunHostProgram({"false"}, true), 1);
  EXPECT_EQ(host::RunHostProgram({"no-such-program-here"}, true), 127);
  EXPECT_EQ(host::RunHostProgram({}, true), 127);
}

// Runs the talker with the test's standard output sent to a file; what
// arrived there.
std::string TalkerOutput(const TempTree& tree, bool discard) {
  const std::string file = tree.Path("stdout.txt");
  fflush(stdout);
  const int saved = dup(1);
  const int target = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(target, 1);
  close(target);
  const int status = host::RunHostProgram({"talker"}, discard);
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(status, 0);
  return tree.Read("stdout.txt");
}

TEST_F(ProcessesTest, DiscardedOutputGoesNowhere) {
  tree.Write("bin/talker", "#!/bin/sh\necho spoken\n");
  chmod(tree.Path("bin/talker").c_str(), 0755);
  EXPECT_EQ(TalkerOutput(tree, false), "spoken\n");
  EXPECT_EQ(TalkerOutput(tree, true), "");
}

TEST_F(ProcessesTest, AHostProgramCanRunBesideAFile) {
  tree.Write("Work Dir/List.Lst", "l");
  tree.Write("bin/where", "#!/bin/sh\npwd > \"" + tree.Path("where.txt") + "\"\n");
  chmod(tree.Path("bin/where").c_str(), 0755);
  EXPECT_EQ(host::RunHostProgramBeside({"where"}, "C:\\WORK DIR\\LIST.LST", true), 0);
  EXPECT_EQ(tree.Read("where.txt"), tree.Path("Work Dir") + "\n");
  EXPECT_EQ(host::RunHostProgramBeside({"where"}, "C:\\MISSING\\LIST.LST", true), 127);
  EXPECT_EQ(host::RunHostProgramBeside({"where"}, "Q:\\LIST.LST", true), 127);  // unmapped
  EXPECT_EQ(host::RunHostProgramBeside({"no-such-program-here"}, "C:\\WORK DIR\\LIST.LST", true), 127);
}

// A program in a process group of its own may not read the terminal (it
// would be stopped for good): with a terminal as standard input it reads
// /dev/null.
TEST_F(ProcessesTest, AChildNeverWaitsForTheTerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const int saved = dup(0);
  dup2(slave, 0);
  const int status = host::RunHostProgram(
      {"timeout", "10", "sh", "-c", "read line; echo \"read $?\" > '" + tree.Path("read.txt") + "'"}, true);
  dup2(saved, 0);
  close(saved);
  close(slave);
  close(master);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tree.Read("read.txt"), "read 1\n");
}

// An archiver run for one archive: fenced in by time, output, memory and
// file size, its input empty, no variable of the caller's reaching it, and
// nothing it started left behind.
TEST_F(ProcessesTest, ALimitedProgramIsFencedIn) {
  host::internal::ProgramLimits limits;
  std::string output;
  bool cut = false;

  limits.Seconds = 1;
  EXPECT_EQ(host::internal::RunLimitedProgram({"sleep", "60"}, "", limits, &output, &cut), 128 + 9);
  EXPECT_FALSE(cut);

  limits.Seconds = 30;
  limits.OutputBytes = 1000;
  EXPECT_EQ(host::internal::RunLimitedProgram({"yes"}, "", limits, &output, &cut), 0);
  EXPECT_TRUE(cut);
  EXPECT_EQ(output, [] {
    std::string y;
    while (y.size() < 1000) y += "y\n";
    return y;
  }());

  limits.OutputBytes = 65536;
  EXPECT_EQ(host::internal::RunLimitedProgram({"cat"}, "", limits, &output, &cut), 0);
  EXPECT_EQ(output, "");
  EXPECT_FALSE(cut);

  setenv("UNZIP", "-o", 1);
  EXPECT_EQ(host::internal::RunLimitedProgram({"sh", "-c", "echo \"[$UNZIP] $(ulimit -v) $(ulimit -f) $(pwd)\""},
                                              tree.Root(), limits, &output, &cut),
            0);
  unsetenv("UNZIP");
  EXPECT_EQ(output, "[] 262144 2048 " + tree.Root() + "\n");

  // A child that leaves a process behind with the output still open: the
  // run ends with the child, and the one left behind is ended too.
  EXPECT_EQ(host::internal::RunLimitedProgram({"sh", "-c", "sleep 60 & echo started"}, "", limits, &output, &cut),
            0);
  EXPECT_EQ(output, "started\n");

  EXPECT_EQ(host::internal::RunLimitedProgram({"no-such-program-here"}, "", limits, &output, &cut), 127);
}

}  // namespace
