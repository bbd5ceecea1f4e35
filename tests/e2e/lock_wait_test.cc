// A run that must wait for another run's lock says so once, at once, and
// names the directory as the message at the end of the wait does.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "e2e/settings_run_fixture.h"

namespace {

using LockWait = SettingsRun;

const char kConfig[] = "OUTFILE C:\\LISTS\\ALL.LST\r\nNOSPACECHECK\r\nAREA C:\\FILES\\A\r\n";
const std::string kWaiting = "Waiting for another Vellumex Run using 'C:\\Lists\\'...";

TEST_F(LockWait, TheWaitIsShownOnceBeforeTheFirstRetry) {
  Config(kConfig);
  const int held = open(tree.Path("LISTS").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  RunOptions options = Options();
  options.Env["VELLUMEX_LOCK_WAIT"] = "2";  // two retries
  const RunResult waited = RunProgram({}, options);
  options.Env["VELLUMEX_LOCK_WAIT"] = "0";  // no retry, no wait
  const RunResult at_once = RunProgram({}, options);
  close(held);
  EXPECT_EQ(waited.ExitCode, 1);
  EXPECT_EQ(waited.Output, Console({kReading, "", kWaiting, "Another Vellumex Run is using 'C:\\Lists\\'."}));
  EXPECT_EQ(at_once.ExitCode, 1);
  EXPECT_EQ(at_once.Output, Console({kReading, "", "Another Vellumex Run is using 'C:\\Lists\\'."}));
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
}

// The line reaches a redirected console while the run waits, and the run
// goes on once the other one lets go.
TEST_F(LockWait, ARunThatGetsTheLockGoesOn) {
  Config(kConfig);
  const int held = open(tree.Path("LISTS").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  RunOptions options = Options();
  options.Env["VELLUMEX_LOCK_WAIT"] = "60";
  const int pid = StartProgram({}, options, tree.Path("out.txt"));
  const bool shown = WaitUntil(
      [this] { return ReadHostFile(tree.Path("out.txt")).find(kWaiting + "\n") != std::string::npos; });
  close(held);
  EXPECT_TRUE(shown);
  EXPECT_EQ(WaitForProgram(pid), 0);
  const std::string output = ReadHostFile(tree.Path("out.txt"));
  EXPECT_EQ(output.rfind(Console({kReading, "", kWaiting}) + "* BEGIN Vellumex", 0), 0u) << output;
  EXPECT_EQ(output.find(kWaiting), output.rfind(kWaiting));
  EXPECT_TRUE(tree.Exists("LISTS/All.Lst"));
}

}  // namespace
