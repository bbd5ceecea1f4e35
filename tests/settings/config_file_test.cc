/*
 * Writes small configuration files, runs the counting, global and section readers over them, and
 * compares settings, area table, error flag and exact console text with the expected ones. The
 * count normally runs first, because it records how many schedules there are and whether the file
 * has schedule lines at all. A schedule is then read from fresh settings, global part before
 * section, with a set of checks after the section. The run object is shared within a test, so the
 * drive hints already shown carry over between reads.
 */
#include "settings/config_file.h"

#include <gtest/gtest.h>

#include "run/dos_path.h"
#include "settings/settings_fixture.h"

namespace {

using ConfigFileTest = SettingsFixture;

// The console line after a message about line `number` of the file.
std::string LineHint(int number) { return "  (line " + std::to_string(number) + " of C:\\Vellumex.Cfg)\n"; }

const std::string kArchiverNamesHint = "  ARCHIVE takes ARC, ARCA, DWC, LHARC, PAK, PKARC, PKPAK, ZIP or ZOO.\n";

// ------------------------------------------------------------ counting

TEST_F(ConfigFileTest, CountShowsTheReadingLineAndCountsScheduleLinesOnly) {
  // Two of these six SCHED lines count. The word must start in column 1, in upper or lower case,
  // with a blank right behind it; an indent, a TAB, the end of the line or more letters rule the
  // line out.
  WriteConfig(
      "VERBOSE\r\n"
      "SCHED DAILY\r\n"
      "sched weekly\r\n"
      " SCHED INDENTED\r\n"
      "SCHED\tTABBED\r\n"
      "SCHED\r\n"
      "SCHEDULE X\r\n");
  CountSchedules(run);
  EXPECT_EQ(run.ScheduleCount, 2);
  EXPECT_EQ(console, "Reading Configuration File 'C:\\Vellumex.Cfg'...\n");
}

TEST_F(ConfigFileTest, MissingFileEndsTheRunInEveryReader) {
  run.Settings.ConfigFile = "C:\\Missing.Cfg";
  // The reason line follows the message at once.
  const std::string message = "Unable to Open Configuration File 'C:\\Missing.Cfg'.\n"
                              "  host file '" + tree.Root() + "/Missing.Cfg': No such file or directory\n";
  // Where drive C points follows the first message of the run only.
  EXPECT_EQ(StopCode([&] { CountSchedules(run); }), 1);
  EXPECT_EQ(console, message + "Drive C: is the host directory '" + tree.Root() + "'.\n");
  console.clear();
  EXPECT_EQ(StopCode([&] { ReadGlobalPart(run); }), 1);
  EXPECT_EQ(console, message);
  console.clear();
  EXPECT_EQ(StopCode([&] { ReadScheduleSection(run); }), 1);
  EXPECT_EQ(console, message);
}

TEST_F(ConfigFileTest, NamedTagMustFillColumnsSevenToEighteen) {
  // Columns 7 to 18 hold 'WEEKLY remar', twelve characters, where the tag alone would leave six
  // blanks behind WEEKLY. The count finds no match and ends the run after its 'Reading' line.
  WriteConfig("SCHED WEEKLY remark\r\nOUTFILE W.LST\r\n");
  run.Settings.ScheduleTag = "WEEKLY";
  EXPECT_EQ(StopCode([&] { CountSchedules(run); }), 1);
  EXPECT_EQ(console,
            "Reading Configuration File 'C:\\Vellumex.Cfg'...\n"
            "Unable to Locate Schedule 'Weekly' in Configuration File.\n");
}

TEST_F(ConfigFileTest, TagTestLooksAtEveryLineButTheSectionSearchDoesNot) {
  // "OUTFILDAILY" holds the tag in columns 7 to 18: the count is satisfied,
  // but no schedule line opens a DAILY section.
  WriteConfig("SCHED OTHER\r\nOUTFILDAILY\r\n");
  // The six letters OUTFIL fill columns 1 to 6, so DAILY starts in column 7 just as it would
  // behind 'SCHED '.
  run.Settings.ScheduleTag = "DAILY";
  Count();
  EXPECT_EQ(run.ScheduleCount, 1);
  console.clear();
  // The section reader writes its empty line before it searches, so a line break precedes the
  // message here but not when the count gives the same message.
  EXPECT_EQ(StopCode([&] { ReadSchedule(1); }), 1);
  EXPECT_EQ(console, "\nUnable to Locate Schedule 'Daily' in Configuration File.\n");
}

// ------------------------------------------------------ finding sections

TEST_F(ConfigFileTest, SchedulesByNumberEachReadTheGlobalPartAfresh) {
  WriteConfig(
      "; global options\r\n"
      "\r\n"
      "NODATE\r\n"
      "SCHED DAILY\r\n"
      "OUTFILE DAILY.LST\r\n"
      "VERBOSE\r\n"
      "SCHED WEEKLY\r\n"
      "; the weekly list\r\n"
      "OUTFILE WEEKLY.LST\r\n");
  Count();
  EXPECT_EQ(run.ScheduleCount, 2);
  ReadSchedule(1);
  EXPECT_EQ(run.Settings.OutFile, "DAILY.LST");
  EXPECT_TRUE(run.Settings.NoDate);
  EXPECT_TRUE(run.Settings.Verbose);
  ReadSchedule(2);
  EXPECT_EQ(run.Settings.OutFile, "WEEKLY.LST");
  EXPECT_TRUE(run.Settings.NoDate);
  EXPECT_FALSE(run.Settings.Verbose);  // nothing leaks from the first schedule
  EXPECT_FALSE(run.ErrorsSeen);
}

// USEDIZ: in the global part or a section, any modifier; no keyword clears
// it, and the next schedule starts without it.
TEST_F(ConfigFileTest, UseDizInEitherPart) {
  WriteConfig("USEDIZ\r\nSCHED A\r\nOUTFILE A.LST\r\nSCHED B\r\nOUTFILE B.LST\r\n");
  Count();
  ReadSchedule(1);
  EXPECT_TRUE(run.Settings.UseDiz);
  WriteConfig("SCHED A\r\nUSEDIZ whatever it says\r\nOUTFILE A.LST\r\nSCHED B\r\nOUTFILE B.LST\r\n");
  ReadSchedule(1);
  EXPECT_TRUE(run.Settings.UseDiz);
  ReadSchedule(2);
  EXPECT_FALSE(run.Settings.UseDiz);
  EXPECT_FALSE(run.ErrorsSeen);
}

// MULTILINE likewise: either part, any modifier, never cleared, and gone
// in the next schedule.
TEST_F(ConfigFileTest, MultiLineInEitherPart) {
  WriteConfig("MULTILINE\r\nNOCOMMENTS\r\nSCHED A\r\nOUTFILE A.LST\r\nSCHED B\r\nOUTFILE B.LST\r\n");
  Count();
  ReadSchedule(1);
  EXPECT_TRUE(run.Settings.MultiLine);
  EXPECT_TRUE(run.Settings.NoComments);
  WriteConfig("SCHED A\r\nmultiline off\r\nOUTFILE A.LST\r\nSCHED B\r\nOUTFILE B.LST\r\n");
  ReadSchedule(1);
  EXPECT_TRUE(run.Settings.MultiLine);
  ReadSchedule(2);
  EXPECT_FALSE(run.Settings.MultiLine);
  EXPECT_FALSE(run.ErrorsSeen);
}

TEST_F(ConfigFileTest, SearchByNumberStartsOverAtTheEndOfTheFile) {
  // The number of schedule lines seen carries on when the file is reopened: A is 1, B is 2, and A
  // on the second pass is 3. Starting again from zero would never reach 3 in this file.
  WriteConfig("SCHED A\r\nOUTFILE A.LST\r\nSCHED B\r\nOUTFILE B.LST\r\n");
  Count();
  ReadSchedule(3);  // the third schedule line, counting round: A again
  EXPECT_EQ(run.Settings.OutFile, "A.LST");
}

TEST_F(ConfigFileTest, FileWithoutScheduleLinesIsOneSectionFromTheFirstLine) {
  WriteConfig("OUTFILE ALL.LST\r\nLOGFILE c:\\logs\\run.log\r\nVERBOSE");  // no final line end
  Count();
  // The count sets this flag, and the section reader goes by it: it reads from the first line and
  // takes LOGFILE, which it refuses inside a section of a file that has schedule lines.
  EXPECT_TRUE(run.NoScheduleSections);
  console.clear();
  ReadSchedule(1);
  EXPECT_EQ(run.Settings.OutFile, "ALL.LST");
  EXPECT_TRUE(run.Settings.LogActivity);  // LOGFILE is accepted in such a file
  EXPECT_EQ(run.Settings.LogFile, "C:\\LOGS\\RUN.LOG");
  EXPECT_TRUE(run.Settings.Verbose);
  EXPECT_EQ(console, "\n");
  EXPECT_FALSE(run.ErrorsSeen);
}

TEST_F(ConfigFileTest, FileThatLostItsScheduleLinesIsReadWhole) {
  // Counted with schedule lines, then rewritten without any before the
  // section is read: the search gives up after one pass instead of
  // reopening the file for ever.
  WriteConfig("SCHED A\r\nOUTFILE A.LST\r\n");
  Count();
  // The recorded count now describes the old file, so the search for schedule 1 has to find out
  // for itself that no schedule line is left.
  WriteConfig("OUTFILE WHOLE.LST\r\n");
  ReadSchedule(1);
  EXPECT_EQ(run.Settings.OutFile, "WHOLE.LST");
}

TEST_F(ConfigFileTest, TagSelectsTheFirstSectionItBegins) {
  WriteConfig("SCHED WEEKLY\r\nOUTFILE W1.LST\r\nSCHED WEEK\r\nOUTFILE W2.LST\r\n");
  // The tag is matched in two ways. The count wants it to fill its columns, which SCHED WEEK
  // satisfies; the section search takes the first tag that begins with it, and WEEKLY comes
  // earlier. Without the WEEK line the count would end the run.
  run.Settings.ScheduleTag = "WEEK";
  CountAndRead();
  EXPECT_EQ(run.Settings.OutFile, "W1.LST");
}

TEST_F(ConfigFileTest, TagWithRemarkRunsWhenAllSchedulesRun) {
  WriteConfig("SCHED WEEKLY remark\r\nOUTFILE W.LST\r\n");
  CountAndRead();
  EXPECT_EQ(run.ScheduleCount, 1);
  EXPECT_EQ(run.Settings.OutFile, "W.LST");
}

TEST_F(ConfigFileTest, LinesNamedSchedEndAPartWithoutBeingSchedules) {
  // SCHED with a TAB behind it ends the global part, though it opens no section. What follows is
  // passed over up to a true schedule line, so NODATE and NOTOTAL have no effect and cause no
  // message.
  WriteConfig(
      "VERBOSE\r\n"
      "SCHED\tODD\r\n"
      "NODATE\r\n"
      "  SCHED INDENTED\r\n"
      "NOTOTAL\r\n"
      "SCHED DAILY\r\n"
      "OUTFILE D.LST\r\n"
      "SCHED\r\n"
      "MOVE\r\n");
  CountAndRead();
  EXPECT_EQ(run.ScheduleCount, 1);
  EXPECT_TRUE(run.Settings.Verbose);
  EXPECT_FALSE(run.Settings.NoDate);
  EXPECT_FALSE(run.Settings.NoTotal);
  EXPECT_EQ(run.Settings.OutFile, "D.LST");
  EXPECT_FALSE(run.Settings.Move);  // "SCHED" alone ended the section
  EXPECT_FALSE(run.ErrorsSeen);
}

TEST_F(ConfigFileTest, ScheduleLineAtTheEndGivesAnEmptySection) {
  WriteConfig("VERBOSE\r\nSCHED LAST\r\n");
  CountAndRead();
  EXPECT_TRUE(run.Settings.Verbose);
  EXPECT_EQ(run.Settings.OutFile, "");
  EXPECT_EQ(run.Areas.AreaCount, 0);
  EXPECT_EQ(console, "\n");
}

TEST_F(ConfigFileTest, EmptyFileIsOneScheduleWithTheDefaults) {
  WriteConfig("");
  CountAndRead();
  EXPECT_TRUE(run.NoScheduleSections);
  // The count is 1 although the file holds no schedule line, because the whole file is taken as
  // one section. Schedule 1 can therefore be read in the usual way.
  EXPECT_EQ(run.ScheduleCount, 1);
  EXPECT_EQ(run.Areas.AreaCount, 0);
  EXPECT_EQ(run.Settings.BoxType, "4");
  EXPECT_EQ(run.Settings.SystemBbsPath, "C:\\");
  EXPECT_EQ(console, "\n");
  EXPECT_FALSE(run.ErrorsSeen);
}

// ------------------------------------------------------------ keywords

TEST_F(ConfigFileTest, EveryKeywordSetsItsField) {
  // The last three keywords stand after the schedule line because the global part refuses them.
  // FLAGNEW has to stay in the list: NEWFILE without it is reported, and the console would hold
  // more than the empty line.
  WriteConfig(
      "ARCHIVE zip\r\n"
      "BOXTYPE 2\r\n"
      "EXTRA c:\\bbs\\extra.txt\r\n"
      "FLAGCHAR #\r\n"
      "FLAGNEW 14\r\n"
      "HEADER c:\\bbs\\top.hdr\r\n"
      "KILLOFFLINE\r\n"
      "LOGFILE vx.log\r\n"
      "MOVE\r\n"
      "NOBIGTITLE\r\n"
      "NOCOMMENTS\r\n"
      "NODATE\r\n"
      "NOSPACECHECK\r\n"
      "NOTOTAL\r\n"
      "SHOWORPHAN\r\n"
      "VERBOSE\r\n"
      "SCHED ALL\r\n"
      "NEWFILE c:\\lists\\new.lst\r\n"
      "OUTFILE c:\\lists\\all.lst\r\n"
      "SYSTEMBBS c:\\opus\r\n");
  CountAndRead();
  const RunSettings& s = run.Settings;
  EXPECT_TRUE(s.Archive);
  EXPECT_EQ(s.Archiver, "ZIP");
  EXPECT_EQ(s.BoxType, "2");
  EXPECT_EQ(s.ExtraFile, "C:\\BBS\\EXTRA.TXT");
  EXPECT_EQ(s.FlagChar, "#");
  EXPECT_TRUE(s.FlagNew);
  EXPECT_EQ(s.FlagNewDays, 14);
  EXPECT_EQ(s.HeaderFile, "C:\\BBS\\TOP.HDR");
  EXPECT_TRUE(s.KillOffline);
  EXPECT_TRUE(s.LogActivity);
  EXPECT_EQ(s.LogFile, "VX.LOG");
  EXPECT_TRUE(s.Move);
  EXPECT_TRUE(s.NoBigTitle);
  EXPECT_TRUE(s.NoComments);
  EXPECT_TRUE(s.NoDate);
  EXPECT_TRUE(s.NoSpaceCheck);
  EXPECT_TRUE(s.NoTotal);
  EXPECT_TRUE(s.ShowOrphan);
  EXPECT_TRUE(s.Verbose);
  EXPECT_TRUE(s.NewFile);
  EXPECT_EQ(s.NewFileName, "C:\\LISTS\\NEW.LST");
  EXPECT_EQ(s.OutFile, "C:\\LISTS\\ALL.LST");
  EXPECT_TRUE(s.SystemBbs);
  EXPECT_EQ(s.SystemBbsPath, "C:\\OPUS");
  EXPECT_EQ(console, "\n");
  EXPECT_FALSE(run.ErrorsSeen);
}

TEST_F(ConfigFileTest, KeywordsInTheWrongPlaceAreReportedAndNotApplied) {
  WriteConfig(
      "OUTFILE G.LST\r\n"
      "NEWFILE G.NEW\r\n"
      "SYSTEMBBS C:\\\r\n"
      "FROBNICATE now\r\n"
      "SCHED ONE\r\n"
      "LOGFILE S.LOG\r\n"
      "frobnicate\r\n"
      "  ; indented remark\r\n"
      " \t \r\n"
      "NOTOTAL \r\n");
  CountAndRead();
  // Messages of the global part come before the empty line, those of the section after it. An
  // indented ';' is an unknown keyword, not a remark, and a line of blanks and TABs is reported
  // with an empty keyword.
  EXPECT_EQ(console,
            "'OUTFILE' is an invalid GLOBAL Configuration File keyword.\n" + LineHint(1) +
            "'NEWFILE' is an invalid GLOBAL Configuration File keyword.\n" + LineHint(2) +
            "'SYSTEMBBS' is an invalid GLOBAL Configuration File keyword.\n" + LineHint(3) +
            "'FROBNICATE' is an invalid GLOBAL Configuration File keyword.\n" + LineHint(4) +
            "\n"
            "'LOGFILE' must be a GLOBAL Configuration File keyword.\n" + LineHint(6) +
            "'FROBNICATE' is an invalid Configuration File keyword.\n" + LineHint(7) +
            "';' is an invalid Configuration File keyword.\n" + LineHint(8) +
            "'' is an invalid Configuration File keyword.\n" + LineHint(9));
  const RunSettings& s = run.Settings;
  EXPECT_EQ(s.OutFile, "");
  EXPECT_FALSE(s.NewFile);
  EXPECT_FALSE(s.SystemBbs);
  EXPECT_FALSE(s.LogActivity);
  EXPECT_EQ(s.LogFile, "Vellumex.Log");
  EXPECT_TRUE(s.NoTotal);
  EXPECT_EQ(run.Areas.AreaCount, 0);
  EXPECT_TRUE(run.ErrorsSeen);
}

TEST_F(ConfigFileTest, KeywordInAMessageIsUpperCasedAndCutToThirty) {
  WriteConfig(std::string(45, 'x') + " value\r\n");
  CountAndRead();
  EXPECT_EQ(console, "\n'" + std::string(30, 'X') + "' is an invalid Configuration File keyword.\n" + LineHint(1));
}

TEST_F(ConfigFileTest, ModifiersAreCutToTheirSettings) {
  // Cutting comes before the checks. 'BOXTYPE 12' becomes '1' and passes the range check, while
  // 'lharcxyz' becomes 'LHARCXY', seven characters, which is no archiver name and is reported in
  // its cut form.
  WriteConfig(
      "BOXTYPE 12\r\n"
      "FLAGCHAR ab\r\n"
      "ARCHIVE lharcxyz\r\n"
      "OUTFILE " + std::string(110, 'a') + "\r\n");
  CountAndRead();
  EXPECT_EQ(run.Settings.BoxType, "1");
  EXPECT_EQ(run.Settings.FlagChar, "A");
  EXPECT_EQ(run.Settings.Archiver, "LHARCXY");
  EXPECT_EQ(run.Settings.OutFile, std::string(110, 'A'));  // a file name is kept whole
  EXPECT_EQ(console, "\nThe ARCHIVE keyword modifier 'LHARCXY' is invalid.\n" + LineHint(3) + kArchiverNamesHint);
}

TEST_F(ConfigFileTest, ArchiverNames) {
  struct Case {
    std::string Modifier;
    bool Accepted;
  };
  // An empty modifier passes. 'ZIP ' does not, since the blank at the end belongs to the modifier
  // and the comparison is exact apart from case.
  const Case cases[] = {{"", true},       {"lharc", true}, {"ARC", true},  {"ARCA", true},   {"DWC", true},
                        {"PAK", true},    {"PKARC", true}, {"PKPAK", true}, {"ZIP", true},   {"ZOO", true},
                        {"PKZIP", false}, {"LZH", false},  {"ZIP ", false}};
  for (const Case& c : cases) {
    WriteConfig("ARCHIVE " + c.Modifier + "\r\n");
    run.ErrorsSeen = false;
    CountAndRead();
    EXPECT_TRUE(run.Settings.Archive);
    const std::string expected =
        c.Accepted ? "\n"
                   : "\nThe ARCHIVE keyword modifier '" + UpperText(c.Modifier) + "' is invalid.\n" +
                         LineHint(1) + kArchiverNamesHint;
    // The loop never clears the console, so this comparison relies on the read starting from an
    // empty one.
    EXPECT_EQ(console, expected) << "ARCHIVE '" << c.Modifier << "'";
    EXPECT_EQ(run.ErrorsSeen, !c.Accepted);
  }
}

TEST_F(ConfigFileTest, FlagNewDaysConversion) {
  struct Case {
    std::string Modifier;
    int Days;
    std::string Shown;  // after the section's empty line
  };
  const std::string invalid = "The FLAGNEW keyword was modified, but not with a valid interger.\n" + LineHint(1);
  // The modifier is cut to two characters and then converted. '100' gives 10 and a note, but '7 '
  // keeps its blank, is no number and gives 0. A sign takes one of the two places, so '+50'
  // becomes 5; '$' starts a hexadecimal digit, so '$a' is 10. '1x0' is refused as '1x', without
  // the note. No modifier means 7.
  const Case cases[] = {
      {"", 7, ""},
      {"14", 14, ""},
      {"100", 10, "  FLAGNEW takes at most two digits: '100' was read as 10.\n"},
      {"140  ", 14, "  FLAGNEW takes at most two digits: '140' was read as 14.\n"},
      {"10 ", 10, ""},  // the blank is cut away with the third character
      {"7 ", 0, invalid},
      {"7 x", 0, invalid},
      {"-3", -3, ""},
      {"+5", 5, ""},
      {"+50", 5, "  FLAGNEW takes at most two digits: '+50' was read as +5.\n"},
      {"$a", 10, ""},
      {"$F", 15, ""},
      {"$G", 0, invalid},
      {"$", 0, invalid},
      {"-", 0, invalid},
      {"x", 0, invalid},
      {"1x", 0, invalid},
      {"1x0", 0, invalid},
      {"09", 9, ""},
  };
  for (const Case& c : cases) {
    WriteConfig("FLAGNEW " + c.Modifier + "\r\n");
    run.ErrorsSeen = false;
    CountAndRead();
    EXPECT_TRUE(run.Settings.FlagNew);
    EXPECT_EQ(run.Settings.FlagNewDays, c.Days) << "FLAGNEW '" << c.Modifier << "'";
    EXPECT_EQ(console, "\n" + c.Shown) << "FLAGNEW '" << c.Modifier << "'";
    // The note about two digits is no error: the flag goes up just for a modifier that cannot be
    // converted.
    EXPECT_EQ(run.ErrorsSeen, c.Shown == invalid) << "FLAGNEW '" << c.Modifier << "'";
  }
}

TEST_F(ConfigFileTest, FlagNewModifierOfTheGlobalPartIsKeptWhenTheSectionHasNone) {
  // FLAGNEW without a number sets the default of 7 and does not fall back on the global 3. To keep
  // the 3, a section must leave the keyword out.
  WriteConfig("FLAGNEW 3\r\nSCHED ONE\r\nFLAGNEW\r\n");
  CountAndRead();
  EXPECT_EQ(run.Settings.FlagNewDays, 7);  // the section's empty modifier is the last one given
  WriteConfig("FLAGNEW 3\r\nSCHED ONE\r\nNOTOTAL\r\n");
  CountAndRead();
  EXPECT_EQ(run.Settings.FlagNewDays, 3);
}

TEST_F(ConfigFileTest, ChecksAfterTheSectionRunInOrder) {
  // Every check but 7, which needs FLAGNEW where check 5 needs it absent.
  WriteConfig(
      "LOGFILE\r\n"
      "EXTRA\r\n"
      "HEADER \r\n"
      "ARCHIVE pkzip\r\n"
      "BOXTYPE\r\n"
      "FLAGCHAR\r\n"
      "SCHED ONE\r\n"
      "NEWFILE\r\n"
      "SYSTEMBBS\r\n");
  CountAndRead();
  EXPECT_EQ(console,
            "\n"
            "You MUST Provide a FileName following the LOGFILE keyword.\n" + LineHint(1) +
            "You MUST Provide an Input FileName following the EXTRA keyword.\n" + LineHint(2) +
            "You MUST Provide an Input FileName following the HEADER keyword.\n" + LineHint(3) +
            "The ARCHIVE keyword modifier 'PKZIP' is invalid.\n" + LineHint(4) + kArchiverNamesHint +
            "The NEWFILE keyword was selected without the the FLAGNEW keyword.\n" + LineHint(8) +
            "You MUST Provide an Output FileName following the NEWFILE keyword.\n" + LineHint(8) +
            "The BOXTYPE keyword modifier '' is out of range.\n" + LineHint(5) +
            "The FLAGCHAR keyword MUST be modified with a vaild ASCII character.\n" + LineHint(6) +
            "The SYSTEMBBS keyword MUST be modified with a Drive\\Directory\\Path.\n" + LineHint(9));
  EXPECT_TRUE(run.Settings.LogActivity);
  EXPECT_EQ(run.Settings.SystemBbsPath, "C:\\");  // expanded after the checks
  EXPECT_TRUE(run.ErrorsSeen);
}

TEST_F(ConfigFileTest, FlagNewCheckStandsBetweenTheNewFileAndBoxTypeChecks) {
  WriteConfig("SCHED ONE\r\nFLAGNEW x\r\nNEWFILE\r\nBOXTYPE 9\r\n");
  CountAndRead();
  EXPECT_EQ(console,
            "\n"
            "You MUST Provide an Output FileName following the NEWFILE keyword.\n" + LineHint(3) +
            "The FLAGNEW keyword was modified, but not with a valid interger.\n" + LineHint(2) +
            "The BOXTYPE keyword modifier '9' is out of range.\n" + LineHint(4));
  EXPECT_EQ(run.Settings.FlagNewDays, 0);
}

TEST_F(ConfigFileTest, SystemBbsPathIsExpandedByBothReaders) {
  tree.MakeDir("bbs");
  run.ScheduleNumber = 1;
  ResetScheduleSettings(run.Settings);
  WriteConfig("SCHED ONE\r\n");
  ReadGlobalPart(run);
  EXPECT_EQ(run.Settings.SystemBbsPath, "C:\\");
  std::string bad;
  // Moves the working directory of drive C to bbs, so that a relative path expands from somewhere
  // other than the root. The test makes no opus directory below it: expanding the path does not
  // need one.
  ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root(), true, tree.Path("bbs"), &bad));
  WriteConfig("SYSTEMBBS opus\\\r\n");
  // No count has run on this file, so the flag that makes the reader start at the first line is
  // set by hand.
  run.NoScheduleSections = true;
  ReadScheduleSection(run);
  EXPECT_EQ(run.Settings.SystemBbsPath, "C:\\BBS\\OPUS\\");
}

// ---------------------------------------------------------- AREA statements

TEST_F(ConfigFileTest, AreaStatementsKeepTheirCaseAndAreTested) {
  // The host names are in mixed case and the AREA lines spell them in other ways, so the lookup
  // has to match them regardless of case.
  tree.MakeDir("Files/Util");
  tree.Write("Files/Readme.Txt", "a plain file\r\n");
  // Six characters and 70 more make 76. The table keeps 65, which leaves 59 of the repeated
  // letter.
  const std::string long_description = "Games " + std::string(70, 'g');
  WriteConfig(
      "SCHED ONE\r\n"
      "area C:\\files\\util\\   Utility Programs \r\n"
      "AREA\tc:\\Files\\Missing\\\tGone\r\n"
      "AREA /files/readme.txt\r\n"
      "AREA C:\\\r\n"
      "AREA Q:\\ On a drive that is not mapped\r\n"
      "AREA files\\util " + long_description + "\r\n");
  CountAndRead();
  // Just the second AREA line fails. The message shows its path without the last backslash, while
  // the table keeps it as written. A plain file passes the test, and so does the root of an
  // unmapped drive.
  EXPECT_EQ(console, "\nInvalid Directory 'C:\\Files\\Missing' in AREA Statement.\n" + LineHint(3) +
                     "Drive C: is the host directory '" + tree.Root() + "'.\n");
  ASSERT_EQ(run.Areas.AreaCount, 6);
  EXPECT_EQ(run.Areas.AreaIndex, 0);
  const auto& e = run.Areas.Entries;
  EXPECT_EQ(e[0].Path, "C:\\files\\util\\");
  EXPECT_EQ(e[0].Description, "Utility Programs ");
  EXPECT_EQ(e[1].Path, "c:\\Files\\Missing\\");  // stays although its test failed
  EXPECT_EQ(e[1].Description, "Gone");
  EXPECT_EQ(e[2].Path, "/files/readme.txt");
  EXPECT_EQ(e[2].Description, "");
  EXPECT_EQ(e[3].Path, "C:\\");
  EXPECT_EQ(e[4].Path, "Q:\\");  // a drive root is not searched for
  EXPECT_EQ(e[5].Path, "files\\util");
  EXPECT_EQ(e[5].Description, long_description.substr(0, 65));
}

TEST_F(ConfigFileTest, AreaPathIsKeptWhole) {
  // The path has 86 characters: 'C:\' and 2 + 60 + 1 + 20 more. With 'AREA ' and ' Deep' the line
  // has 96, within the 127 columns that are read, so the line limit cannot cut it.
  const std::string deep = "a/" + std::string(60, 'b') + "/" + std::string(20, 'c');
  tree.MakeDir(deep);
  WriteConfig("AREA C:\\" + deep + " Deep\r\n");
  CountAndRead();
  ASSERT_EQ(run.Areas.AreaCount, 1);
  EXPECT_EQ(run.Areas.Entries[0].Path, "C:\\" + deep);
  EXPECT_EQ(console, "\n");
}

TEST_F(ConfigFileTest, MoreThanThreeHundredAreasAreReportedOnce) {
  tree.MakeDir("files");
  std::string config = "SCHED ONE\r\n";
  for (int i = 1; i <= 302; ++i) config += "AREA C:\\FILES Area " + std::to_string(i) + "\r\n";
  WriteConfig(config);
  CountAndRead();
  EXPECT_EQ(console, "\nToo Many AREA Statements (the Limit is 300).\n" + LineHint(302));
  EXPECT_EQ(run.Areas.AreaCount, 300);
  EXPECT_EQ(run.Areas.Entries[299].Description, "Area 300");
  EXPECT_TRUE(run.ErrorsSeen);

  // The next schedule starts with a fresh table and may report it again.
  run.ErrorsSeen = false;
  console.clear();
  ReadSchedule(1);
  EXPECT_EQ(console, "\nToo Many AREA Statements (the Limit is 300).\n" + LineHint(302));
}

TEST_F(ConfigFileTest, GlobalAreaLinesComeFirstInEverySchedule) {
  tree.MakeDir("Files/Util");
  tree.MakeDir("Files/Docs");
  WriteConfig(
      "AREA C:\\files\\util\\   Utility Programs \r\n"
      "BOXTYPE 1\r\n"
      "area\tc:\\Files\\Missing\\\tGone\r\n"
      "SCHED ONE\r\n"
      "AREA C:\\FILES\\DOCS Documents\r\n"
      "SCHED TWO\r\n");
  CountAndRead(1);
  // The global part's messages come before the section's empty line.
  EXPECT_EQ(console, "Invalid Directory 'C:\\Files\\Missing' in AREA Statement.\n" + LineHint(3) +
                     "Drive C: is the host directory '" + tree.Root() + "'.\n"
                     "\n");
  ASSERT_EQ(run.Areas.AreaCount, 3);
  const auto& e = run.Areas.Entries;
  EXPECT_EQ(e[0].Path, "C:\\files\\util\\");  // the modifier keeps its case
  EXPECT_EQ(e[0].Description, "Utility Programs ");
  EXPECT_EQ(e[1].Path, "c:\\Files\\Missing\\");
  EXPECT_EQ(e[1].Description, "Gone");
  EXPECT_EQ(e[2].Path, "C:\\FILES\\DOCS");
  EXPECT_EQ(run.Settings.BoxType, "1");

  // The second schedule has none of its own; its test runs again.
  console.clear();
  // The drive hint is not repeated, because the run still remembers it from the first schedule.
  ReadSchedule(2);
  EXPECT_EQ(console, "Invalid Directory 'C:\\Files\\Missing' in AREA Statement.\n" + LineHint(3) + "\n");
  // DOCS belonged to schedule ONE and is gone. The reference e can still be used, as it names the
  // table's own member and not a copy.
  ASSERT_EQ(run.Areas.AreaCount, 2);
  EXPECT_EQ(e[0].Path, "C:\\files\\util\\");
  EXPECT_EQ(e[1].Path, "c:\\Files\\Missing\\");
}

TEST_F(ConfigFileTest, SkipMissingAnywhereInTheGlobalPartCoversItsAreaLines) {
  tree.MakeDir("Files/Util");
  // The keyword comes after the AREA lines it covers, so their test has to wait until the global
  // part is read through. D:\CD\GAMES lies outside C:\FILES and stays an error.
  WriteConfig(
      "AREA C:\\FILES\\GONE\r\n"
      "AREA D:\\CD\\GAMES\r\n"
      "SKIPMISSING C:\\FILES\r\n"
      "SCHED ONE\r\n"
      "AREA C:\\FILES\\UTIL\r\n");
  CountAndRead();
  EXPECT_EQ(console, "Area Directory 'C:\\Files\\Gone' is missing: listed as empty.\n"
                     "Invalid Directory 'D:\\Cd\\Games' in AREA Statement.\n" + LineHint(2) +
                     "Drive D: is not mapped in VELLUMEX_DRIVES.\n"
                     "\n");
  ASSERT_EQ(run.Areas.AreaCount, 3);
  // Marks a missing area that was let through. The third entry lies below C:\FILES as well, but it
  // exists and stays unmarked.
  EXPECT_TRUE(run.Areas.Entries[0].Missing);
  EXPECT_FALSE(run.Areas.Entries[2].Missing);
  EXPECT_EQ(run.Settings.SkipMissingUnder, std::vector<std::string>({"C:\\Files"}));  // taken once
}

TEST_F(ConfigFileTest, GlobalAreaLinesCountTowardTheLimitOfEachSchedule) {
  tree.MakeDir("files");
  std::string config;
  for (int i = 1; i <= 200; ++i) config += "AREA C:\\FILES Global " + std::to_string(i) + "\r\n";
  config += "SCHED ONE\r\n";
  for (int i = 1; i <= 150; ++i) config += "AREA C:\\FILES Own " + std::to_string(i) + "\r\n";
  config += "SCHED TWO\r\n";
  WriteConfig(config);
  CountAndRead(1);
  EXPECT_EQ(console, "\nToo Many AREA Statements (the Limit is 300).\n" + LineHint(302));
  EXPECT_EQ(run.Areas.AreaCount, 300);
  EXPECT_EQ(run.Areas.Entries[199].Description, "Global 200");
  EXPECT_EQ(run.Areas.Entries[299].Description, "Own 100");

  run.ErrorsSeen = false;
  console.clear();
  ReadSchedule(2);
  EXPECT_EQ(console, "\n");
  EXPECT_EQ(run.Areas.AreaCount, 200);
  EXPECT_FALSE(run.ErrorsSeen);
}

// ------------------------------------------------------------ line hints

TEST_F(ConfigFileTest, ACheckNamesTheLastLineThatSetItsValue) {
  WriteConfig(
      "ARCHIVE PKZIP\r\n"  // 1
      "\r\n"               // 2: ignored lines count too
      "; remark\r\n"       // 3
      "FLAGCHAR\r\n"       // 4
      "SCHED ONE\r\n"      // 5
      "ARCHIVE LZH\n"      // 6: LF alone
      "BOXTYPE 7\r"        // 7: CR alone
      "FLAGCHAR x\r\n"     // 8
      "SCHED TWO\r\n"      // 9
      "NOTOTAL\r\n");      // 10
  CountAndRead(1);
  EXPECT_EQ(console, "\n"
                     "The ARCHIVE keyword modifier 'LZH' is invalid.\n" + LineHint(6) + kArchiverNamesHint +
                     "The BOXTYPE keyword modifier '7' is out of range.\n" + LineHint(7));
  console.clear();
  ReadSchedule(2);
  // Schedule TWO sets neither value, so both come from the global part again, and the line numbers
  // must go back to 1 and 4 with them.
  const std::string second = "\n"
                             "The ARCHIVE keyword modifier 'PKZIP' is invalid.\n" + LineHint(1) + kArchiverNamesHint +
                             "The FLAGCHAR keyword MUST be modified with a vaild ASCII character.\n" + LineHint(4);
  EXPECT_EQ(console, second);
  // Found by its tag, the section's lines are counted the same way.
  run.Settings.ScheduleTag = "TWO";
  CountAndRead();
  EXPECT_EQ(console, second);
}

TEST_F(ConfigFileTest, EachHtmlLinkNamesItsOwnLine) {
  WriteConfig(
      "HTMLLINK C:\\FILES http://x/a b\r\n"
      "SCHED ONE\r\n"
      "HTMLLINK C:\\DOCS http://bbs.example/docs/\r\n"
      "HTMLLINK C:\\CD\r\n");
  CountAndRead();
  EXPECT_EQ(console, "\n"
                     "The HTMLLINK keyword modifier 'C:\\FILES http://x/a b' is invalid.\n" + LineHint(1) +
                     "The HTMLLINK keyword modifier 'C:\\CD' is invalid.\n" + LineHint(4));
}

TEST_F(ConfigFileTest, ACheckOfAValueNoKeywordSetHasNoLineHint) {
  WriteConfig("SCHED ONE\r\nNOTOTAL\r\n");
  Count();
  ResetScheduleSettings(run.Settings);
  // Has to come after the reset, which would put the default back. No line of the file set this
  // value, so the message has none to name.
  run.Settings.FlagChar = "";
  run.ScheduleNumber = 1;
  console.clear();
  ReadGlobalPart(run);
  ReadScheduleSection(run);
  EXPECT_EQ(console, "\nThe FLAGCHAR keyword MUST be modified with a vaild ASCII character.\n");
}

TEST_F(ConfigFileTest, LinesOfAUtf8FileAreCountedFromItsMark) {
  WriteConfig("\xEF\xBB\xBF" "SCHED ONE\r\nCAF\xC3\x89\r\n");
  CountAndRead();
  EXPECT_EQ(console, "\n'CAF\x90' is an invalid Configuration File keyword.\n" + LineHint(2));
}

// ------------------------------------------------------------- bad input

TEST_F(ConfigFileTest, BinaryAndOverlongLinesAreReadByTheSameRules) {
  std::string config = "SCHED ONE\r\n";
  // The length is given because a plain literal would end at the NUL: 3 + 1 + 4 + 2 characters
  // make 10.
  config += std::string("VER\0BOSE\r\n", 10);            // a NUL inside a keyword
  config += "\xff\xfe\x01\x02 junk\n";                  // binary bytes, LF alone
  config += std::string(10000, 'x') + "\r";                // a 10,000-character line, CR alone
  config += "OUTFILE " + std::string(130, 'a') + "\r\n";   // seen up to column 127
  // NOTOTAL in front of the Ctrl-Z still counts as a line; NODATE and VERBOSE behind it are never
  // read.
  config += "NOTOTAL\x1aNODATE\r\nVERBOSE\r\n";          // Ctrl-Z ends the text
  WriteConfig(config);
  CountAndRead();
  // Control bytes, the NUL among them, reach the console as "?" (the C
  // locale of the tests).
  EXPECT_EQ(console, std::string("\n'VER?BOSE' is an invalid Configuration File keyword.\n") + LineHint(2) +
                         "'\xff\xfe?" "?' is an invalid Configuration File keyword.\n" + LineHint(3) +
                         "'" + std::string(30, 'X') + "' is an invalid Configuration File keyword.\n" + LineHint(4));
  // 'OUTFILE ' takes 8 of the 127 columns that are read, which leaves 119 of the 130 letters.
  EXPECT_EQ(run.Settings.OutFile, std::string(119, 'A'));
  EXPECT_TRUE(run.Settings.NoTotal);
  EXPECT_FALSE(run.Settings.NoDate);
  EXPECT_FALSE(run.Settings.Verbose);
}

TEST_F(ConfigFileTest, LongScheduleLineIsCountedAndFound) {
  // Only the first 50 characters matter to the count; the tag sits in 7-18.
  WriteConfig("SCHED NIGHTLY " + std::string(200, '-') + "\r\nOUTFILE N.LST\r\n");
  Count();
  EXPECT_EQ(run.ScheduleCount, 1);
  ReadSchedule(1);
  EXPECT_EQ(run.Settings.OutFile, "N.LST");
}

}  // namespace
