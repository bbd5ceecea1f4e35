// A list the disk does not take whole is not a finished list: the run ends
// with the list's message and exit code 1 when the list is closed, before
// anything is archived. Drive D is /dev, so D:\FULL is /dev/full.
#include <sys/stat.h>

#include <filesystem>

#include "e2e/list_header_fixture.h"

namespace {

class FullDiskRun : public ListDocumentRun {
 protected:
  void SetUp() override {
    ListDocumentRun::SetUp();
    struct stat st;
    if (stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full on this host";
  }

  RunResult RunOnFullDisk() { return Run({}, "C=" + tree.Root() + ";D=/dev"); }

  // The console from the first ORGANIZING line to the end.
  static std::string Ending(const RunResult& result) {
    const std::size_t at = result.Output.find("ORGANIZING: ");
    return at == std::string::npos ? result.Output : result.Output.substr(at);
  }
};

TEST_F(FullDiskRun, MasterListOnAFullDiskEndsTheRunBeforeArchiving) {
  tree.Write("VELLUMEX.CFG",
             "OUTFILE D:\\FULL\r\n"
             "NOSPACECHECK\r\n"
             "ARCHIVE ZIP\r\n"
             "AREA C:\\FILES\\GAMES\r\n");
  const RunResult result = RunOnFullDisk();
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  // No archiver line, no END line: the message is the last thing shown.
  EXPECT_EQ(Ending(result),
            "ORGANIZING: Master Files List ..................... Files=00001 Bytes=000000005\n"
            "Unable to Write to selected Master File List 'D:\\Full'.\n"
            "  host file '/dev/full': No space left on device\n");
}

TEST_F(FullDiskRun, NewFilesListOnAFullDiskEndsTheRunAfterTheMasterList) {
  tree.Write("LISTS/Allfiles.Lst", "previous master list\r\n");
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "NEWFILE D:\\FULL\r\n"
             "FLAGNEW\r\n"
             "NOSPACECHECK\r\n"
             "ARCHIVE ZIP\r\n"
             "BOXTYPE 1\r\n"
             "AREA C:\\FILES\\GAMES\r\n");
  const RunResult result = RunOnFullDisk();
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  EXPECT_EQ(Ending(result),
            "ORGANIZING: Master Files List ..................... Files=00001 Bytes=000000005\n"
            "ORGANIZING: New Files List ........................ Files=00000 Bytes=000000000\n"
            "Unable to Write to selected New File List 'D:\\Full'.\n"
            "  host file '/dev/full': No space left on device\n");
  // The master list was finished first, but the schedule's outputs are
  // replaced together: it stays the previous one. Nothing was archived.
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), "previous master list\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(tree.Path("LISTS")))
    EXPECT_EQ(entry.path().filename().string(), "Allfiles.Lst");
  EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Zip"));
  EXPECT_FALSE(tree.Exists("LISTS/ALLFILES.ZIP"));
}

TEST_F(FullDiskRun, TheSameRunOnAWorkingDiskEndsNormally) {
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
             "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
             "FLAGNEW\r\n"
             "NOSPACECHECK\r\n"
             "AREA C:\\FILES\\GAMES\r\n");
  const RunResult result = RunOnFullDisk();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(result.Output.find("Unable to Write"), std::string::npos) << result.Output;
}

}  // namespace
