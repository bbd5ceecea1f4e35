// Text files: reading lines in every line-end form, writing with failures
// remembered, appending after a Ctrl-Z cut, and what cannot be opened.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "support/host_test.h"
#include "support/temp_tree.h"
#include "support/test_mount.h"

namespace {

class TextFilesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root() + ";E=/dev", true, tree.Root(), &bad));
  }

  // Every line of the file as "repeat ReadTextLine until TextAtEnd" reads
  // them.
  std::vector<std::string> ReadAll(const std::string& bytes, std::size_t max = 255) {
    tree.Write("IN.TXT", bytes);
    host::TextReader reader;
    EXPECT_TRUE(host::OpenTextRead("C:\\IN.TXT", &reader));
    std::vector<std::string> lines;
    do {
      std::string line;
      host::ReadTextLine(&reader, max, &line);
      lines.push_back(line);
    } while (!host::TextAtEnd(&reader) && lines.size() < 100);
    host::CloseTextRead(&reader);
    return lines;
  }

  using Lines = std::vector<std::string>;
};

TEST_F(TextFilesTest, LinesEndAtCrLfLoneCrOrLoneLf) {
  EXPECT_EQ(ReadAll("A\r\nB\rC\nD"), Lines({"A", "B", "C", "D"}));
  EXPECT_EQ(ReadAll("A\r\n"), Lines({"A"}));
  EXPECT_EQ(ReadAll("A\n\nB\n"), Lines({"A", "", "B"}));
  EXPECT_EQ(ReadAll("A\r\rB"), Lines({"A", "", "B"}));
  EXPECT_EQ(ReadAll("A\n\rB"), Lines({"A", "", "B"}));  // LF then CR: two line ends
  EXPECT_EQ(ReadAll("\r\n\r\n"), Lines({"", ""}));
}

TEST_F(TextFilesTest, AnEmptyFileIsAtItsEndAndReadsOneEmptyLine) {
  tree.Write("EMPTY.TXT", "");
  host::TextReader reader;
  ASSERT_TRUE(host::OpenTextRead("C:\\EMPTY.TXT", &reader));
  EXPECT_TRUE(host::TextAtEnd(&reader));
  EXPECT_EQ(ReadAll(""), Lines({""}));
}

TEST_F(TextFilesTest, CtrlZEndsTheText) {
  EXPECT_EQ(ReadAll("A\r\nB\x1A\r\nC\r\n"), Lines({"A", "B"}));
  EXPECT_EQ(ReadAll("A\r\n\x1A"), Lines({"A"}));
  EXPECT_EQ(ReadAll("\x1A" "A"), Lines({""}));
  EXPECT_EQ(ReadAll("A\r\x1A\n"), Lines({"A"}));
}

TEST_F(TextFilesTest, ALineLongerThanTheMaximumIsCutAndItsRestSkipped) {
  EXPECT_EQ(ReadAll("ABCDEFGH\r\nIJ\r\n", 3), Lines({"ABC", "IJ"}));
  EXPECT_EQ(ReadAll("ABC\r\n", 3), Lines({"ABC"}));
  EXPECT_EQ(ReadAll("ABCD\r\n", 0), Lines({""}));
  // Longer than any read buffer: the rest is skipped without being kept,
  // and line ends on buffer boundaries are still seen whole.
  const std::string huge(10 * 1024 * 1024, 'x');
  EXPECT_EQ(ReadAll(huge + "\r\nNEXT\r\n", 5), Lines({"xxxxx", "NEXT"}));
  for (std::size_t cut : {65535u, 65536u, 65537u}) {
    EXPECT_EQ(ReadAll(std::string(cut, 'y') + "\r\nZ", 2), Lines({"yy", "Z"})) << cut;
  }
}

TEST_F(TextFilesTest, OnlyRegularFilesOpenForReading) {
  tree.MakeDir("DIR");
  ASSERT_EQ(mkfifo(tree.Path("FIFO").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nowhere", tree.Path("DANGLING").c_str()), 0);
  tree.Write("real.txt", "R\r\n");
  ASSERT_EQ(symlink("real.txt", tree.Path("LINK").c_str()), 0);
  host::TextReader reader;
  EXPECT_FALSE(host::OpenTextRead("C:\\DIR", &reader));
  EXPECT_FALSE(host::OpenTextRead("C:\\FIFO", &reader));  // must not wait for a writer
  EXPECT_FALSE(host::OpenTextRead("C:\\DANGLING", &reader));
  EXPECT_FALSE(host::OpenTextRead("C:\\MISSING", &reader));
  EXPECT_FALSE(host::OpenTextRead("E:\\NULL", &reader));  // a device never reads
  EXPECT_FALSE(host::CanOpenForReading("C:\\FIFO"));
  EXPECT_FALSE(host::CanOpenForReading("E:\\ZERO"));
  ASSERT_TRUE(host::OpenTextRead("C:\\LINK", &reader));
  std::string line;
  host::ReadTextLine(&reader, 80, &line);
  EXPECT_EQ(line, "R");
}

TEST_F(TextFilesTest, WritingCreatesWithTheSpellingGivenOrReplacesInPlace) {
  host::TextWriter writer;
  ASSERT_TRUE(host::CreateText("C:\\Allfiles.Lst", &writer));
  host::WriteText(&writer, "Line one");
  host::WriteLineEnd(&writer);
  host::WriteText(&writer, "\xC9\xCD\xBB");
  EXPECT_TRUE(host::CloseTextWrite(&writer));
  EXPECT_EQ(tree.Read("Allfiles.Lst"), "Line one\r\n\xC9\xCD\xBB");

  tree.Write("old.lst", "a much longer old content");
  ASSERT_TRUE(host::CreateText("C:\\OLD.LST", &writer));
  host::WriteText(&writer, "new");
  EXPECT_TRUE(host::CloseTextWrite(&writer));
  EXPECT_EQ(tree.Read("old.lst"), "new");
  EXPECT_FALSE(tree.Exists("OLD.LST"));
}

TEST_F(TextFilesTest, LargeOutputsArriveWhole) {
  std::string expected;
  host::TextWriter writer;
  ASSERT_TRUE(host::CreateText("C:\\BIG.LST", &writer));
  for (int i = 0; i < 20000; ++i) {
    const std::string line = "Line number " + std::to_string(i);
    host::WriteText(&writer, line);
    host::WriteLineEnd(&writer);
    expected += line + "\r\n";
  }
  EXPECT_TRUE(host::CloseTextWrite(&writer));
  EXPECT_EQ(tree.Read("BIG.LST"), expected);
}

// Outputs finished one after another: each is closed as it is finished,
// its sync runs on, and none replaces its file before it is published; a
// device, which is written directly, is finished at once.
TEST_F(TextFilesTest, OutputsSyncedSideBySideReplaceTheirFilesWhenPublished) {
  tree.Write("a.lst", "old a");
  tree.Write("b.lst", "old b");
  host::TextWriter a;
  host::TextWriter b;
  ASSERT_TRUE(host::CreateText("C:\\A.LST", &a));
  ASSERT_TRUE(host::CreateText("C:\\B.LST", &b));
  host::WriteText(&a, std::string(300000, 'a'));
  host::WriteText(&b, "new b");
  EXPECT_TRUE(host::StartTextSync(&a));
  EXPECT_TRUE(host::StartTextSync(&b));
  EXPECT_FALSE(host::IsOpen(a));
  EXPECT_FALSE(host::IsOpen(b));
  EXPECT_EQ(tree.Read("a.lst"), "old a");
  EXPECT_TRUE(host::FinishTextWrite(&a));
  EXPECT_TRUE(host::FinishTextWrite(&b));
  EXPECT_TRUE(host::PublishTextWrite(&a));
  EXPECT_TRUE(host::PublishTextWrite(&b));
  EXPECT_EQ(tree.Read("a.lst"), std::string(300000, 'a'));
  EXPECT_EQ(tree.Read("b.lst"), "new b");

  host::TextWriter full;
  ASSERT_TRUE(host::CreateText("E:\\FULL", &full));
  host::WriteText(&full, "stays in the buffer");
  EXPECT_FALSE(host::StartTextSync(&full));
  EXPECT_FALSE(host::IsOpen(full));
  EXPECT_FALSE(host::FinishTextWrite(&full));
}

// Outputs published together are all put in place or none is: a rename
// that fails takes back the ones made before it. The previous files stay
// as they were, a hard link to one keeps its text, a symbolic link is
// replaced as an entry, and no hidden file is left either way.
TEST_F(TextFilesTest, OutputsPublishedTogetherReplaceAllTheirFilesOrNone) {
  tree.Write("target.txt", "linked to");
  for (bool last_rename_fails : {true, false}) {
    SCOPED_TRACE(last_rename_fails ? "the last rename fails" : "all renames pass");
    tree.Write("a.lst", "old a");
    ASSERT_EQ(link(tree.Path("a.lst").c_str(), tree.Path("hard.lnk").c_str()), 0);
    ASSERT_EQ(symlink("target.txt", tree.Path("s.lst").c_str()), 0);
    host::TextWriter a, b, s, c;
    ASSERT_TRUE(host::CreateText("C:\\A.LST", &a));
    ASSERT_TRUE(host::CreateText("C:\\B.LST", &b));  // none yet: made as spelt
    ASSERT_TRUE(host::CreateText("C:\\S.LST", &s));
    ASSERT_TRUE(host::CreateText("C:\\C.LST", &c));
    for (host::TextWriter* w : {&a, &b, &s, &c}) {
      host::WriteText(w, "new");
      ASSERT_TRUE(host::FinishTextWrite(w));
    }
    if (last_rename_fails) {
      ASSERT_EQ(unlink(c.Temporary.c_str()), 0);
    }
    std::size_t failed = 9;
    EXPECT_EQ(host::PublishTextWrites({&a, &b, &s, &c}, true, &failed), !last_rename_fails);
    for (host::TextWriter* w : {&a, &b, &s, &c}) host::AwaitTextWrite(w);
    struct stat st;
    ASSERT_EQ(lstat(tree.Path("s.lst").c_str(), &st), 0);
    if (last_rename_fails) {
      EXPECT_EQ(failed, 3u);
      EXPECT_EQ(tree.Read("a.lst"), "old a");
      EXPECT_FALSE(tree.Exists("B.LST"));
      EXPECT_TRUE(S_ISLNK(st.st_mode));
      EXPECT_EQ(tree.Entries(""), (std::vector<std::string>{"a.lst", "hard.lnk", "s.lst", "target.txt"}));
    } else {
      for (const char* name : {"a.lst", "B.LST", "s.lst", "C.LST"}) {
        EXPECT_EQ(tree.Read(name), "new") << name;
      }
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(tree.Entries(""),
                (std::vector<std::string>{"B.LST", "C.LST", "a.lst", "hard.lnk", "s.lst", "target.txt"}));
    }
    EXPECT_EQ(tree.Read("hard.lnk"), "old a");
    EXPECT_EQ(tree.Read("target.txt"), "linked to");
    for (const char* name : {"a.lst", "B.LST", "C.LST", "hard.lnk", "s.lst"}) unlink(tree.Path(name).c_str());
  }
}

// A stop's clean-up (the thread that takes a signal holds the clean-up
// lock while it clears the run's files) never finds a group half put in
// place: either the previous files or the new ones, whenever it comes.
TEST_F(TextFilesTest, AStopNeverFindsOutputsHalfPublished) {
  int mixed = 0, looks = 0;
  for (int round = 0; round < 100; ++round) {
    tree.Write("a.lst", "old");
    tree.Write("b.lst", "old");
    host::TextWriter a, b;
    ASSERT_TRUE(host::CreateText("C:\\A.LST", &a));
    ASSERT_TRUE(host::CreateText("C:\\B.LST", &b));
    for (host::TextWriter* w : {&a, &b}) {
      host::WriteText(w, "new");
      ASSERT_TRUE(host::FinishTextWrite(w));
    }
    std::atomic<bool> done{false};
    std::thread publisher([&] {
      EXPECT_TRUE(host::PublishTextWrites({&a, &b}, false, nullptr));
      done = true;
    });
    while (!done) {
      std::lock_guard<std::recursive_mutex> stop(host::internal::CleanUpLock());
      if (tree.Read("a.lst") != tree.Read("b.lst")) ++mixed;
      ++looks;
    }
    publisher.join();
  }
  EXPECT_EQ(mixed, 0) << "in " << looks << " looks";
}

// The file replaced is let go of in the background; the writer serves the
// next schedule's output as a new one.
TEST_F(TextFilesTest, AFileReplacedInTheBackgroundLeavesTheWriterReady) {
  tree.Write("d.lst", std::string(200000, 'o'));
  host::TextWriter d;
  for (const char* text : {"first", "second"}) {
    ASSERT_TRUE(host::CreateText("C:\\D.LST", &d));
    host::WriteText(&d, text);
    EXPECT_TRUE(host::StartTextSync(&d));
    EXPECT_TRUE(host::FinishTextWrite(&d));
    EXPECT_TRUE(host::PublishTextWrite(&d, true));
    EXPECT_EQ(tree.Read("d.lst"), text);
  }
  host::AwaitTextWrite(&d);
  EXPECT_EQ(tree.Read("d.lst"), "second");
}

// A large replacement is synced as it is written, a few megabytes at a
// time, on a thread beside the writing: the previous file stays until it
// is published, and the sync under way is waited for by the file's own
// sync or when the file is given up.
TEST_F(TextFilesTest, ALargeReplacementSyncedAsItIsWrittenComesOutWhole) {
  tree.Write("e.lst", "old e");
  tree.Write("f.lst", "old f");
  std::string line(78, 'l');
  std::string expected;
  for (int i = 0; i < 150000; ++i) expected += line + "\r\n";  // 12 MB
  {
    host::TextWriter e;
    host::TextWriter f;
    ASSERT_TRUE(host::CreateText("C:\\E.LST", &e));
    ASSERT_TRUE(host::CreateText("C:\\F.LST", &f));
    for (int i = 0; i < 150000; ++i) {
      host::WriteLine(&e, line);
      host::WriteLine(&f, line);
    }
    EXPECT_NE(e.Syncing, nullptr);  // started at the first megabytes, not yet waited for
    EXPECT_EQ(tree.Read("e.lst"), "old e");
    EXPECT_TRUE(host::StartTextSync(&e));
    EXPECT_TRUE(host::FinishTextWrite(&e));
    EXPECT_TRUE(host::PublishTextWrite(&e));
    EXPECT_EQ(tree.Read("e.lst"), expected);
  }  // f given up with its sync under way
  EXPECT_EQ(tree.Read("f.lst"), "old f");
  EXPECT_EQ(tree.Entries(""), (std::vector<std::string>{"e.lst", "f.lst"}));
}

// A writer given up while its sync runs leaves the previous file alone and
// no hidden file behind.
TEST_F(TextFilesTest, AnOutputGivenUpWhileItSyncsLeavesNothing) {
  tree.Write("SUB/c.lst", "old c");
  {
    host::TextWriter c;
    ASSERT_TRUE(host::CreateText("C:\\SUB\\C.LST", &c));
    host::WriteText(&c, "new c");
    EXPECT_TRUE(host::StartTextSync(&c));
  }
  EXPECT_EQ(tree.Read("SUB/c.lst"), "old c");
  EXPECT_EQ(tree.Entries("SUB"), std::vector<std::string>{"c.lst"});
}

TEST_F(TextFilesTest, WhatCannotBeCreated) {
  tree.MakeDir("DIR");
  ASSERT_EQ(mkfifo(tree.Path("FIFO").c_str(), 0644), 0);
  ASSERT_EQ(symlink("elsewhere.txt", tree.Path("DANGLING").c_str()), 0);
  host::TextWriter writer;
  EXPECT_FALSE(host::CreateText("C:\\DIR", &writer));
  EXPECT_FALSE(host::CreateText("C:\\FIFO", &writer));
  EXPECT_FALSE(host::CreateText("C:\\DANGLING", &writer));
  EXPECT_FALSE(tree.Exists("elsewhere.txt"));  // the link was not followed
  EXPECT_FALSE(host::CreateText("C:\\NODIR\\A.LST", &writer));
  EXPECT_FALSE(host::IsOpen(writer));
}

TEST_F(TextFilesTest, AFifoWithAReaderIsStillRefusedForWriting) {
  ASSERT_EQ(mkfifo(tree.Path("FIFO").c_str(), 0644), 0);
  int reader = open(tree.Path("FIFO").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  host::TextWriter writer;
  EXPECT_FALSE(host::CreateText("C:\\FIFO", &writer));
  EXPECT_FALSE(host::AppendText("C:\\FIFO", &writer));
  close(reader);
}

TEST_F(TextFilesTest, AReadOnlyFileCannotBeCreatedOrAppendedTo) {
  tree.Write("LOCKED.LST", "keep");
  ASSERT_EQ(chmod(tree.Path("LOCKED.LST").c_str(), 0444), 0);
  ASSERT_EQ(symlink("LOCKED.LST", tree.Path("TOLOCKED").c_str()), 0);
  host::TextWriter writer;
  EXPECT_FALSE(host::CreateText("C:\\LOCKED.LST", &writer));
  EXPECT_FALSE(host::AppendText("C:\\LOCKED.LST", &writer));
  EXPECT_FALSE(host::CreateText("C:\\TOLOCKED", &writer));
  EXPECT_EQ(tree.Read("LOCKED.LST"), "keep");
}

TEST_F(TextFilesTest, WritingOnAFullDeviceFailsAtClose) {
  host::TextWriter writer;
  ASSERT_TRUE(host::CreateText("E:\\FULL", &writer));
  host::WriteText(&writer, "a few bytes that stay in the buffer");
  host::WriteLineEnd(&writer);
  EXPECT_FALSE(host::CloseTextWrite(&writer));

  ASSERT_TRUE(host::CreateText("E:\\full", &writer));
  host::WriteText(&writer, std::string(200000, 'x'));  // fails while writing
  EXPECT_TRUE(writer.Failed);
  EXPECT_FALSE(host::CloseTextWrite(&writer));

  ASSERT_TRUE(host::CreateText("E:\\NULL", &writer));
  host::WriteText(&writer, "gone");
  EXPECT_TRUE(host::CloseTextWrite(&writer));
}

// Only a drive mapped to the devices' own directory writes on a device; a
// drive mapped higher up (C=/ reaching C:\DEV\NULL) sees no file there.
TEST_F(TextFilesTest, ADeviceBelowTheDrivesOwnDirectoryIsNoFile) {
  std::string bad;
  ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root() + ";D=/;E=/dev", true, tree.Root(), &bad));
  host::TextWriter writer;
  EXPECT_FALSE(host::CreateText("D:\\DEV\\NULL", &writer));
  EXPECT_FALSE(host::AppendText("D:\\DEV\\NULL", &writer));
  EXPECT_FALSE(host::IsOpen(writer));
  ASSERT_TRUE(host::AppendText("E:\\NULL", &writer));
  EXPECT_TRUE(host::CloseTextWrite(&writer));
}

// On a full disk a line appended to the log is not left half written: the
// log ends with its last whole line, and a line that fits later follows it.
TEST_F(TextFilesTest, ALineTheDiskHasNoRoomForIsNotLeftHalfWritten) {
  tree.MakeDir("SMALL");
  const TestMount small(TestMount::kTmpfs, tree.Path("SMALL"), TestMount::kTmpfs, 0, "size=64k");
  if (!small.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here (root with mount rights needed): " << small.Why();
  tree.Write("SMALL/RUN.LOG", "first line\r\n");
  tree.Write("SMALL/FILLER", std::string(13 * 4096, 'f'));
  host::TextWriter log;
  ASSERT_TRUE(host::AppendText("C:\\SMALL\\RUN.LOG", &log));
  host::WriteLine(&log, std::string(20000, 'x'));
  EXPECT_TRUE(log.Failed);
  EXPECT_EQ(tree.Read("SMALL/RUN.LOG"), "first line\r\n");
  host::WriteLine(&log, "short line");
  host::CloseTextWrite(&log);
  EXPECT_EQ(tree.Read("SMALL/RUN.LOG"), "first line\r\nshort line\r\n");
}

TEST_F(TextFilesTest, AppendingCutsAtTheFirstCtrlZOfTheLast128Bytes) {
  struct AppendCase {
    std::string Before;
    std::string After;
  };
  const std::string long_head(200, 'h');
  const AppendCase cases[] = {
      {"LOG\r\n", "LOG\r\nMORE\r\n"},
      {"LOG\r\n\x1A", "LOG\r\nMORE\r\n"},
      {"LOG\r\n\x1A\x1A\x1A", "LOG\r\nMORE\r\n"},
      {"A\x1A" "B\x1A" "C", "AMORE\r\n"},  // the first Ctrl-Z of them
      {"", "MORE\r\n"},
      // A Ctrl-Z before the last 128 bytes is left alone.
      {"\x1A" + long_head, "\x1A" + long_head + "MORE\r\n"},
      {long_head + "\x1A" + std::string(127, 't'), long_head + "MORE\r\n"},
  };
  for (const AppendCase& c : cases) {
    tree.Write("activity.log", c.Before);
    host::TextWriter writer;
    ASSERT_TRUE(host::AppendText("C:\\ACTIVITY.LOG", &writer));
    host::WriteText(&writer, "MORE");
    host::WriteLineEnd(&writer);
    EXPECT_TRUE(host::CloseTextWrite(&writer));
    EXPECT_EQ(tree.Read("activity.log"), c.After);
  }
}

TEST_F(TextFilesTest, AppendingCreatesAMissingFileAndNeverGoesThroughALink) {
  host::TextWriter writer;
  ASSERT_TRUE(host::AppendText("C:\\NEW.LOG", &writer));
  EXPECT_TRUE(host::CloseTextWrite(&writer));
  EXPECT_TRUE(tree.Exists("NEW.LOG"));
  tree.MakeDir("DIR");
  EXPECT_FALSE(host::AppendText("C:\\DIR", &writer));

  tree.Write("outside.txt", "keep");
  ASSERT_EQ(symlink(tree.Path("outside.txt").c_str(), tree.Path("LINKED.LOG").c_str()), 0);
  EXPECT_FALSE(host::AppendText("C:\\LINKED.LOG", &writer));
  EXPECT_EQ(tree.Read("outside.txt"), "keep");

  // A hard link is one file with two names: it is appended to.
  ASSERT_EQ(link(tree.Path("outside.txt").c_str(), tree.Path("HARD.LOG").c_str()), 0);
  ASSERT_TRUE(host::AppendText("C:\\HARD.LOG", &writer));
  host::WriteLine(&writer, "more");
  EXPECT_TRUE(host::CloseTextWrite(&writer));
  EXPECT_EQ(tree.Read("outside.txt"), "keepmore\r\n");
}

TEST_F(TextFilesTest, AWriteOnAClosedWriterIsAFailure) {
  host::TextWriter writer;
  host::WriteText(&writer, "nowhere");
  EXPECT_TRUE(writer.Failed);
  EXPECT_FALSE(host::CloseTextWrite(&writer));
  ASSERT_TRUE(host::CreateText("C:\\FRESH.TXT", &writer));
  EXPECT_FALSE(writer.Failed);  // a new file starts clean
  EXPECT_TRUE(host::CloseTextWrite(&writer));
}

TEST_F(TextFilesTest, EachCompleteLineOfAnAppendedFileReachesItAtOnce) {
  // A run killed outright still leaves its log lines: nothing waits in a
  // buffer once its line is complete; an open line does wait.
  tree.Write("VELLUMEX.LOG", "before\r\n");
  host::TextWriter log;
  ASSERT_TRUE(host::AppendText("C:\\VELLUMEX.LOG", &log));
  host::WriteText(&log, "* BEGIN");
  EXPECT_EQ(tree.Read("VELLUMEX.LOG"), "before\r\n");
  host::WriteText(&log, " - now");
  host::WriteLineEnd(&log);
  EXPECT_EQ(tree.Read("VELLUMEX.LOG"), "before\r\n* BEGIN - now\r\n");
  // Another writer of the file (a cron redirection) is never overwritten.
  {
    const int other = open(tree.Path("VELLUMEX.LOG").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(other, 0);
    ASSERT_EQ(write(other, "cron\n", 5), 5);
    close(other);
  }
  host::WriteLine(&log, "PROCESSING");
  EXPECT_EQ(tree.Read("VELLUMEX.LOG"), "before\r\n* BEGIN - now\r\ncron\nPROCESSING\r\n");
}

}  // namespace
