// Archiving the lists: the archive names, what a killed run left of the
// archives, and ArchiveLists with a stand-in command interpreter (a shell
// script) that records its argument and writes, or does not write, the
// archive.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lists/archive.h"
#include "lists/list_fixture.h"
#include "run/run_state.h"

namespace {

TEST(ArchiveName, TakesTheArchiversExtensionProperCased) {
  struct Case {
    const char* Base;
    const char* Archiver;
    const char* Expected;
  };
  const Case cases[] = {
      {"Allfiles", "ARC", "Allfiles.Arc"},   {"Allfiles", "ARCA", "Allfiles.Arc"},
      {"Allfiles", "DWC", "Allfiles.Dwc"},   {"Allfiles", "LHARC", "Allfiles.Lzh"},
      {"Allfiles", "PAK", "Allfiles.Pak"},   {"Allfiles", "PKARC", "Allfiles.Arc"},
      {"Allfiles", "PKPAK", "Allfiles.Arc"}, {"Allfiles", "ZIP", "Allfiles.Zip"},
      {"Allfiles", "ZOO", "Allfiles.Zoo"},   {"ALLFILES", "ZIP", "Allfiles.Zip"},
      {"1STLIST", "LHARC", "1stlist.Lzh"},   {"NEW-LIST", "ZIP", "New-List.Zip"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArchiveName(c.Base, c.Archiver), c.Expected) << c.Base << " " << c.Archiver;
  }
}

class ArchiveListsTest : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    tree.Write("lists/Allfiles.Lst", "master\r\n");
    run.Settings.Archive = true;
    run.Settings.Archiver = "LHARC";
    run.Settings.MasterArchive = "Allfiles.Lzh";
  }

  // A command interpreter that appends its argument count and first
  // argument to calls.txt, then runs `action` (shell text).
  void UseComspec(const std::string& action) {
    const std::string script = tree.Path("comspec.sh");
    std::ofstream out(script, std::ios::trunc);
    out << "#!/bin/sh\n"
        << "printf '%s:%s\\n' \"$#\" \"$1\" >> '" << tree.Path("calls.txt") << "'\n"
        << action << "\n";
    out.close();
    chmod(script.c_str(), 0755);
    run.Settings.ComSpec = script;
  }

  // The interpreter writes this host file (relative to the tree).
  std::string Writes(const std::string& relative) {
    return ": > '" + tree.Path(relative) + "'";
  }

  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    std::ifstream in(tree.Path("calls.txt"));
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }
};

TEST_F(ArchiveListsTest, EachArchiverGetsItsCommandLineAndConsoleLine) {
  struct Case {
    const char* Archiver;
    const char* ArchiveFile;
    const char* Program;
    const char* Verb;
  };
  const Case cases[] = {
      {"ARC", "Allfiles.Arc", "ARC", "a "},       {"ARCA", "Allfiles.Arc", "ARCA", ""},
      {"DWC", "Allfiles.Dwc", "DWC", "a "},       {"LHARC", "Allfiles.Lzh", "LHARC", "a /m "},
      {"PAK", "Allfiles.Pak", "PAK", "a "},       {"PKARC", "Allfiles.Arc", "PKARC", "a "},
      {"PKPAK", "Allfiles.Arc", "PKPAK", "a "},   {"ZIP", "Allfiles.Zip", "PKZIP", "-a -ex "},
      {"ZOO", "Allfiles.Zoo", "ZOO", "a: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Archiver);
    tree.Write("calls.txt", "");
    UseComspec(Writes(std::string("lists/") + c.ArchiveFile));
    console.clear();
    run.Settings.Archiver = c.Archiver;
    run.Settings.MasterArchive = c.ArchiveFile;
    ArchiveLists(run);
    const std::string archive = std::string("C:\\Lists\\") + c.ArchiveFile;
    EXPECT_EQ(console, std::string("\n") + c.Program + ": Allfiles.Lst -=> " + archive + "  (ADD)\n");
    EXPECT_EQ(Calls(), std::vector<std::string>{std::string("1:/c ") + c.Program + " " + c.Verb +
                                                archive + " C:\\Lists\\Allfiles.Lst >Nul"});
    EXPECT_EQ(run.Settings.MasterArchive, archive);
    EXPECT_EQ(run.Settings.Archiver, c.Archiver);  // the setting stays as configured
    EXPECT_TRUE(tree.Exists("lists/Allfiles.Lst"));
  }
}

TEST_F(ArchiveListsTest, DebugShowsTheCommandBetweenEmptyLinesAndKeepsTheOutput) {
  UseComspec(Writes("lists/Allfiles.Lzh"));
  run.Settings.DebugInfo = true;
  ArchiveLists(run);
  EXPECT_EQ(console,
            "\n"
            "LHARC: Allfiles.Lst -=> C:\\Lists\\Allfiles.Lzh  (ADD)\n"
            "\n"
            ">LHARC a /m C:\\Lists\\Allfiles.Lzh C:\\Lists\\Allfiles.Lst\n"
            "\n");
  EXPECT_EQ(Calls(),
            std::vector<std::string>{"1:/c LHARC a /m C:\\Lists\\Allfiles.Lzh C:\\Lists\\Allfiles.Lst"});
}

TEST_F(ArchiveListsTest, MoveDeletesTheListOnceItsArchiveIsWritten) {
  UseComspec(Writes("lists/Allfiles.Lzh"));
  run.Settings.Move = true;
  ArchiveLists(run);
  EXPECT_EQ(console, "\nLHARC: Allfiles.Lst -=> C:\\Lists\\Allfiles.Lzh  (MOVE)\n");
  EXPECT_FALSE(tree.Exists("lists/Allfiles.Lst"));
  EXPECT_TRUE(tree.Exists("lists/Allfiles.Lzh"));
}

TEST_F(ArchiveListsTest, AnArchiveNotWrittenIsReportedAndTheListKept) {
  UseComspec("exit 0");
  run.Settings.Move = true;
  ArchiveLists(run);
  EXPECT_EQ(console,
            "\nLHARC: Allfiles.Lst -=> C:\\Lists\\Allfiles.Lzh  (MOVE)\n"
            "!Archive was not Created.\n");
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_EQ(tree.Read("lists/Allfiles.Lst"), "master\r\n");
}

// The program's clock is frozen in 1989 here; an archive dated 2000 is newer
// than that clock but was not written by this run: the host clock decides.
TEST_F(ArchiveListsTest, AnArchiveLeftFromBeforeIsNotTakenForANewOne) {
  tree.Write("lists/Allfiles.Lzh", "old");
  tree.SetTime("lists/Allfiles.Lzh", UtcSeconds(2000, 1, 1));
  UseComspec("exit 0");  // the old archive could not be deleted before the run
  run.Settings.Move = true;
  ArchiveLists(run);
  EXPECT_NE(console.find("!Archive was not Created.\n"), std::string::npos) << console;
  EXPECT_TRUE(tree.Exists("lists/Allfiles.Lst"));
}

// ARC dates a new archive by its newest member: a new archive with an older
// time is still this run's.
TEST_F(ArchiveListsTest, ANewArchiveWithAnOlderTimeIsThisRuns) {
  UseComspec(Writes("lists/Allfiles.Lzh") + "; touch -d @946684800 '" + tree.Path("lists/Allfiles.Lzh") + "'");
  run.Settings.Move = true;
  ArchiveLists(run);
  EXPECT_EQ(console, "\nLHARC: Allfiles.Lst -=> C:\\Lists\\Allfiles.Lzh  (MOVE)\n");
  EXPECT_FALSE(tree.Exists("lists/Allfiles.Lst"));
}

TEST_F(ArchiveListsTest, AnInterpreterThatCannotBeStartedIsNamed) {
  const std::string missing = tree.Path("no-such-interpreter");
  tree.Write("not-executable", "#!/bin/sh\n");
  const std::string not_executable = tree.Path("not-executable");
  // Without COMSPEC the companion interpreter beside the running program is
  // named, once in a run; a COMSPEC that names no program is named itself.
  const std::string hint = "Set COMSPEC to " + std::filesystem::read_symlink("/proc/self/exe").parent_path().string() +
                           "/vellumex-comspec to archive the lists on this host.\n";
  const std::string empty;
  int round = 0;
  for (const std::string& comspec : {missing, empty, not_executable, empty}) {
    SCOPED_TRACE(comspec);
    ++round;
    console.clear();
    run.Settings.ComSpec = comspec;
    run.Settings.Archiver = "LHARC";
    run.Settings.MasterArchive = "Allfiles.Lzh";
    run.Settings.Move = true;
    ArchiveLists(run);
    EXPECT_EQ(console, "\nLHARC: Allfiles.Lst -=> C:\\Lists\\Allfiles.Lzh  (MOVE)\n"
                       "!Unable to Run the Command Interpreter '" + comspec + "'.\n" +
                       (round == 2 ? hint : ""));
    EXPECT_TRUE(tree.Exists("lists/Allfiles.Lst"));
  }
}

TEST_F(ArchiveListsTest, TwoListsTwoCommandsEachArchiveBesideItsList) {
  tree.Write("new/Newfiles.Lst", "new\r\n");
  run.Settings.NewFile = true;
  run.Settings.NewFileName = "C:\\New\\Newfiles.Lst";
  run.Settings.Archiver = "ZIP";
  run.Settings.MasterArchive = "Allfiles.Zip";
  run.Settings.NewArchive = "Newfiles.Zip";
  run.Settings.Move = true;
  UseComspec(Writes("lists/Allfiles.Zip") + "; " + Writes("new/Newfiles.Zip"));
  ArchiveLists(run);
  EXPECT_EQ(console,
            "\n"
            "PKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (MOVE)\n"
            "PKZIP: Newfiles.Lst -=> C:\\New\\Newfiles.Zip  (MOVE)\n");
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "1:/c PKZIP -a -ex C:\\Lists\\Allfiles.Zip C:\\Lists\\Allfiles.Lst >Nul",
                         "1:/c PKZIP -a -ex C:\\New\\Newfiles.Zip C:\\New\\Newfiles.Lst >Nul"}));
  EXPECT_EQ(run.Settings.NewArchive, "C:\\New\\Newfiles.Zip");
  EXPECT_FALSE(tree.Exists("lists/Allfiles.Lst"));
  EXPECT_FALSE(tree.Exists("new/Newfiles.Lst"));
}

TEST_F(ArchiveListsTest, OnlyTheListWhoseArchiveWasWrittenIsMoved) {
  tree.Write("new/Newfiles.Lst", "new\r\n");
  run.Settings.NewFile = true;
  run.Settings.NewFileName = "C:\\New\\Newfiles.Lst";
  run.Settings.NewArchive = "Newfiles.Lzh";
  run.Settings.Move = true;
  UseComspec(Writes("new/Newfiles.Lzh"));
  ArchiveLists(run);
  EXPECT_EQ(console,
            "\n"
            "LHARC: Allfiles.Lst -=> C:\\Lists\\Allfiles.Lzh  (MOVE)\n"
            "!Archive was not Created.\n"
            "LHARC: Newfiles.Lst -=> C:\\New\\Newfiles.Lzh  (MOVE)\n");
  EXPECT_TRUE(tree.Exists("lists/Allfiles.Lst"));
  EXPECT_FALSE(tree.Exists("new/Newfiles.Lst"));
}

// "LHARC a /m " + archive + " " + list is 36 + 2 x the directory's length:
// 126 characters for a directory of 45, 128 for one of 46. A command cut at
// 127 characters names other files (or a redirection to a file "N"), so it
// is not run.
TEST_F(ArchiveListsTest, ACommandThatWouldBeCutIsNotRun) {
  struct Case {
    std::string Directory;
    bool Debug;
    bool Runs;
  };
  const std::string dir45 = "abcdefghijklmnopqrstuvwxyzabcdefghijklmno";    // C:\ + 41 + "\"
  const std::string dir46 = dir45 + "p";
  const Case cases[] = {{dir45, true, true}, {dir45, false, false}, {dir46, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Directory + (c.Debug ? " debug" : ""));
    tree.Write(c.Directory + "/Allfiles.Lst", "master\r\n");
    tree.Write("calls.txt", "");
    UseComspec(Writes(c.Directory + "/Allfiles.Lzh"));
    std::string dos_dir = "C:\\" + c.Directory + "\\";
    dos_dir[3] = 'A';
    ASSERT_EQ(dos_dir.size(), c.Directory == dir45 ? 45u : 46u);
    run.Settings.OutFile = dos_dir + "Allfiles.Lst";
    run.Settings.MasterArchive = "Allfiles.Lzh";
    run.Settings.DebugInfo = c.Debug;
    run.Settings.Move = true;
    console.clear();
    ArchiveLists(run);
    EXPECT_EQ(Calls().size(), c.Runs ? 1u : 0u);
    EXPECT_EQ(console.find("!Archive was not Created.") != std::string::npos, !c.Runs) << console;
    EXPECT_EQ(tree.Exists(c.Directory + "/Allfiles.Lst"), !c.Runs);
  }
}

TEST_F(ArchiveListsTest, AnArchiveThatIsAListIsNeverWritten) {
  // ARCHIVE ZIP for a master list named Allfiles.Zip.
  tree.Write("lists/Allfiles.Zip", "master\r\n");
  run.Settings.OutFile = "C:\\Lists\\Allfiles.Zip";
  run.Settings.Archiver = "ZIP";
  run.Settings.MasterArchive = "Allfiles.Zip";
  run.Settings.Move = true;
  UseComspec("rm -f '" + tree.Path("lists/Allfiles.Zip") + "'");
  ArchiveLists(run);
  EXPECT_EQ(console,
            "\nPKZIP: Allfiles.Zip -=> C:\\Lists\\Allfiles.Zip  (MOVE)\n"
            "!Archive was not Created.\n");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(tree.Read("lists/Allfiles.Zip"), "master\r\n");
}

TEST_F(ArchiveListsTest, TheMasterArchiveMayNotBeTheNewFilesList) {
  tree.Write("lists/Allfiles.Lzh", "new\r\n");
  run.Settings.NewFile = true;
  run.Settings.NewFileName = "C:\\Lists\\Allfiles.Lzh";
  run.Settings.NewArchive = "Allfiles.Lzh";
  run.Settings.Move = true;
  UseComspec("rm -f '" + tree.Path("lists/Allfiles.Lzh") + "'");
  ArchiveLists(run);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(tree.Read("lists/Allfiles.Lzh"), "new\r\n");
  EXPECT_TRUE(tree.Exists("lists/Allfiles.Lst"));
}

// Both lists in one directory under one base name name one archive: the
// master list is packed (and deleted by MOVE), the new-files list is not
// and stays.
TEST_F(ArchiveListsTest, TheNewFilesArchiveMayNotBeTheMasterArchive) {
  tree.Write("lists/Allfiles.New", "new\r\n");
  run.Settings.NewFile = true;
  run.Settings.NewFileName = "C:\\Lists\\Allfiles.New";
  run.Settings.NewArchive = "Allfiles.Lzh";
  run.Settings.Move = true;
  UseComspec(Writes("lists/Allfiles.Lzh"));
  ArchiveLists(run);
  EXPECT_EQ(console,
            "\nLHARC: Allfiles.Lst -=> C:\\Lists\\Allfiles.Lzh  (MOVE)\n"
            "LHARC: Allfiles.New -=> C:\\Lists\\Allfiles.Lzh  (MOVE)\n"
            "!Archive was not Created.\n");
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_FALSE(tree.Exists("lists/Allfiles.Lst"));
  EXPECT_EQ(tree.Read("lists/Allfiles.New"), "new\r\n");
  EXPECT_TRUE(run.WarningsSeen);
}

// A host without memory for the interpreter: the address space is capped in
// a child process so the start fails with DOS's code 8.
TEST_F(ArchiveListsTest, NoMemoryToStartTheInterpreterIsReported) {
  UseComspec(Writes("lists/Allfiles.Lzh"));
  run.Settings.Move = true;
  console.reserve(4096);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit limit {};
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    // Room for the small allocations on the way (a sanitizer's bookkeeping
    // among them), none for the interpreter's stack of 256 KB.
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + 128 * 1024;
    setrlimit(RLIMIT_AS, &limit);
    ArchiveLists(run);
    const bool reported = console.find("!Not Enough Memory to Load Archiver.\n") != std::string::npos;
    _exit(reported ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(tree.Exists("lists/Allfiles.Lst"));
}

class ClearArchiveLeftoversTest : public ListFixture {};

// A run killed while its archiver ran left the previous archives aside.
TEST_F(ClearArchiveLeftoversTest, PutsBackWhatAKilledRunSetAsideInEachListsDirectory) {
  tree.Write("lists/.ALLFILES.ZIP.4242.vellumex-old", "old master archive");
  tree.Write("lists/.Allfiles.Zip.4243.vellumex-new", "a killed run's half");
  tree.Write("new/Newfiles.Zip", "new archive of the last run");
  tree.Write("new/.Newfiles.Zip.4242.vellumex-old", "older one");
  tree.Write("lists/Allfiles.Lst", "the master list stays");
  run.Settings.NewFileName = "C:\\New\\Newfiles.Lst";
  run.Settings.MasterArchive = "Allfiles.Zip";
  run.Settings.NewArchive = "Newfiles.Zip";

  run.Settings.NewFile = false;
  ClearArchiveLeftovers(run.Settings);
  EXPECT_EQ(tree.Read("lists/ALLFILES.ZIP"), "old master archive");
  EXPECT_TRUE(tree.Exists("new/.Newfiles.Zip.4242.vellumex-old"));

  run.Settings.NewFile = true;
  ClearArchiveLeftovers(run.Settings);
  EXPECT_EQ(tree.Read("new/Newfiles.Zip"), "new archive of the last run");
  std::vector<std::string> names;
  for (const char* dir : {"lists", "new"})
    for (const auto& entry : std::filesystem::directory_iterator(tree.Path(dir)))
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>({"ALLFILES.ZIP", "Allfiles.Lst", "Newfiles.Zip"}));
  EXPECT_EQ(console, "");
}

}  // namespace
