// USEDIZ: orphans and files that Files.Bbs leaves without a description are
// listed with the description inside them, in both lists and both layouts,
// compared byte for byte.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/listing_fixture.h"
#include "support/archivers.h"

namespace {

// The uploader's FILE_ID.DIZ of BARE.ZIP: LF line ends, ANSI colours, a
// CP437 box, a TAB, blank lines inside and at the end, 12 lines of text.
const std::string kBareDiz =
    "\x1B[1;36m  Vellumex Test Kit 2.1\x1B[0m  \n"
    "\n"
    "\xDA\xC4\xC4 CP437 box \xC4\xC4\xBF\n"
    "\tTabbed in\n"
    "Line 4\n"
    "Line 5 runs on past the end of the list line, far past column 79 it goes\n"
    "\n"
    "Line 6\nLine 7\nLine 8\nLine 9\nLine 10\nLine 11\nLine 12\n"
    "\n\n";

// ORPHAN.ZIP's: CR LF, a first line longer than any description.
const std::string kOrphanDiz =
    "An orphan's own description that runs on past forty-eight and fifty-seven characters\r\n"
    "  Second line\r\n";

// Fixture with one upload area that mixes every source of a description. SetUp packs the uploads
// with the host's zip, a test writes its configuration and runs the program, and the two lists are
// compared with text put together from the helpers below. Archive sizes depend on the host's zip,
// so Size and Bytes read them from disk and the expected text never spells them out.
class DizListingRun : public EndToEndRun {
 protected:
  DizListingRun() : EndToEndRun(UtcSeconds(1990, 1, 3, 21, 45, 0)) {}

  // A ZIP of the members given, dated `time`.
  void AddZip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& members,
              std::int64_t time) {
    // Clears what the archive before left, so src holds only this archive's members.
    std::filesystem::remove_all(tree.Path("src"));
    // The archive's path goes first, then the member names relative to src, so each is stored
    // without a directory.
    std::vector<std::string> args = {"-q", tree.Path("FILES/UP/" + name)};
    for (const auto& [member, bytes] : members) {
      tree.Write("src/" + member, bytes);
      args.push_back(member);
    }
    ASSERT_TRUE(RunArchiver(tree, "src", "zip", args));
    // The date is set last, because writing the archive stamps it with the host's present time.
    tree.SetTime("FILES/UP/" + name, time);
  }

  // BARE.ZIP and PLAIN.TXT stand in Files.Bbs without a description, one with a FILE_ID.DIZ inside
  // and one that is no archive. GIVEN.ZIP has both descriptions, and ORPHAN.ZIP and NODIZ.ZIP are
  // not in Files.Bbs at all. The three dated January 1990 count as new on 3 January; the two from
  // 1989 do not, which gives 5 files in the master list and 3 in the other.
  void SetUp() override {
    tree.MakeDir("LISTS");
    tree.MakeDir("FILES/UP");
    AddZip("BARE.ZIP", {{"FILE_ID.DIZ", kBareDiz}, {"KIT.EXE", "MZ"}}, UtcSeconds(1990, 1, 2, 12));
    AddZip("GIVEN.ZIP", {{"FILE_ID.DIZ", "Not used: Files.Bbs describes it\r\n"}}, UtcSeconds(1989, 11, 1, 12));
    AddZip("ORPHAN.ZIP", {{"FILE_ID.DIZ", kOrphanDiz}}, UtcSeconds(1990, 1, 3, 8));
    AddZip("NODIZ.ZIP", {{"README.TXT", "No description inside\r\n"}}, UtcSeconds(1989, 6, 1, 12));
    tree.Write("FILES/UP/PLAIN.TXT", "Not an archive\r\n");
    tree.SetTime("FILES/UP/PLAIN.TXT", UtcSeconds(1990, 1, 1, 12));
    // PLAIN.TXT is followed by blanks only, which must count as no description. The lists keep
    // this order and put the orphans after it.
    tree.Write("FILES/UP/FILES.BBS", "BARE.ZIP\r\nGIVEN.ZIP Described in Files.Bbs\r\nPLAIN.TXT   \r\n");
  }

  void WriteConfig(const std::string& extra) {
    tree.Write("VELLUMEX.CFG", ListingConfig(extra, "AREA C:\\FILES\\UP Uploads\r\n"));
  }

  // The size column of a file of the area: right-aligned in 7.
  std::string Size(const std::string& name) const {
    // Sizes must have at most 7 digits; with more, the unsigned 7 - digits.size() would wrap and
    // the string constructor throw. A size of 512 gives four blanks and "512".
    const std::string digits = std::to_string(std::filesystem::file_size(tree.Path("FILES/UP/" + name)));
    return std::string(7 - digits.size(), ' ') + digits;
  }
  // Sums the sizes as they are on disk now, so call it after the last change to the files named.
  std::int64_t Bytes(const std::vector<std::string>& names) const {
    std::int64_t total = 0;
    for (const std::string& name : names) total += std::filesystem::file_size(tree.Path("FILES/UP/" + name));
    return total;
  }
  // The same alignment for a width of choice, with the same limit: Width(1234, 9) is five blanks
  // and "1234", and a value wider than `width` would wrap the subtraction.
  static std::string Width(std::int64_t value, std::size_t width) {
    const std::string digits = std::to_string(value);
    return std::string(width - digits.size(), ' ') + digits;
  }

  // BARE.ZIP's further lines, their text starting in the column given.
  static std::vector<std::string> BareFollowUp(std::size_t indent) {
    // `indent` counts the blanks before the text: 31 with dates and 22 without.
    const std::string in(indent, ' ');
    return {in + "\xDA\xC4\xC4 CP437 box \xC4\xC4\xBF",
            in + "        Tabbed in",
            in + "Line 4",
            (in + "Line 5 runs on past the end of the list line, far past column 79 it goes").substr(0, 79),
            in + "Line 6", in + "Line 7", in + "Line 8", in + "Line 9", in + "Line 10"};
  }

  std::string Master() const { return tree.Read("LISTS/Allfiles.Lst"); }
  std::string NewFiles() const { return tree.Read("LISTS/Newfiles.Lst"); }

};

// Takes `lines` by value and returns the extended copy, so calls can be nested: a braced list
// cannot take in the lines of another vector, and the further lines stand in the middle of an
// area.
std::vector<std::string> Plus(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// A row is 13 characters of name, 7 of size, 9 for a blank and the date, and 2 for the new-file
// mark, so the description begins after 31. Both lists are compared whole; a blank too many
// anywhere fails the test.
TEST_F(DizListingRun, WithDates) {
  WriteConfig("USEDIZ\r\n");
  // -! adds the DEBUG-INFO counters that the last check reads.
  const RunResult result = Run({"-!"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::string all_bytes = std::to_string(Bytes({"BARE.ZIP", "GIVEN.ZIP", "PLAIN.TXT", "NODIZ.ZIP", "ORPHAN.ZIP"}));
  // The three uploads dated January 1990, the only ones the new-files list may hold.
  const std::string new_bytes = std::to_string(Bytes({"BARE.ZIP", "PLAIN.TXT", "ORPHAN.ZIP"}));

  // The description starts in column 32: the further lines are 31 blanks in.
  const std::string orphan_first = "An orphan's own description that runs on past fo";
  // Guards the text cut by hand above: 79 columns less 31 leave 48 characters, so the first line
  // breaks off inside "forty".
  ASSERT_EQ(orphan_first.size(), 48u);
  // New files carry "* " after the date, the others two blanks. GIVEN.ZIP keeps its text from
  // Files.Bbs although it holds a FILE_ID.DIZ, and the two uploads with nothing to offer fall back
  // to "No description given at upload" or, for the orphan, "Orphan". The second line of
  // ORPHAN.ZIP keeps its own two leading blanks after the indent.
  EXPECT_EQ(Master(),
            CrLfBlocks({MasterHeader("FileDate"), Heading("UPLOADS"),
                    Plus(Plus({"", "BARE.ZIP     " + Size("BARE.ZIP") + " 01-02-90" "* " "Vellumex Test Kit 2.1"},
                              BareFollowUp(31)),
                         {"GIVEN.ZIP    " + Size("GIVEN.ZIP") + " 11-01-89" "  " "Described in Files.Bbs",
                          "PLAIN.TXT    " + Size("PLAIN.TXT") + " 01-01-90" "* " "No description given at upload",
                          "NODIZ.ZIP    " + Size("NODIZ.ZIP") + " 06-01-89" "  " "Orphan",
                          "ORPHAN.ZIP   " + Size("ORPHAN.ZIP") + " 01-03-90" "* " + orphan_first,
                          std::string(31, ' ') + "  Second line", "",
                          "> Total of 5 files (" + all_bytes + " bytes) in this Area"}),
                    Trailer("    5", Width(std::stoll(all_bytes), 9))}));

  // The same rows without GIVEN.ZIP and NODIZ.ZIP, and with two blanks in place of the mark, since
  // each file in this list is new.
  EXPECT_EQ(NewFiles(),
            CrLfBlocks({kNewHeader, Heading("UPLOADS"),
                    Plus(Plus({"", "BARE.ZIP     " + Size("BARE.ZIP") + " 01-02-90" "  " "Vellumex Test Kit 2.1"},
                              BareFollowUp(31)),
                         {"PLAIN.TXT    " + Size("PLAIN.TXT") + " 01-01-90" "  " "No description given at upload",
                          "ORPHAN.ZIP   " + Size("ORPHAN.ZIP") + " 01-03-90" "  " + orphan_first,
                          std::string(31, ' ') + "  Second line", "",
                          "> Total of 3 NEW files (" + new_bytes + " bytes) in this Area"}),
                    Trailer("    3", Width(std::stoll(new_bytes), 9))}));

  // The further lines count as nothing: the counters are those of the
  // same area without them.
  EXPECT_NE(result.Output.find(LfLines({
                "DEBUG-INFO: Directory =   5    Files =   3    Comments  =   0    Incl  =   0",
                "DEBUG-INFO: OffLine   =   0    Incl  =   0    Orphans   =   2    Incl  =   2",
            })),
            std::string::npos)
      << result.Output;
}

// NODATE takes out the 9 characters of the date, so the text moves left from 31 blanks to 22 and
// gains the same 9 characters before column 79.
TEST_F(DizListingRun, WithoutDates) {
  WriteConfig("NODATE\r\nUSEDIZ\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::string all_bytes = std::to_string(Bytes({"BARE.ZIP", "GIVEN.ZIP", "PLAIN.TXT", "NODIZ.ZIP", "ORPHAN.ZIP"}));
  const std::string new_bytes = std::to_string(Bytes({"BARE.ZIP", "PLAIN.TXT", "ORPHAN.ZIP"}));

  // The description starts in column 23: 22 blanks, 57 characters.
  const std::string orphan_first = "An orphan's own description that runs on past forty-eight";
  // 79 less 22 leaves 57 characters, which here happens to end on a whole word.
  ASSERT_EQ(orphan_first.size(), 57u);
  EXPECT_EQ(Master(),
            CrLfBlocks({MasterHeader("FileSize"), Heading("UPLOADS"),
                    Plus(Plus({"", "BARE.ZIP     " + Size("BARE.ZIP") + "* " "Vellumex Test Kit 2.1"}, BareFollowUp(22)),
                         {"GIVEN.ZIP    " + Size("GIVEN.ZIP") + "  " "Described in Files.Bbs",
                          "PLAIN.TXT    " + Size("PLAIN.TXT") + "* " "No description given at upload",
                          "NODIZ.ZIP    " + Size("NODIZ.ZIP") + "  " "Orphan",
                          "ORPHAN.ZIP   " + Size("ORPHAN.ZIP") + "* " + orphan_first,
                          std::string(22, ' ') + "  Second line", "",
                          "> Total of 5 files (" + all_bytes + " bytes) in this Area"}),
                    Trailer("    5", Width(std::stoll(all_bytes), 9))}));

  // As with dates, the further lines follow their file into this list and are not counted among
  // its 3 files.
  EXPECT_EQ(NewFiles(),
            CrLfBlocks({kNewHeader, Heading("UPLOADS"),
                    Plus(Plus({"", "BARE.ZIP     " + Size("BARE.ZIP") + "  " "Vellumex Test Kit 2.1"}, BareFollowUp(22)),
                         {"PLAIN.TXT    " + Size("PLAIN.TXT") + "  " "No description given at upload",
                          "ORPHAN.ZIP   " + Size("ORPHAN.ZIP") + "  " + orphan_first,
                          std::string(22, ' ') + "  Second line", "",
                          "> Total of 3 NEW files (" + new_bytes + " bytes) in this Area"}),
                    Trailer("    3", Width(std::stoll(new_bytes), 9))}));
}

// ARC, ARJ and a Deflate64 ZIP are read by the host's archivers: what they
// print never reaches the console, and nothing is left in the temporary
// directory.
TEST_F(DizListingRun, OutsideArchiversStayOffTheConsole) {
  std::string diz;
  for (int i = 1; i <= 6; ++i) diz += "An outside archiver's member, line " + std::to_string(i) + " of six\r\n";
  // src still holds README.TXT from the last archive of SetUp; the archivers are given FILE_ID.DIZ
  // by name, so it stays out of theirs.
  tree.Write("src/FILE_ID.DIZ", diz);
  ASSERT_TRUE(RunArchiver(tree, "src", "arj", {"a", tree.Path("FILES/UP/OLD.ARJ"), "FILE_ID.DIZ"}));
  ASSERT_TRUE(RunArchiver(tree, "src", "arc", {"a", tree.Path("FILES/UP/OLD.ARC"), "FILE_ID.DIZ"}));
  // 7z is told to write a ZIP whose member is packed with Deflate64, so this .ZIP needs an outside
  // archiver too.
  ASSERT_TRUE(RunArchiver(tree, "src", "7z", {"a", "-bd", "-tzip", "-mm=Deflate64", tree.Path("FILES/UP/D64.ZIP"),
                                              "FILE_ID.DIZ"}));
  // Dated with the run's own time, which lists them as 01-03-90 and marks them as new.
  for (const char* name : {"OLD.ARJ", "OLD.ARC", "D64.ZIP"}) tree.SetTime(std::string("FILES/UP/") + name, now);
  tree.MakeDir("tmp");
  WriteConfig("USEDIZ\r\n");
  RunOptions options = Options();
  // A directory of the test's own, empty before the run, so that anything left behind can be seen
  // at the end.
  options.Env["TMPDIR"] = tree.Path("tmp");
  const RunResult result = RunProgram({}, options);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(result.Errors, "");
  // The name ARJ would appear in the archiver's own output, while the program's console lines give
  // it no place here.
  EXPECT_EQ(result.Output.find("ARJ"), std::string::npos) << result.Output;
  // The progress line has to start right after a line feed; output of an archiver put in front of
  // it would push it off the line's start.
  EXPECT_NE(result.Output.find("\nPROCESSING: C:\\Files\\Up\\ "), std::string::npos) << result.Output;
  // The second line of the description at the indent for dates. It follows the first directly, so
  // the search below covers the line break as well.
  const std::string more = "\r\n" + std::string(31, ' ') + "An outside archiver's member, line 2 of six\r\n";
  for (const char* name : {"D64.ZIP      ", "OLD.ARC      ", "OLD.ARJ      "}) {
    // The names are padded to the 13 characters of the column; substr takes off the blanks to get
    // the file's name, which works because all three names have exactly 7 characters.
    const std::string entry = std::string(name) + Size(std::string(name).substr(0, 7)) +
                              " 01-03-90* An outside archiver's member, line 1 of six" + more;
    EXPECT_NE(Master().find(entry), std::string::npos) << name;
    EXPECT_NE(NewFiles().find(std::string(name) + Size(std::string(name).substr(0, 7)) +
                              " 01-03-90  An outside archiver's member, line 1 of six" + more),
              std::string::npos)
        << name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("tmp")));
}

// An upload that needs an archiver the host lacks is listed as
// undescribed, and the console says so once per program and run, after the
// progress line of the first area that needed it.
TEST_F(DizListingRun, AMissingArchiverIsNamedOnce) {
  tree.Write("src/FILE_ID.DIZ", "Inside an ARJ\r\n");
  ASSERT_TRUE(RunArchiver(tree, "src", "arj", {"a", tree.Path("FILES/UP/OLD.ARJ"), "FILE_ID.DIZ"}));
  ASSERT_TRUE(RunArchiver(tree, "src", "arj", {"a", tree.Path("FILES/UP/NEW.ARJ"), "FILE_ID.DIZ"}));
  tree.MakeDir("FILES/MORE");
  ASSERT_TRUE(RunArchiver(tree, "src", "arj", {"a", tree.Path("FILES/MORE/LAST.ARJ"), "FILE_ID.DIZ"}));
  tree.Write("FILES/MORE/FILES.BBS", "LAST.ARJ\r\n");
  // June 1989 is too old to count as new, so these uploads appear in the master list without a
  // mark.
  for (const char* name : {"UP/OLD.ARJ", "UP/NEW.ARJ", "MORE/LAST.ARJ"})
    tree.SetTime(std::string("FILES/") + name, UtcSeconds(1989, 6, 1, 12));
  tree.Write("VELLUMEX.CFG", ListingConfig("USEDIZ\r\nLOGFILE C:\\LISTS\\RUN.LOG\r\n",
                                           "AREA C:\\FILES\\UP Uploads\r\nAREA C:\\FILES\\MORE More\r\n"));
  const std::string kNamed = "Uploads that need 'arj' are listed without their FILE_ID.DIZ: install arj.\n";
  RunOptions options = Options();
  // The directory does not exist, so no archiver can be found by name, although the host has arj,
  // as the archives just made show.
  options.Env["PATH"] = tree.Path("no-programs");
  const RunResult result = RunProgram({}, options);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::size_t progress = result.Output.find("PROCESSING: C:\\Files\\Up\\ ");
  ASSERT_NE(progress, std::string::npos) << result.Output;
  const std::size_t named = result.Output.find(kNamed);
  // The notice must begin right after the line feed that ends the first area's progress line; a
  // notice printed in the middle of that line would give another position.
  EXPECT_EQ(named, result.Output.find('\n', progress) + 1) << result.Output;
  // Three uploads in two areas need arj, yet the first and the last occurrence must be the same
  // one.
  EXPECT_EQ(named, result.Output.rfind(kNamed));
  const std::string log = tree.Read("LISTS/Run.Log");
  EXPECT_NE(log.find("PROCESSING: C:\\Files\\More\\ "), std::string::npos);
  // The log goes on to the second area but does not carry the notice, which is for the console.
  EXPECT_EQ(log.find("Uploads that need"), std::string::npos);
  // An upload that cannot be read is treated like one with no FILE_ID.DIZ: as an orphan it is
  // listed as "Orphan", and the run still ends with 0.
  EXPECT_NE(Master().find("OLD.ARJ      " + Size("OLD.ARJ") + " 06-01-89  Orphan\r\n"), std::string::npos) << Master();
  EXPECT_NE(Master().find("LAST.ARJ     "), std::string::npos);
  EXPECT_NE(Master().find(" No description given at upload\r\n"), std::string::npos);

  // With the archiver there, nothing is said and the uploads are described.
  const RunResult found = Run();
  ASSERT_EQ(found.ExitCode, 0) << found.Output;
  EXPECT_EQ(found.Output.find("Uploads that need"), std::string::npos) << found.Output;
  // Nothing was changed but PATH, so the new text comes from reading the archive this time.
  EXPECT_NE(Master().find("OLD.ARJ      " + Size("OLD.ARJ") + " 06-01-89  Inside an ARJ\r\n"), std::string::npos);
}

// Without the keyword the archives' contents change nothing: the lists are
// those of the same tree with plain files of the same sizes and dates.
TEST_F(DizListingRun, WithoutTheKeywordNothingIsRead) {
  // Two runs over the same tree, the first with real archives and the second with blanks in their
  // place; equal lists show that the contents had no influence.
  WriteConfig("");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string master = Master();
  const std::string new_files = NewFiles();
  for (const char* name : {"BARE.ZIP", "GIVEN.ZIP", "ORPHAN.ZIP", "NODIZ.ZIP"}) {
    const std::string path = std::string("FILES/UP/") + name;
    // Size and date are taken before the file is overwritten and put back after it, because both
    // appear in the lists and the date also decides what is new.
    const std::uintmax_t size = std::filesystem::file_size(tree.Path(path));
    const auto time = std::filesystem::last_write_time(tree.Path(path));
    tree.Write(path, std::string(size, ' '));
    std::filesystem::last_write_time(tree.Path(path), time);
  }
  ASSERT_EQ(Run().ExitCode, 0);
  EXPECT_EQ(Master(), master);
  EXPECT_EQ(NewFiles(), new_files);
  // Equal lists alone could both hold a description by mistake, so the fallback texts are checked
  // too: one for an upload named in Files.Bbs and, below, one for an orphan.
  EXPECT_NE(master.find("BARE.ZIP     " + Size("BARE.ZIP") + " 01-02-90* No description given at upload\r\n"),
            std::string::npos);
  EXPECT_NE(master.find("ORPHAN.ZIP   " + Size("ORPHAN.ZIP") + " 01-03-90* Orphan\r\n"), std::string::npos);
}

}  // namespace
