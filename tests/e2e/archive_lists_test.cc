// End-to-end runs that archive the lists with vellumex-comspec as the
// command interpreter and the real host archivers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "comspec/unpacked_archive.h"
#include "support/end_to_end.h"

namespace {

// 2 December 1989, 23:05:09 UTC.
const std::int64_t kNow = UtcSeconds(1989, 12, 2, 23, 5, 9);

// Fixture for runs that pack their lists. Each test writes a configuration, runs the program with
// the companion as COMSPEC, then compares three things: the console lines, the files left in the
// tree, and what the host archiver finds in the archive. The tree lasts for a whole test, so loops
// over several archivers must reset whatever the round before left behind.
class ArchiveRunTest : public EndToEndRun {
 protected:
  ArchiveRunTest() : EndToEndRun(kNow) {}

  void SetUp() override {
    tree.MakeDir("LISTS");
    tree.MakeDir("NEW");
    tree.Write("FILES/A/ONE.TXT", "12345");
    // 30 days before the run is 2 November 1989. That lies within the 60 given to FLAGNEW further
    // down, where the new-files list has to show this file's description.
    tree.SetTime("FILES/A/ONE.TXT", kNow - 86400 * 30);
    tree.Write("FILES/A/FILES.BBS", "ONE.TXT Hello\r\n");
  }

  // Writes the configuration: `options` then the one area.
  void Configure(const std::string& options) {
    // `options` has to end in CR LF, or the AREA keyword would be glued to the last option.
    tree.Write("VELLUMEX.CFG", options + "AREA C:\\FILES\\A\r\n");
  }

  // The runs pack with the interpreter companion.
  RunOptions Options() const {
    // Starts from the base fixture's options and replaces only COMSPEC, so everything else the
    // base sets up stays in force.
    RunOptions options = EndToEndRun::Options();
    options.Env["COMSPEC"] = VELLUMEX_COMSPEC_BINARY;
    return options;
  }

  // Hides the base's Run so that the Options() above, with its COMSPEC, is used. A test that needs
  // another environment changes its own copy of Options() and calls RunProgram directly.
  RunResult Run(const std::vector<std::string>& args = {}) const { return RunProgram(args, Options()); }

  // The console lines from the empty line before the first archiver line on.
  static std::vector<std::string> ArchivingLines(const std::string& output) {
    std::vector<std::string> lines;
    // The search for the empty line starts at "ORGANIZING: ", which skips empty lines printed
    // earlier. If that text is missing, the inner find gives npos, the outer one then finds
    // nothing either, and the result is empty.
    std::size_t pos = output.find("\n\n", output.find("ORGANIZING: "));
    if (pos == std::string::npos) return lines;
    // Steps over both line feeds, to the first character of the first archiver line. From
    // "\n\nPKZIP: x\n\n* END y\n" the loop collects "PKZIP: x", "" and "* END y".
    pos += 2;
    while (pos < output.size()) {
      const std::size_t end = output.find('\n', pos);
      // Text after the last line feed is not a finished line and is left out.
      if (end == std::string::npos) break;
      lines.push_back(output.substr(pos, end - pos));
      pos = end + 1;
      // Tested after the push, so the END line is itself part of the result and whatever follows
      // it is not.
      if (lines.back().rfind("* END", 0) == 0) break;
    }
    return lines;
  }

};

// One row ties together the four faces of an archiver: what the configuration says, what the
// console prints, how the archive is named, and which host tool can open it. For LHARC that means
// "LHARC: Allfiles.Lst -=> C:\Lists\Allfiles.Lzh" on the console and lha to read the file.
struct Kind {
  const char* Keyword;   // ARCHIVE's modifier
  const char* Program;   // as the console shows it
  // Without the dot, and in the letter case used both on the console and on the host's disk.
  const char* Extension;
  HostArchiver Archiver;
};
// Only archivers with a HostArchiver value belong here, since the tests open the results; ZOO and
// DWC have none and are covered by the test of archives that do not get written.
const Kind kKinds[] = {
    {"ZIP", "PKZIP", "Zip", HostArchiver::Zip},
    {"LHARC", "LHARC", "Lzh", HostArchiver::Lha},
    {"ARC", "ARC", "Arc", HostArchiver::Arc},
};

// The rounds need no cleaning between them: each kind writes its own extension, and the two lists
// are written again by every run. Without MOVE the loose lists remain, which gives the archives
// something to be compared with.
TEST_F(ArchiveRunTest, EachArchiveHoldsItsListBesideIt) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.Keyword);
    Configure(std::string("OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
                          "NEWFILE C:\\NEW\\NEWFILES.LST\r\n"
                          "FLAGNEW\r\n"
                          "ARCHIVE ") + kind.Keyword + "\r\n");
    const RunResult result = Run();
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const std::string ext = kind.Extension;
    // The whole vector is compared, so an extra warning, a missing empty line before END or a
    // changed order of the two lists fails here.
    EXPECT_EQ(ArchivingLines(result.Output),
              (std::vector<std::string>{
                  std::string(kind.Program) + ": Allfiles.Lst -=> C:\\Lists\\Allfiles." + ext + "  (ADD)",
                  std::string(kind.Program) + ": Newfiles.Lst -=> C:\\New\\Newfiles." + ext + "  (ADD)",
                  "",
                  "* END Vellumex 1.50 - Sat, Dec 2, 1989  23:05:09 - RunTime: 0 Seconds"}));
    EXPECT_EQ(result.Output.find('\a'), std::string::npos);
    const std::string master = tree.Read("LISTS/Allfiles.Lst");
    const std::string fresh = tree.Read("NEW/Newfiles.Lst");
    // An empty list would make the comparisons below pass with an empty member, so both lists must
    // have content first.
    ASSERT_NE(master, "");
    ASSERT_NE(fresh, "");
    // Comparing the whole map also rules out a second member or a stored directory, because the
    // keys are paths relative to the unpacking directory. If the tool fails, the map holds
    // "(unpacking failed)" with the tool's output, which then shows in the failure message.
    EXPECT_EQ(UnpackedArchive(kind.Archiver, tree.Path("LISTS/Allfiles." + ext)),
              (std::map<std::string, std::string>{{"Allfiles.Lst", master}}));
    EXPECT_EQ(UnpackedArchive(kind.Archiver, tree.Path("NEW/Newfiles." + ext)),
              (std::map<std::string, std::string>{{"Newfiles.Lst", fresh}}));
    // The listing is checked apart from the unpacking: it shows the name as stored, so a drive or
    // directory kept in front of it would be seen here.
    EXPECT_EQ(ArchiveMembers(kind.Archiver, tree.Path("LISTS/Allfiles." + ext)),
              std::vector<std::string>{"Allfiles.Lst"});
    EXPECT_EQ(ArchiveMembers(kind.Archiver, tree.Path("NEW/Newfiles." + ext)),
              std::vector<std::string>{"Newfiles.Lst"});
  }
}

// With MOVE the list is deleted once it is packed. Its bytes are no longer on disk to compare
// with, so the directory's entries and the archive's member names are checked instead.
TEST_F(ArchiveRunTest, MoveLeavesOnlyTheArchives) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.Keyword);
    // Both directories are emptied for each kind because their entries are compared exactly; the
    // Allfiles.Zip of the first round would otherwise still lie there when LHARC has its turn.
    std::filesystem::remove_all(tree.Path("LISTS"));
    std::filesystem::remove_all(tree.Path("NEW"));
    tree.MakeDir("LISTS");
    tree.MakeDir("NEW");
    Configure(std::string("OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
                          "NEWFILE C:\\NEW\\NEWFILES.LST\r\n"
                          "FLAGNEW\r\n"
                          "MOVE\r\n"
                          "ARCHIVE ") + kind.Keyword + "\r\n");
    const RunResult result = Run();
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const std::string ext = kind.Extension;
    const std::vector<std::string> lines = ArchivingLines(result.Output);
    // Guards the two indexed lines below; on a shorter result the test ends here instead of
    // reading past the vector.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kind.Program) + ": Allfiles.Lst -=> C:\\Lists\\Allfiles." + ext + "  (MOVE)");
    EXPECT_EQ(lines[1], std::string(kind.Program) + ": Newfiles.Lst -=> C:\\New\\Newfiles." + ext + "  (MOVE)");
    EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>{"Allfiles." + ext});
    EXPECT_EQ(tree.Entries("NEW"), std::vector<std::string>{"Newfiles." + ext});
    EXPECT_EQ(ArchiveMembers(kind.Archiver, tree.Path("LISTS/Allfiles." + ext)),
              std::vector<std::string>{"Allfiles.Lst"});
    EXPECT_EQ(ArchiveMembers(kind.Archiver, tree.Path("NEW/Newfiles." + ext)),
              std::vector<std::string>{"Newfiles.Lst"});
  }
}

// An archive that already exists must be replaced, neither refused nor given a second member. That
// a run may overwrite an older run's archive is the counterpart of the next test, where the same
// run may not.
TEST_F(ArchiveRunTest, ASecondRunReplacesTheArchive) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.Keyword);
    const std::string ext = kind.Extension;
    // Puts the first description back, since the round before left the changed one; without this
    // the two runs of a later round would give equal lists.
    tree.Write("FILES/A/FILES.BBS", "ONE.TXT Hello\r\n");
    Configure(std::string("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nARCHIVE ") + kind.Keyword + "\r\n");
    ASSERT_EQ(Run().ExitCode, 0);
    // Kept in memory because the second run overwrites the file.
    const std::string first = tree.Read("LISTS/Allfiles.Lst");

    tree.Write("FILES/A/FILES.BBS", "ONE.TXT Changed description\r\n");
    ASSERT_EQ(Run().ExitCode, 0);
    const std::string second = tree.Read("LISTS/Allfiles.Lst");
    // If both runs wrote the same list, a stale archive could not be told from a replaced one, so
    // the comparison further down would prove nothing.
    ASSERT_NE(first, second);
    EXPECT_NE(second.find("Changed description"), std::string::npos);
    EXPECT_EQ(UnpackedArchive(kind.Archiver, tree.Path("LISTS/Allfiles." + ext)),
              (std::map<std::string, std::string>{{"Allfiles.Lst", second}}));
  }
}

// Lists of one base name in one directory name one archive: the first list
// that names it is packed, a later one of the same run is not (as an archive
// that is a list) and stays even with MOVE, so no list is lost.
TEST_F(ArchiveRunTest, AnArchiveIsMadeOncePerRunAndTheListsThatNameItAgainStay) {
  // ARCHIVE and EXITWARNINGS stand before the first SCHED and so count for both schedules, while
  // MOVE belongs to the first alone. One.Lst is packed into One.Zip and deleted; One.Txt, which
  // leads to the same One.Zip, is then refused and stays.
  const std::string schedules =
      "ARCHIVE ZIP\r\nEXITWARNINGS\r\n"
      "SCHED ONE\r\nOUTFILE C:\\LISTS\\ONE.LST\r\nMOVE\r\nAREA C:\\FILES\\A\r\n"
      "SCHED TWO\r\nOUTFILE C:\\LISTS\\ONE.TXT\r\nAREA C:\\FILES\\A\r\n";
  struct Case {
    const char* Name;
    std::string Config;
    std::string Archiving;  // the console from the first archiver line on
    // What LISTS holds after the run, in the order tree.Entries gives. The archive has to be the
    // last entry, because the loop takes back() as the file to unpack.
    std::vector<std::string> Entries;
    std::string Packed;  // the archive's one member, which must stay whole
  };
  const Case cases[] = {
      {"master and new-files list, MOVE",
       "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nNEWFILE C:\\LISTS\\ALLFILES.NEW\r\nFLAGNEW 60\r\nMOVE\r\n"
       "ARCHIVE ZIP\r\nEXITWARNINGS\r\nAREA C:\\FILES\\A\r\n",
       "\nPKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (MOVE)\n"
       "PKZIP: Allfiles.New -=> C:\\Lists\\Allfiles.Zip  (MOVE)\n"
       "!Archive was not Created.\n\n* END",
       {"Allfiles.New", "Allfiles.Zip"},
       "Allfiles.Lst"},
      {"master and new-files list",
       "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nNEWFILE C:\\LISTS\\ALLFILES.NEW\r\nFLAGNEW 60\r\n"
       "ARCHIVE ZIP\r\nEXITWARNINGS\r\nAREA C:\\FILES\\A\r\n",
       "\nPKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (ADD)\n"
       "PKZIP: Allfiles.New -=> C:\\Lists\\Allfiles.Zip  (ADD)\n"
       "!Archive was not Created.\n\n* END",
       {"Allfiles.Lst", "Allfiles.New", "Allfiles.Zip"},
       "Allfiles.Lst"},
      {"two schedules", schedules,
       "\nPKZIP: One.Txt -=> C:\\Lists\\One.Zip  (ADD)\n!Archive was not Created.\n\n* END",
       {"One.Txt", "One.Zip"},
       "One.Lst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove_all(tree.Path("LISTS"));
    tree.MakeDir("LISTS");
    // Written directly and not through Configure, since these configurations carry their own AREA
    // lines, some of them inside a schedule.
    tree.Write("VELLUMEX.CFG", c.Config);
    const RunResult result = Run();
    // EXITWARNINGS turns the one refusal into exit code 3. Without that keyword the same warning
    // leaves the exit code at 0, as the tests of failing interpreters show.
    EXPECT_EQ(result.ExitCode, 3) << result.Output;
    EXPECT_NE(result.Output.find(c.Archiving), std::string::npos) << result.Output;
    // First and last occurrence at one position means the warning is there just once; the check
    // above has already shown that it is there.
    EXPECT_EQ(result.Output.find("!Archive was not Created."), result.Output.rfind("!Archive was not Created."));
    EXPECT_EQ(tree.Entries("LISTS"), c.Entries);
    const std::map<std::string, std::string> packed =
        UnpackedArchive(HostArchiver::Zip, tree.Path("LISTS/" + c.Entries.back()));
    // Must stop the test when it fails, because begin() of an empty map may not be dereferenced
    // below.
    ASSERT_EQ(packed.size(), 1u);
    EXPECT_EQ(packed.begin()->first, c.Packed);
    EXPECT_NE(packed.begin()->second.find("Hello"), std::string::npos);
    // After a MOVE the packed list is gone from the disk, and the search for "Hello" above is then
    // the only check on the member's bytes.
    if (tree.Exists("LISTS/" + c.Packed)) {
      EXPECT_EQ(packed.begin()->second, tree.Read("LISTS/" + c.Packed));
    }
    // Every list not packed is whole on the disk.
    for (const std::string& entry : c.Entries) {
      if (entry != c.Entries.back()) {
        EXPECT_NE(tree.Read("LISTS/" + entry).find("Hello"), std::string::npos) << entry;
      }
    }
  }
}

// Two schedules that write the same list (the second with NODATE) both
// pack it: the second archive replaces the first, and holds the list as
// the second schedule left it.
TEST_F(ArchiveRunTest, ASecondScheduleThatWritesTheSameListReplacesItsArchive) {
  // The options and the AREA before the first SCHED serve both schedules. Here the second schedule
  // names the very list already packed, not another one with the same base name, so its archive is
  // allowed to replace the first.
  tree.Write("VELLUMEX.CFG",
             "ARCHIVE ZIP\r\nEXITWARNINGS\r\nAREA C:\\FILES\\A\r\n"
             "SCHED DATED\r\nOUTFILE C:\\LISTS\\ONE.LST\r\n"
             "SCHED UNDATED\r\nOUTFILE C:\\LISTS\\ONE.LST\r\nNODATE\r\n");
  const RunResult result = Run();
  // EXITWARNINGS is set, so exit code 0 also shows that no warning was counted.
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(result.Output.find("!Archive was not Created."), std::string::npos) << result.Output;
  const std::map<std::string, std::string> packed = UnpackedArchive(HostArchiver::Zip, tree.Path("LISTS/One.Zip"));
  ASSERT_EQ(packed.size(), 1u);
  EXPECT_EQ(packed.begin()->first, "One.Lst");
  // The list on disk is the one the second schedule wrote, so equal bytes prove that the archive
  // was made anew after it.
  EXPECT_EQ(packed.begin()->second, tree.Read("LISTS/One.Lst"));
  // The second schedule's line: the file without its date.
  const std::string list = tree.Read("LISTS/One.Lst");
  const std::size_t line = list.find("ONE.TXT");
  ASSERT_NE(line, std::string::npos);
  // From the file's name up to its CR LF. Dates are listed as 11-02-89, and neither the name, the
  // size nor "Hello" holds a hyphen, so one hyphen in this text would give away a date.
  const std::string entry = list.substr(line, list.find("\r\n", line) - line);
  EXPECT_EQ(entry.find('-'), std::string::npos) << entry;
}

// ARCHIVE without a modifier packs with LHARC, and -! adds the command line handed to the
// interpreter. The command is shown between empty lines and is still carried out.
TEST_F(ArchiveRunTest, DebugShowsTheCommandAndTheArchiveIsStillWritten) {
  Configure("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nARCHIVE\r\n");
  const RunResult result = Run({"-!"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("\n"
                               "LHARC: Allfiles.Lst -=> C:\\Lists\\Allfiles.Lzh  (ADD)\n"
                               "\n"
                               ">LHARC a /m C:\\Lists\\Allfiles.Lzh C:\\Lists\\Allfiles.Lst\n"
                               "\n"),
            std::string::npos)
      << result.Output;
  // No redirection to Nul may appear in the command shown.
  EXPECT_EQ(result.Output.find(">Nul"), std::string::npos);
  EXPECT_EQ(ArchiveMembers(HostArchiver::Lha, tree.Path("LISTS/Allfiles.Lzh")),
            std::vector<std::string>{"Allfiles.Lst"});
}

// Success is judged by the archive and not by the exit status alone: nothing.sh ends with 0 but
// writes no archive, and that is a warning too. MOVE is set in all cases, so the test also shows
// that a list is not deleted when nothing holds a copy of it.
TEST_F(ArchiveRunTest, AnArchiverThatWritesNothingKeepsTheListAndTheRunGoesOn) {
  tree.Write("nothing.sh", "#!/bin/sh\nexit 0\n");
  chmod(tree.Path("nothing.sh").c_str(), 0755);
  tree.Write("fails.sh", "#!/bin/sh\nexit 3\n");
  chmod(tree.Path("fails.sh").c_str(), 0755);
  // The companion has no archiver for ZOO and DWC and ends with 127; the
  // console (never the log) gives an exit status other than 0.
  const std::string kNoArchiver = "  the command interpreter ended with exit code 127.";
  struct Case {
    const char* Archiver;
    const char* Line;
    std::string ComSpec;
    // The console lines that follow the warning; empty where the interpreter ended with 0, since
    // there is no status to report.
    std::vector<std::string> Reason;
  };
  const Case cases[] = {
      {"ZOO", "ZOO: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zoo  (MOVE)", VELLUMEX_COMSPEC_BINARY, {kNoArchiver}},
      {"DWC", "DWC: Allfiles.Lst -=> C:\\Lists\\Allfiles.Dwc  (MOVE)", VELLUMEX_COMSPEC_BINARY, {kNoArchiver}},
      {"ZIP", "PKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (MOVE)", tree.Path("nothing.sh"), {}},
      {"ZIP", "PKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (MOVE)", tree.Path("fails.sh"),
       {"  the command interpreter ended with exit code 3."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Archiver) + " " + c.ComSpec);
    std::filesystem::remove(tree.Path("V.LOG"));
    Configure(std::string("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nMOVE\r\nLOGFILE C:\\V.LOG\r\nARCHIVE ") +
              c.Archiver + "\r\n");
    RunOptions options = Options();
    // Replaces the companion that Options() put in; for ZOO and DWC it is the same path again.
    options.Env["COMSPEC"] = c.ComSpec;
    const RunResult result = RunProgram({}, options);
    // These configurations lack EXITWARNINGS, so a failed archive does not change the exit code.
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    std::vector<std::string> expected = {c.Line, "!Archive was not Created."};
    // The reason stands between the warning and the empty line before END, so it is inserted
    // before those two are appended.
    expected.insert(expected.end(), c.Reason.begin(), c.Reason.end());
    expected.insert(expected.end(), {"", "* END Vellumex 1.50 - Sat, Dec 2, 1989  23:05:09 - RunTime: 0 Seconds"});
    EXPECT_EQ(ArchivingLines(result.Output), expected);
    EXPECT_NE(tree.Read("LISTS/Allfiles.Lst"), "");
    const std::string log = tree.Read("V.Log");
    // In the log the warning is followed at once by the empty line and END. A reason line written
    // there would break this run of text, which is how its absence is checked.
    EXPECT_NE(log.find(std::string("\r\n") + c.Line + "\r\n!Archive was not Created.\r\n\r\n* END"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find('\a'), std::string::npos);
  }
}

// An interpreter that cannot be started gives another message than one that ran and made no
// archive. With MOVE set, the list must survive this case as well.
TEST_F(ArchiveRunTest, WithoutComspecTheInterpreterCannotBeRun) {
  Configure("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nMOVE\r\nARCHIVE ZIP\r\n");
  RunOptions options = Options();
  // Two steps are needed: erase takes back the value Options() put in, and the entry in Unset asks
  // for the variable to be absent from the program's environment.
  options.Env.erase("COMSPEC");
  options.Unset.push_back("COMSPEC");
  const RunResult result = RunProgram({}, options);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::vector<std::string> lines = ArchivingLines(result.Output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "PKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (MOVE)");
  EXPECT_EQ(lines[1], "!Unable to Run the Command Interpreter ''.");
  EXPECT_NE(tree.Read("LISTS/Allfiles.Lst"), "");
  EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Zip"));
}

// Without COMSPEC the console names the companion interpreter that lies
// beside the program, once in a run, after the first message;
// a COMSPEC naming a missing file is named by the message itself.
TEST_F(ArchiveRunTest, AnEmptyComspecNamesTheCompanionOnce) {
  // canonical resolves symbolic links, so the expected text holds the real directory of the
  // program, which is the one the console line must name.
  const std::string companion =
      std::filesystem::canonical(VELLUMEX_BINARY).parent_path().string() + "/vellumex-comspec";
  const std::string missing = tree.Path("no-such-interpreter");
  struct Case {
    const char* Name;
    bool Unset;
    std::string ComSpec;
  };
  // Unset and empty must look the same to the user, both as '' in the message. The third case
  // names a file that does not exist: its path is then in the message itself, and no hint follows.
  for (const Case& c : {Case{"unset", true, ""}, Case{"empty", false, ""}, Case{"missing", false, missing}}) {
    SCOPED_TRACE(c.Name);
    Configure("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nNEWFILE C:\\NEW\\NEWFILES.LST\r\nFLAGNEW\r\nARCHIVE ZIP\r\n"
              "LOGFILE C:\\V.LOG\r\n");
    // The log is removed so that what is read after the run comes from this case alone.
    std::filesystem::remove(tree.Path("V.Log"));
    RunOptions options = Options();
    options.Env.erase("COMSPEC");
    if (c.Unset)
      options.Unset.push_back("COMSPEC");
    else
      options.Env["COMSPEC"] = c.ComSpec;
    const RunResult result = RunProgram({}, options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    const std::string unable = "!Unable to Run the Command Interpreter '" + c.ComSpec + "'.";
    const std::string master = "PKZIP: Allfiles.Lst -=> C:\\Lists\\Allfiles.Zip  (ADD)";
    const std::string new_files = "PKZIP: Newfiles.Lst -=> C:\\New\\Newfiles.Zip  (ADD)";
    const std::string end = "* END Vellumex 1.50 - Sat, Dec 2, 1989  23:05:09 - RunTime: 0 Seconds";
    // Two lists mean two attempts and two messages, but the hint stands only after the first. The
    // run goes on to the second list although the first could not be packed.
    const std::vector<std::string> expected =
        c.ComSpec.empty()
            ? std::vector<std::string>{master, unable,
                                       "Set COMSPEC to " + companion + " to archive the lists on this host.",
                                       new_files, unable, "", end}
            : std::vector<std::string>{master, unable, new_files, unable, "", end};
    EXPECT_EQ(ArchivingLines(result.Output), expected);
    const std::string log = tree.Read("V.Log");
    // The same lines in one unbroken piece but without the hint, which is meant for the console
    // alone.
    EXPECT_NE(log.find(CrLfLines({"", master, unable, new_files, unable, "", end})), std::string::npos) << log;
    // The word appears in the hint and not in the messages, so finding it would mean the hint got
    // into the log.
    EXPECT_EQ(log.find("COMSPEC"), std::string::npos);
  }
}

TEST_F(ArchiveRunTest, ALongComspecPathIsKeptWhole) {
  // A command interpreter deep in the tree, its path longer than 80 bytes.
  const std::string deep = "interpreters/" + std::string(40, 'a') + "/" + std::string(40, 'b');
  tree.MakeDir(deep);
  const std::string comspec = tree.Path(deep + "/vellumex-comspec");
  // A link is enough: the path given to the program is the long one, while the interpreter behind
  // it is the usual companion. The part below the tree's root alone has 13 + 40 + 1 + 40 + 17 =
  // 111 characters.
  std::filesystem::create_symlink(VELLUMEX_COMSPEC_BINARY, comspec);
  ASSERT_GT(comspec.size(), 80u);
  Configure("OUTFILE C:\\LISTS\\ALLFILES.LST\r\nARCHIVE ZIP\r\n");
  RunOptions options = Options();
  options.Env["COMSPEC"] = comspec;
  const RunResult result = RunProgram({}, options);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // A path cut short would name no file and bring this message; the archive below shows that the
  // interpreter did run.
  EXPECT_EQ(result.Output.find("!Unable to Run"), std::string::npos) << result.Output;
  EXPECT_TRUE(tree.Exists("LISTS/Allfiles.Zip"));
}

}  // namespace
