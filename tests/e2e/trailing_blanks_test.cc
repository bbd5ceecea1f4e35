// Blanks left after a name by an editor: in file names and directories they
// are no part of the name, as on DOS; after a schedule tag, blanks and TABs
// are no part of the tag. What the program shows keeps the text as written.
#include <filesystem>

#include "e2e/settings_run_fixture.h"

namespace {

using TrailingBlanks = SettingsRun;

TEST_F(TrailingBlanks, FileNamesAndDirectoriesAreFoundAndCreatedWithoutThem) {
  tree.Write("TEXT/MY.HDR", "The header of the lists\r\n");
  tree.Write("TEXT/MY.EXI", "The extra information\r\n");
  struct BlankCase {
    const char* Where;
    std::string Lines;  // HEADER, EXTRA, OUTFILE, NEWFILE, LOGFILE
  };
  const BlankCase cases[] = {
      {"after the names",
       "HEADER C:\\TEXT\\MY.HDR \r\n"
       "EXTRA C:\\TEXT\\MY.EXI   \r\n"
       "OUTFILE C:\\LISTS\\ALL.LST  \r\n"
       "NEWFILE C:\\LISTS\\NEW.LST \r\n"
       "LOGFILE C:\\LISTS\\RUN.LOG \r\n"},
      {"after directories",
       "HEADER C:\\TEXT \\MY.HDR\r\n"
       "EXTRA C:\\TEXT  \\MY.EXI \r\n"
       "OUTFILE C:\\LISTS \\ALL.LST\r\n"
       "NEWFILE C:\\LISTS   \\NEW.LST\r\n"
       "LOGFILE C:\\LISTS \\RUN.LOG \r\n"},
      {"after relative names",
       "HEADER TEXT \\MY.HDR \r\n"
       "EXTRA TEXT\\MY.EXI \r\n"
       "OUTFILE LISTS\\ALL.LST \r\n"
       "NEWFILE LISTS \\NEW.LST \r\n"
       "LOGFILE LISTS\\RUN.LOG  \r\n"},
  };
  for (const BlankCase& c : cases) {
    std::filesystem::remove_all(tree.Path("LISTS"));
    tree.MakeDir("LISTS");
    Config("FLAGNEW 7\r\nNOSPACECHECK\r\n" + c.Lines + "AREA C:\\FILES\\A\r\n");
    const RunResult result = Run();
    ASSERT_EQ(result.ExitCode, 0) << c.Where << "\n" << result.Output;
    EXPECT_EQ(tree.Entries("LISTS"), (std::vector<std::string>{"All.Lst", "New.Lst", "Run.Log"})) << c.Where;
    const std::string master = tree.Read("LISTS/All.Lst");
    EXPECT_NE(master.find("The header of the lists\r\n"), std::string::npos) << c.Where;
    EXPECT_NE(master.find("The extra information\r\n"), std::string::npos) << c.Where;
    EXPECT_NE(tree.Read("LISTS/New.Lst").find("The header of the lists\r\n"), std::string::npos) << c.Where;
    EXPECT_NE(tree.Read("LISTS/Run.Log").find("* BEGIN Vellumex 1.50"), std::string::npos) << c.Where;
  }
}

TEST_F(TrailingBlanks, WhatTheProgramShowsKeepsTheTextAsWritten) {
  Config("NOSPACECHECK\r\nOUTFILE C:\\LISTS\\ALL.LST  \r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run({"-V"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("\nMaster List:      C:\\Lists\\All.Lst  \n"), std::string::npos)
      << result.Output;
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>{"All.Lst"});
}

TEST_F(TrailingBlanks, ListNamesThatDifferOnlyInThemAreTheSameName) {
  struct NamePair {
    const char* Master;
    const char* NewFiles;
  };
  const NamePair same[] = {
      {"C:\\LISTS\\ALL.LST", "C:\\LISTS\\ALL.LST "},
      {"C:\\LISTS\\ALL.LST", "C:\\LISTS\\ALL.LST   "},
      {"C:\\LISTS\\ALL.LST", "C:\\OTHER\\ALL.LST "},  // the names are compared, not the directories
      {"C:\\LISTS\\A.B", "C:\\LISTS\\A.B "},
      {"C:\\LISTS\\ALL  ", "C:\\LISTS\\ALL"},
  };
  for (const NamePair& pair : same) {
    Config("FLAGNEW 7\r\nNOSPACECHECK\r\nOUTFILE " + std::string(pair.Master) + "\r\nNEWFILE " +
           std::string(pair.NewFiles) + "\r\nAREA C:\\FILES\\A\r\n");
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 1) << pair.NewFiles;
    EXPECT_EQ(result.Output, Console({kReading, "", "OutFile and NewFile names cannot be the same."}))
        << pair.NewFiles;
  }
  // A TAB is part of the name, so the names differ; but no DOS name holds
  // a control byte: that list is not created, nor any other.
  Config("FLAGNEW 7\r\nNOSPACECHECK\r\nOUTFILE C:\\LISTS\\A.B\r\nNEWFILE C:\\LISTS\\A.B\t\r\nAREA C:\\FILES\\A\r\n");
  const RunResult tab = Run();
  EXPECT_EQ(tab.ExitCode, 1);
  EXPECT_EQ(tab.Output, Console({kReading, "", "Unable to Write to selected New File List 'C:\\Lists\\A.B?'."}));
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>());
}

TEST_F(TrailingBlanks, AnArchiveThatIsTheListWithBlanksAfterItsNameIsNotMade) {
  // ARCHIVE ZIP packs ALL.ZIP into ALL.ZIP: the list itself, blanks or not.
  Config("NOSPACECHECK\r\nOUTFILE C:\\LISTS\\ALL.ZIP  \r\nARCHIVE ZIP\r\nAREA C:\\FILES\\A\r\n");
  RunOptions options = Options();
  options.Env["COMSPEC"] = VELLUMEX_COMSPEC_BINARY;
  const RunResult result = RunProgram({}, options);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("\n!Archive was not Created.\n"), std::string::npos) << result.Output;
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>{"All.Zip"});
  EXPECT_NE(tree.Read("LISTS/All.Zip").find("ONE.TXT"), std::string::npos);  // still the list
}

TEST_F(TrailingBlanks, ScheduleTagsAreFoundWithBlanksOrTabsAfterThem) {
  Config("NOSPACECHECK\r\n"
         "SCHED DAILY \r\n"
         "OUTFILE C:\\LISTS\\DAILY.LST\r\n"
         "AREA C:\\FILES\\A\r\n"
         "SCHED WEEKLY\t\r\n"
         "OUTFILE C:\\LISTS\\WEEKLY.LST\r\n"
         "AREA C:\\FILES\\A\r\n"
         "SCHED MONTHLY \t \r\n"
         "OUTFILE C:\\LISTS\\MONTHLY.LST\r\n"
         "AREA C:\\FILES\\A\r\n");
  struct TagCase {
    std::vector<std::string> Args;
    std::vector<std::string> Lists;
  };
  const TagCase cases[] = {
      {{"-SDAILY"}, {"Daily.Lst"}},
      {{"-Sweekly"}, {"Weekly.Lst"}},
      {{"-SMONTHLY"}, {"Monthly.Lst"}},
      {{}, {"Daily.Lst", "Monthly.Lst", "Weekly.Lst"}},
  };
  for (const TagCase& c : cases) {
    std::filesystem::remove_all(tree.Path("LISTS"));
    tree.MakeDir("LISTS");
    const RunResult result = Run(c.Args);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(tree.Entries("LISTS"), c.Lists);
  }
  // Text after the tag still keeps -S from finding it.
  Config("NOSPACECHECK\r\nSCHED DAILY run\r\nOUTFILE C:\\LISTS\\DAILY.LST\r\nAREA C:\\FILES\\A\r\n");
  const RunResult result = Run({"-SDAILY"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, Console({kReading, "Unable to Locate Schedule 'Daily' in Configuration File."}));
}

}  // namespace
