// The verbose settings report of the real program.
#include "e2e/settings_run_fixture.h"

namespace {

using SettingsReport = SettingsRun;

// MOVE is set without ARCHIVE. The report then has no line about deleting the original, since
// there is no archive to replace it.
TEST_F(SettingsReport, NewFileWithoutArchive) {
  Config(
      "OUTFILE C:\\LISTS\\ALL.LST\r\n"
      "NEWFILE c:\\lists\\new.lst\r\n"
      "FLAGNEW 14\r\n"
      "FLAGCHAR +\r\n"
      "MOVE\r\n"
      "AREA C:\\FILES\\A\r\n"
      "NOSPACECHECK\r\n");
  const RunResult result = Run({"-V"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The title is followed directly by an empty line, so this block is the title alone; the blocks
  // below have to be fetched by their own first lines.
  EXPECT_EQ(BlockFrom(result.Output, "RunTime Configuration..."),
            LfLines({"RunTime Configuration...", ""}));
  // Without HEADER the header file defaults to a name in the root, as does the extra info file.
  // Paths are shown with each part capitalised, whatever case the configuration used.
  EXPECT_EQ(BlockFrom(result.Output, "Header File:"),
            LfLines({"Header File:      C:\\Vellumex.Hdr",
                       "Extra Info File:  C:\\Vellumex.Exi",
                       "Master List:      C:\\Lists\\All.Lst",
                       "NewFile List:     C:\\Lists\\New.Lst", ""}));
  // BoxType 4 is the default here, as no BOXTYPE is given. "Lists" is plural because a NewFile
  // list is named too; LogThatCannotBeOpenedIsReportedAsNoLog has the singular. That there is a
  // NewFile list is told by the block above, not by a line here.
  EXPECT_EQ(BlockFrom(result.Output, "Vellumex will create"),
            LfLines({"Vellumex will create header blocks using BoxType 4",
                       "Vellumex will NOT keep a LogFile of activity.",
                       "Vellumex will NOT archive the finished lists",
                       "Vellumex will include files.bbs comments in master list",
                       "Vellumex will include file dates in master list",
                       "Vellumex will flag files less than 14 days old",
                       "Vellumex will use the '+' character to mark New Files",
                       "Vellumex will include missing or offline files in master list",
                       "Vellumex will NOT include Orphan files in final lists",
                       "Vellumex will report files/bytes totals for each area",
                       ""}));
}

// The counterpart of the test above: ARCHIVE without MOVE, and VERBOSE in the file in place of the
// -V switch.
TEST_F(SettingsReport, ArchiveWithoutMove) {
  Config(
      "OUTFILE C:\\LISTS\\ALL.LST\r\n"
      "NEWFILE C:\\LISTS\\NEW.LST\r\n"
      "FLAGNEW\r\n"
      "ARCHIVE ZIP\r\n"
      "HEADER lists\\top.hdr\r\n"
      "VERBOSE\r\n"
      "AREA C:\\FILES\\A\r\n"
      "NOSPACECHECK\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // Each archive name is its list's name with the archiver's extension, so All.Lst gives All.Zip
  // and New.Lst gives New.Zip. The relative HEADER path is completed from the root of C:. That
  // Top.Hdr does not exist is no fault: the run still ends with 0.
  EXPECT_EQ(BlockFrom(result.Output, "Header File:"),
            LfLines({"Header File:      C:\\Lists\\Top.Hdr",
                       "Extra Info File:  C:\\Vellumex.Exi",
                       "Master List:      C:\\Lists\\All.Lst",
                       "Master Archive:   C:\\Lists\\All.Zip",
                       "NewFile List:     C:\\Lists\\New.Lst",
                       "NewFile Archive:  C:\\Lists\\New.Zip", ""}));
  // A bare FLAGNEW means 7 days, and without FLAGCHAR the mark is '*'. Because ARCHIVE is set, the
  // line about keeping the original now appears.
  EXPECT_EQ(BlockFrom(result.Output, "Vellumex will create"),
            LfLines({"Vellumex will create header blocks using BoxType 4",
                       "Vellumex will NOT keep a LogFile of activity.",
                       "Vellumex will use ZIP for archiving",
                       "Vellumex will NOT delete the original after archiving",
                       "Vellumex will include files.bbs comments in master list",
                       "Vellumex will include file dates in master list",
                       "Vellumex will flag files less than 7 days old",
                       "Vellumex will use the '*' character to mark New Files",
                       "Vellumex will include missing or offline files in master list",
                       "Vellumex will NOT include Orphan files in final lists",
                       "Vellumex will report files/bytes totals for each area",
                       ""}));
  // The list is kept: nothing was archived without an interpreter, and
  // without MOVE it would be kept anyway.
  EXPECT_TRUE(tree.Exists("LISTS/All.Lst"));
}

// A log that cannot be opened switches logging off: the report that follows
// says so instead of promising a log.
TEST_F(SettingsReport, LogThatCannotBeOpenedIsReportedAsNoLog) {
  // The directory NODIR is not made by SetUp, so opening the log must fail. VERBOSE follows so
  // that the report shows the settings as they stand after the failure.
  Config(
      "LOGFILE c:\\nodir\\run.log\r\n"
      "VERBOSE\r\n"
      "OUTFILE C:\\LISTS\\ALL.LST\r\n"
      "AREA C:\\FILES\\A\r\n"
      "NOSPACECHECK\r\n");
  const RunResult result = Run();
  // A log that fails to open is a warning, not a fault: the run goes on and ends with 0.
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The line ends on both sides make sure that the warning stands on a line of its own.
  EXPECT_NE(result.Output.find("\nCould not Open LogFile 'C:\\Nodir\\Run.Log', continuing\n"), std::string::npos)
      << result.Output;
  // With neither NEWFILE nor FLAGNEW the report says that new files are not flagged and leaves out
  // the line about the marking character. The archive line speaks of one "list".
  EXPECT_EQ(BlockFrom(result.Output, "Vellumex will create"),
            LfLines({"Vellumex will create header blocks using BoxType 4",
                       "Vellumex will NOT keep a LogFile of activity.",
                       "Vellumex will NOT create a NewFile list",
                       "Vellumex will NOT archive the finished list",
                       "Vellumex will include files.bbs comments in master list",
                       "Vellumex will include file dates in master list",
                       "Vellumex will NOT flag new files",
                       "Vellumex will include missing or offline files in master list",
                       "Vellumex will NOT include Orphan files in final lists",
                       "Vellumex will report files/bytes totals for each area",
                       ""}));
}

// The two searches cover the title and the sentences separately, so a report that lost its title
// but still printed its settings would be caught.
TEST_F(SettingsReport, NoReportWithoutVerbose) {
  Config("OUTFILE C:\\LISTS\\ALL.LST\r\nAREA C:\\FILES\\A\r\nNOSPACECHECK\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(result.Output.find("RunTime Configuration"), std::string::npos);
  EXPECT_EQ(result.Output.find("Vellumex will"), std::string::npos);
}

// USEDIZ adds its line after the orphan line, in the global part and in a
// section alike, its modifier ignored.
TEST_F(SettingsReport, UseDizLineFollowsTheOrphanLine) {
  // The first prefix puts USEDIZ in the global part, the second in the section with a modifier.
  // The lines that follow belong to section ONE in both rounds.
  for (const std::string& where : {std::string("USEDIZ\r\nSCHED ONE\r\n"), std::string("SCHED ONE\r\nUSEDIZ ALWAYS\r\n")}) {
    Config(where +
           "OUTFILE C:\\LISTS\\ALL.LST\r\n"
           "SHOWORPHAN\r\n"
           "VERBOSE\r\n"
           "AREA C:\\FILES\\A\r\n"
           "NOSPACECHECK\r\n");
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // The block starts in the middle of the report, so changes to earlier lines do not disturb
    // this test. SHOWORPHAN turns the orphan line to its positive form, and the new line must come
    // between it and the totals.
    EXPECT_EQ(BlockFrom(result.Output, "Vellumex will include missing"),
              LfLines({"Vellumex will include missing or offline files in master list",
                         "Vellumex will include Orphan files in final lists",
                         "Vellumex will take missing descriptions from FILE_ID.DIZ",
                         "Vellumex will report files/bytes totals for each area",
                         ""}))
        << where;
  }
}

// MULTILINE adds its line after the comments line, from the global part
// and from a section alike, its modifier ignored.
TEST_F(SettingsReport, MultiLineLineFollowsTheCommentsLine) {
  // As with USEDIZ, the keyword stands once before SCHED ONE and once inside it, and both must
  // give the same report.
  for (const std::string& where :
       {std::string("MULTILINE\r\nSCHED ONE\r\n"), std::string("SCHED ONE\r\nMULTILINE yes\r\n")}) {
    Config(where +
           "OUTFILE C:\\LISTS\\ALL.LST\r\n"
           "NOCOMMENTS\r\n"
           "VERBOSE\r\n"
           "AREA C:\\FILES\\A\r\n"
           "NOSPACECHECK\r\n");
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // NOCOMMENTS is set on purpose: the line about indented Files.Bbs lines is shown even when
    // comments are left out of the list. FLAGNEW is absent, so there is one line saying that new
    // files are not flagged and none about a mark. A failure prints the prefix in use, which tells
    // the two rounds apart.
    EXPECT_EQ(BlockFrom(result.Output, "Vellumex will NOT include files.bbs"),
              LfLines({"Vellumex will NOT include files.bbs comments in master list",
                         "Vellumex will keep indented Files.Bbs lines with the file above them",
                         "Vellumex will include file dates in master list",
                         "Vellumex will NOT flag new files",
                         "Vellumex will include missing or offline files in master list",
                         "Vellumex will NOT include Orphan files in final lists",
                         "Vellumex will report files/bytes totals for each area",
                         ""}))
        << where;
  }
}

}  // namespace
