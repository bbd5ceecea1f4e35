/*
 * Drives the activity log through whole runs and single calls, then compares the log file and the
 * captured console byte for byte. OpenActivityLog comes first and writes an empty line and a dash
 * line; LogRunBegin, ShowAndLog and LogRunEnd add the rest of the block. The RunState carries the
 * settings, the open file and the log's state from call to call. Fixed clocks make the stamps and
 * run times predictable.
 */
#include "run/console_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/host.h"
#include "run/run_state.h"
#include "support/host_test.h"
#include "support/run_binary.h"
#include "support/temp_tree.h"

namespace {

const std::string kDashes(79, '-');

class ActivityLogTest : public HostTest {
 protected:

  // One run of one schedule: open, BEGIN, a progress line, END.
  void OneRun(std::int64_t begin, std::int64_t end, const std::string& log_name) {
    // A fresh RunState for each run, so a second run finds the earlier log by its file name and
    // not through state left in memory.
    RunState run;
    run.Settings.LogActivity = true;
    run.Settings.LogFile = log_name;
    run.DiskSpaceText = "1234567";
    host::SetFixedClock(begin);
    OpenActivityLog(run);
    LogRunBegin(run);
    // The second argument is the number of line ends after the text: 1 with an empty text gives a
    // blank line, and 0 leaves the line open, so the next call completes "PROCESSING: C:\Files\".
    ShowAndLog(run, 1, "");
    ShowAndLog(run, 0, "PROCESSING: ");
    ShowAndLog(run, 1, "C:\\Files\\");
    // The clock has to move before LogRunEnd, which takes the end stamp and the run time from it.
    host::SetFixedClock(end);
    LogRunEnd(run);
  }

};

TEST_F(ActivityLogTest, TwoRunsMakeTwoBlocksInOneFile) {
  // From 23:05:09 to midnight is 3291 seconds, and one more makes 3292: the run time must survive
  // the change of date.
  OneRun(UtcSeconds(1989, 12, 2, 23, 5, 9), UtcSeconds(1989, 12, 3, 0, 0, 1), "vellumex.log");
  OneRun(UtcSeconds(2026, 1, 5, 7, 8, 9), UtcSeconds(2026, 1, 5, 7, 8, 9), "VELLUMEX.LOG");
  const std::string block1 = CrLfLines({"", kDashes,
                                        "* BEGIN Vellumex 1.50 - Sat, Dec 2, 1989  23:05:09 - DiskSpace: 1234567b",
                                        "", "PROCESSING: C:\\Files\\", "",
                                        "* END Vellumex 1.50 - Sun, Dec 3, 1989  00:00:01 - RunTime: 3292 Seconds",
                                        kDashes});
  const std::string block2 = CrLfLines({"", kDashes,
                                        "* BEGIN Vellumex 1.50 - Mon, Jan 5, 2026  07:08:09 - DiskSpace: 1234567b",
                                        "", "PROCESSING: C:\\Files\\", "",
                                        "* END Vellumex 1.50 - Mon, Jan 5, 2026  07:08:09 - RunTime: 0 Seconds",
                                        kDashes});
  // The file keeps the name it was created with; the second run appends to it.
  EXPECT_EQ(tree.Read("Vellumex.Log"), block1 + block2);
  // The names differ in case alone, so a second file here would mean that the lookup had missed
  // the first one.
  EXPECT_FALSE(tree.Exists("VELLUMEX.LOG"));
}

// The clock of a zone with summer time jumps an hour at the change: the run
// time is still the seconds the run took, as the clock's instants tell it.
TEST_F(ActivityLogTest, ARunAcrossTheChangeToOrFromSummerTimeGetsItsTrueRunTime) {
  if (access("/usr/share/zoneinfo/Europe/Berlin", R_OK) != 0) GTEST_SKIP() << "no time zone database";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  // 25 October 2026: 03:00 summer time is 02:00 winter time (01:00 UTC);
  // 29 March 2026: 02:00 winter time is 03:00 summer time (01:00 UTC).
  OneRun(UtcSeconds(2026, 10, 25, 0, 50, 0), UtcSeconds(2026, 10, 25, 1, 10, 0), "fall.log");
  // The wall clock goes from 01:50 to 03:10, which looks like 80 minutes, and in the autumn run it
  // even goes back from 02:50 to 02:10. Both runs took 20 minutes, 1200 seconds.
  OneRun(UtcSeconds(2026, 3, 29, 0, 50, 0), UtcSeconds(2026, 3, 29, 1, 10, 0), "spring.log");
  EXPECT_EQ(tree.Read("Fall.Log"),
            CrLfLines({"", kDashes, "* BEGIN Vellumex 1.50 - Sun, Oct 25, 2026  02:50:00 - DiskSpace: 1234567b", "",
                       "PROCESSING: C:\\Files\\", "",
                       "* END Vellumex 1.50 - Sun, Oct 25, 2026  02:10:00 - RunTime: 1200 Seconds", kDashes}));
  EXPECT_EQ(tree.Read("Spring.Log"),
            CrLfLines({"", kDashes, "* BEGIN Vellumex 1.50 - Sun, Mar 29, 2026  01:50:00 - DiskSpace: 1234567b", "",
                       "PROCESSING: C:\\Files\\", "",
                       "* END Vellumex 1.50 - Sun, Mar 29, 2026  03:10:00 - RunTime: 1200 Seconds", kDashes}));
}

TEST_F(ActivityLogTest, CtrlZInTheLastBytesIsCutBeforeAppending) {
  tree.Write("OLD.LOG", "old line\r\n\x1A\x1A\x1A");
  OneRun(UtcSeconds(2026, 1, 5, 7, 8, 9), UtcSeconds(2026, 1, 5, 7, 8, 10), "old.log");
  const std::string log = tree.Read("OLD.LOG");
  // Eight characters and a line end are the old text; the next line end is the empty line that
  // opens the new block. Twelve bytes show that they meet with no Ctrl-Z, the DOS end-of-file
  // mark, between them.
  EXPECT_EQ(log.substr(0, 12), "old line\r\n\r\n");
  EXPECT_EQ(log.find('\x1A'), std::string::npos);
}

TEST_F(ActivityLogTest, ConsoleGetsTheSameLinesAndErrorsStayOutOfTheLog) {
  RunState run;
  run.Settings.LogActivity = true;
  run.Settings.LogFile = "RUN.LOG";
  host::SetFixedClock(UtcSeconds(2026, 1, 5, 7, 8, 9));
  OpenActivityLog(run);
  // NoteError reaches the console and sets ErrorsSeen but leaves the log alone, whereas the
  // warning below goes to both. FatalError also prints to the console before it throws RunStop.
  NoteError(run, "Something is wrong.");
  EXPECT_TRUE(run.ErrorsSeen);
  WarnWithBell(run, "!Not Enough Memory to Load Archiver.");
  EXPECT_THROW(FatalError("Fatal problem.", 2), RunStop);
  // The file is closed before it is read back, so that buffered lines are on disk.
  host::CloseTextWrite(&run.Log.File);
  EXPECT_EQ(console, "Something is wrong.\n!Not Enough Memory to Load Archiver.\n" "Fatal problem.\n");
  EXPECT_EQ(tree.Read("Run.Log"), CrLfLines({"", kDashes, "!Not Enough Memory to Load Archiver."}));
}

TEST_F(ActivityLogTest, LogThatCannotBeCreatedIsReportedOnce) {
  RunState run;
  run.Settings.LogActivity = true;
  run.Settings.LogFile = "nodir\\x.log";
  OpenActivityLog(run);
  // The reason follows: the directory is missing.
  EXPECT_EQ(console, "Could not Open LogFile 'C:\\Nodir\\X.Log', continuing\n"
                     "  host file '" + tree.Root() + "/Nodir/X.Log': No such file or directory\n");
  EXPECT_EQ(run.Log.State, LogState::Unavailable);
  EXPECT_FALSE(run.Settings.LogActivity);  // logging is off from here on
  // Cleared so that a repeated error message from the second open would show up in the final
  // comparison.
  console.clear();
  OpenActivityLog(run);  // never tried again
  ShowAndLog(run, 1, "line");
  EXPECT_EQ(console, "line\n");
}

TEST_F(ActivityLogTest, ScheduleWithoutLoggingWritesNothingToTheLog) {
  RunState run;
  run.Settings.LogActivity = true;
  run.Settings.LogFile = "A.LOG";
  host::SetFixedClock(UtcSeconds(2026, 1, 5, 7, 8, 9));
  OpenActivityLog(run);
  // The file is still open at this point; ShowAndLog must go by the setting at the time of the
  // call, so just the two opening lines remain in the log.
  run.Settings.LogActivity = false;  // the next schedule does not ask for a log
  ShowAndLog(run, 1, "not logged");
  host::CloseTextWrite(&run.Log.File);
  EXPECT_EQ(tree.Read("A.Log"), CrLfLines({"", kDashes}));
}

}  // namespace
