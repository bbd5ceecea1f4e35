// The directory cache and the metadata pool change how fast a BBS is
// listed, never what is written: a large generated tree gives the same
// lists, log and console with the pool on and with one thread, and with
// the cache on and off (VELLUMEX_THREADS, VELLUMEX_DIRECTORY_CACHE).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "support/end_to_end.h"

namespace {

struct Outputs {
  std::string Console;
  std::string Lists;
  std::string Log;
};

class ParallelListingTest : public EndToEndRun {
 protected:
  ParallelListingTest() : EndToEndRun(UtcSeconds(1994, 6, 1, 12)) {}

  // An area of `count` files over many hours and days, a Files.Bbs that
  // names most of them (exactly, in lower case, by wildcards that begin
  // with "?" or a letter) and some that are gone, and the entries the 8.3
  // view hides or settles: case twins, long names, a fifo, links.
  void MakeArea(const std::string& dir, int count) {
    std::string files_bbs = "--- " + dir + " ---\r\n";
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%06d.%s", i, i % 4 == 0 ? "ZIP" : "ARJ");
      AddFile(dir + "/" + name, static_cast<std::size_t>(i % 50), now - (i % 40) * 86400 - (i % 24) * 3600 - i);
      if (i % 11 == 0) continue;  // an orphan
      if (i % 13 == 0)
        files_bbs += "?" + std::string(name).substr(1, 5) + "*.Z?P Wildcard that begins with a question mark\r\n";
      else if (i % 17 == 0)
        files_bbs += std::string(name).substr(0, 6) + "?.* A set of ten\r\n";
      else if (i % 7 == 0)
        files_bbs += "f" + std::string(name).substr(1) + "   lower case\r\n";
      else
        files_bbs += std::string(name) + " File number " + std::to_string(i) + "\r\n";
    }
    files_bbs += "GONE.ZIP No longer here\r\nTWIN.TXT The twins\r\n*.LNK Links\r\nPIPE.DAT A fifo\r\n*.LST Lists\r\n";
    tree.Write(dir + "/FILES.BBS", files_bbs);
    AddFile(dir + "/TWIN.TXT", 5, now - 3600);
    AddFile(dir + "/twin.txt", 7, now - 7200);
    AddFile(dir + "/A long file name.text", 3, now);
    AddFile(dir + "/TOOLONGNAME.ZIP", 3, now);
    AddFile(dir + "/.hidden", 3, now);
    ASSERT_EQ(mkfifo(tree.Path(dir + "/PIPE.DAT").c_str(), 0644), 0);
    ASSERT_EQ(symlink("F000001.ARJ", tree.Path(dir + "/TOFILE.LNK").c_str()), 0);
    ASSERT_EQ(symlink("NOWHERE", tree.Path(dir + "/DANGLING.LNK").c_str()), 0);
    tree.MakeDir(dir + "/SUB.LNK");
  }

  void SetUp() override {
    // The second schedule writes its list into an area the first one
    // listed; the area of the first one's lists and the log comes after the
    // largest area, when the log has grown.
    for (int a = 1; a <= 9; ++a) MakeArea("FILES/A" + std::to_string(a), 60 + 40 * a);
    MakeArea("FILES/BIG", 3000);
    tree.MakeDir("LISTS");
    tree.Write("LISTS/FILES.BBS", "*.LST The lists of this BBS\r\nVELLUMEX.LOG The activity log, as it has grown\r\n");
    std::string areas;
    for (int a = 1; a <= 4; ++a) areas += "AREA C:\\FILES\\A" + std::to_string(a) + "\r\n";
    areas += "AREA C:\\FILES\\BIG Big\r\nAREA C:\\LISTS\r\n";
    for (int a = 5; a <= 9; ++a) areas += "AREA C:\\FILES\\A" + std::to_string(a) + "\r\n";
    tree.Write("VELLUMEX.CFG",
               "LOGFILE C:\\LISTS\\VELLUMEX.LOG\r\nFLAGNEW 14\r\nSHOWORPHAN\r\nNOSPACECHECK\r\n"
               "SCHED ONE\r\nOUTFILE C:\\LISTS\\ALLFILES.LST\r\nNEWFILE C:\\LISTS\\NEWFILES.LST\r\n" +
                   areas +
                   "SCHED TWO\r\nOUTFILE C:\\FILES\\A7\\ALL.LST\r\n" + areas);
  }

  Outputs Run(const std::string& cache, const std::string& threads) {
    RunOptions options = Options();
    options.Env["VELLUMEX_DIRECTORY_CACHE"] = cache;
    options.Env["VELLUMEX_THREADS"] = threads;
    for (const char* output : {"LISTS/Vellumex.Log", "LISTS/Allfiles.Lst", "LISTS/Newfiles.Lst"})
      std::remove(tree.Path(output).c_str());
    // The second schedule's previous list (the new one keeps its host
    // name), listed as it is until the new one replaces it.
    AddFile("FILES/A7/ALL.LST", 1234, now - 600);
    const RunResult result = RunProgram({"-!"}, options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // The free space of the disk changes between runs.
    const std::regex free_space("DiskSpace: [0-9-]+b");
    Outputs outputs;
    outputs.Console = std::regex_replace(result.Output, free_space, "DiskSpace");
    outputs.Log = std::regex_replace(tree.Read("LISTS/Vellumex.Log"), free_space, "DiskSpace");
    outputs.Lists = tree.Read("LISTS/Allfiles.Lst") + tree.Read("LISTS/Newfiles.Lst") + tree.Read("FILES/A7/ALL.LST");
    return outputs;
  }
};

TEST_F(ParallelListingTest, ListsAreTheSameWithThePoolAndTheCacheOnOrOff) {
  const Outputs plain = Run("0", "1");
  // What the run itself renamed into place is seen by the next search
  // there: the first schedule's lists, in the second schedule's listing of
  // their directory. A list being written is listed as the previous one
  // until it is replaced, in both schedules.
  EXPECT_NE(plain.Lists.find("\r\nALLFILES.LST "), std::string::npos);
  EXPECT_NE(plain.Lists.find("\r\nNEWFILES.LST "), std::string::npos);
  const std::string previous = "\r\nALL.LST" + std::string(6, ' ') + "   1234 ";
  const std::size_t first = plain.Lists.find(previous);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(plain.Lists.find(previous, first + 1), std::string::npos);
  // Of the twins the first by host bytes, of the links the one to a file.
  EXPECT_NE(plain.Lists.find("\r\nTWIN.TXT" + std::string(11, ' ') + "5 "), std::string::npos);
  EXPECT_NE(plain.Lists.find("\r\nTOFILE.LNK" + std::string(9, ' ') + "1 "), std::string::npos);
  EXPECT_EQ(plain.Lists.find("DANGLING"), std::string::npos);
  EXPECT_NE(plain.Lists.find("\r\nPIPE.DAT      STORED OFF-LINE"), std::string::npos);

  for (const auto& [cache, threads] : std::vector<std::pair<std::string, std::string>>{
           {"1", "1"}, {"0", "8"}, {"1", "8"}, {"1", "3"}, {"1", "64"}}) {
    const Outputs other = Run(cache, threads);
    EXPECT_TRUE(other.Lists == plain.Lists) << "cache " << cache << ", " << threads << " threads";
    EXPECT_TRUE(other.Console == plain.Console) << "cache " << cache << ", " << threads << " threads";
    EXPECT_TRUE(other.Log == plain.Log) << "cache " << cache << ", " << threads << " threads";
  }
}

// The pool reads and matches each area's Files.Bbs ahead, with the
// settings that say how it is read: further lines of a description
// (MULTILINE), comments dropped (NOCOMMENTS), no date column (NODATE) give
// the same lists as one thread reading it when the area is listed.
TEST_F(ParallelListingTest, FilesBbsReadAheadKeepsTheSettingsThatReadIt) {
  for (int a = 1; a <= 9; a += 2) {
    const std::string path = "FILES/A" + std::to_string(a) + "/FILES.BBS";
    tree.Write(path, "--- A comment first ---\r\nF000001.ARJ\r\n    | a further line\r\n"
                     "   and one more\r\nGONE2.ZIP Gone\r\n  | its further line\r\n" +
                         tree.Read(path) + "F000002.ARJ Described\r\n\t+ tab-led further line\r\n");
  }
  const std::string config = tree.Read("VELLUMEX.CFG");
  for (const char* settings : {"MULTILINE\r\n", "MULTILINE\r\nNOCOMMENTS\r\nNODATE\r\n", "NOCOMMENTS\r\n"}) {
    tree.Write("VELLUMEX.CFG", settings + config);
    const Outputs plain = Run("0", "1");
    for (const char* threads : {"3", "8"}) {
      const Outputs other = Run("1", threads);
      EXPECT_TRUE(other.Lists == plain.Lists) << settings << threads << " threads";
      EXPECT_TRUE(other.Console == plain.Console) << settings << threads << " threads";
      EXPECT_TRUE(other.Log == plain.Log) << settings << threads << " threads";
    }
  }
}

}  // namespace
