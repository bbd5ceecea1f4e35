/*
 * Checks the exact columns and counters WriteEntryLine produces, one file at a time. Tests adjust
 * the clock and the settings where they matter, write entries to the two open lists, then read
 * them back through Master and NewFiles. Those close the list they read, so all writing has to
 * come first. A parameterised test covers the day arithmetic that decides whether a file is new,
 * which in turn drives the flag, the second list and the new-file counters.
 */
#include "areas/entry_line.h"

#include <gtest/gtest.h>

#include "areas/area_listing_fixture.h"

namespace {

// A packed DOS stamp of noon on the day given (TZ is UTC in these tests).
std::uint32_t Stamp(int year, int month, int day) { return host::PackTime(UtcSeconds(year, month, day, 12)); }

// A packed stamp with any month field, damaged ones included.
std::uint32_t RawStamp(int year, int month, int day) {
  // The DOS layout: years since 1980 from bit 25, the month in bits 21 to 24, the day in bits 16
  // to 20, the hour from bit 11. Four bits let a month run from 0 to 15, so 0, 13, 14 and 15 can
  // be stored though no calendar has them.
  return (static_cast<std::uint32_t>(year - 1980) << 25) | (static_cast<std::uint32_t>(month) << 21) |
         (static_cast<std::uint32_t>(day) << 16) | (12u << 11);
}

class EntryLineTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    // UseArea presets this to -1, while the counts expected below start from 0.
    run.Counts.AreaNewFiles = 0;  // ListFilesBbs sets it once Files.Bbs is open
  }
};

TEST_F(EntryLineTest, NewFileWithDatesInBothLists) {
  SetToday(1989, 3, 5);
  WriteEntryLine(run, "readme.txt", 980, Stamp(1989, 3, 1), "Read me first");
  // Name to column 13, size ending in column 20, date in 22-29, flag in 30,
  // description from 32.
  EXPECT_EQ(Master(), CrLfLines({"README.TXT   " "    980" " 03-01-89" "* " "Read me first"}));
  // The flag column is blank in this list, but keeps its width, so descriptions start in the same
  // column in both.
  EXPECT_EQ(NewFiles(), CrLfLines({"README.TXT   " "    980" " 03-01-89" "  " "Read me first"}));
}

// NODATE takes out the nine characters of the date field, so the flag moves to column 21 and the
// description to 23. The age is still worked out from the stamp, as the flag shows.
TEST_F(EntryLineTest, NewFileWithoutDates) {
  SetToday(1989, 3, 5);
  run.Settings.NoDate = true;
  run.Settings.FlagChar = "+";
  WriteEntryLine(run, "readme.txt", 980, Stamp(1989, 3, 1), "Read me first");
  EXPECT_EQ(Master(), CrLfLines({"README.TXT   " "    980" "+ " "Read me first"}));
  EXPECT_EQ(NewFiles(), CrLfLines({"README.TXT   " "    980" "  " "Read me first"}));
}

// The further lines of a file's own description start in the entry line's
// description column, also when a wide size pushes it to the right, and
// are cut at 79; they follow the entry in the new-files list too, and add
// nothing to the totals.
TEST_F(EntryLineTest, FurtherDescriptionLinesFollowTheEntry) {
  SetToday(1989, 3, 5);
  const std::string long_text(70, 'L');
  WriteEntryLine(run, "KIT.ZIP", 980, Stamp(1989, 3, 1), "Own words", {"second", "  third", long_text});
  // The ten-digit size is three wider than its column, so the description and its further line
  // start after 34 characters instead of 31. Dated 1980, the file is not new and stays out of the
  // second list.
  WriteEntryLine(run, "BIG.ISO", 5000000000, Stamp(1980, 1, 1), "Big", {"more"});
  // After 31 blanks there is room for 79 - 31 = 48 of the 70 letters.
  EXPECT_EQ(Master(), CrLfLines({"KIT.ZIP      " "    980" " 03-01-89" "* " "Own words",
                                 std::string(31, ' ') + "second", std::string(31, ' ') + "  third",
                                 std::string(31, ' ') + long_text.substr(0, 48),
                                 "BIG.ISO      " "5000000000" " 01-01-80" "  " "Big",
                                 std::string(34, ' ') + "more"}));
  EXPECT_EQ(NewFiles(), CrLfLines({"KIT.ZIP      " "    980" " 03-01-89" "  " "Own words",
                                   std::string(31, ' ') + "second", std::string(31, ' ') + "  third",
                                   std::string(31, ' ') + long_text.substr(0, 48)}));
  EXPECT_EQ(run.Counts.AreaFiles, 2);
  EXPECT_EQ(run.Counts.AreaNewFiles, 1);
}

TEST_F(EntryLineTest, ColumnsForSmallLargeAndLongNamedFiles) {
  run.Settings.FlagNew = false;
  WriteEntryLine(run, "ZERO.DAT", 0, Stamp(1989, 1, 2), "Empty");
  WriteEntryLine(run, "ABCDEFGH.ZIP", 1234567, Stamp(2000, 11, 30), "Twelve");
  // This size does not fit in 32 bits, so the byte totals checked below must be kept in a wider
  // type.
  WriteEntryLine(run, "BIG.ISO", 5000000000, Stamp(2007, 7, 4), "Wider than the column");
  // Eight digits overflow the seven-character size column by one, and the date moves right instead
  // of the size being cut. An empty description still leaves the two flag characters at the line's
  // end.
  WriteEntryLine(run, "X", 12345678, Stamp(1999, 12, 31), "");
  EXPECT_EQ(Master(), CrLfLines({
                          "ZERO.DAT     " "      0" " 01-02-89" "  " "Empty",
                          "ABCDEFGH.ZIP " "1234567" " 11-30-00" "  " "Twelve",
                          "BIG.ISO      " "5000000000" " 07-04-07" "  " "Wider than the column",
                          "X            " "12345678" " 12-31-99" "  ",
                      }));
  EXPECT_EQ(NewFiles(), "");
  EXPECT_EQ(run.Counts.AreaFiles, 4);
  EXPECT_EQ(run.Counts.AreaBytes, 5000000000 + 1234567 + 12345678);
  EXPECT_EQ(run.Counts.TotalBytes, run.Counts.AreaBytes);
  EXPECT_EQ(run.Counts.AreaNewFiles, 0);
  EXPECT_EQ(run.Counts.TotalNewBytes, 0);
}

// One pairing of today's date and a file's date, with the outcome expected for a given
// FlagNewDays.
struct AgeCase {
  const char* Label;
  int TodayYear, TodayMonth, TodayDay;
  int FileYear, FileMonth, FileDay;
  // The age must be strictly below this: a file 7 days old is not new when it is 7.
  int Days;
  bool IsNew;
};

// Shown by its label: printed as raw bytes, its padding would be read.
void PrintTo(const AgeCase& c, std::ostream* os) { *os << c.Label; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one EntryLineTest already has.
class EntryAgeTest : public EntryLineTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(EntryAgeTest, FlagsFilesYoungerThanTheDayCount) {
  const AgeCase& c = GetParam();
  SetToday(c.TodayYear, c.TodayMonth, c.TodayDay);
  run.Settings.FlagNewDays = c.Days;
  WriteEntryLine(run, "F.ZIP", 10, Stamp(c.FileYear, c.FileMonth, c.FileDay), "D");
  const std::string line = ListLines(Master()).at(0);
  // Thirteen for the name, 7 for the size, 9 for the date, 2 for the flag and 1 for the
  // description "D" make 32. The offsets used below rely on this.
  ASSERT_EQ(line.size(), 32u) << line;
  EXPECT_EQ(line.substr(29, 2), c.IsNew ? "* " : "  ");
  EXPECT_EQ(run.Counts.AreaNewFiles, c.IsNew ? 1 : 0);
  EXPECT_EQ(run.Counts.AreaNewBytes, c.IsNew ? 10 : 0);
  EXPECT_EQ(run.Counts.TotalNewFiles, c.IsNew ? 1 : 0);
  // The first 29 characters, name to date, are the same in both lists; two blanks then stand in
  // for the flag.
  EXPECT_EQ(NewFiles(), c.IsNew ? CrLfLines({line.substr(0, 29) + "  D"}) : "");
}

// Ages come from day-of-year numbers that ignore the leap day in the month lengths, with 365 added
// when the file is from the year before. For 10 June 1990 and 1 July 1989 that is 161 + 365 - 182
// = 344, new below 345 but not below 344. In 1992, 29 February and 1 March are both day 60, giving
// age 0. A later date in the same year gives a negative age and counts as new; a later year, or
// one two years back, does not, however large the limit.
INSTANTIATE_TEST_SUITE_P(
    Ages, EntryAgeTest,
    ::testing::Values(AgeCase{"SixDaysOld", 1989, 6, 10, 1989, 6, 4, 7, true},
                      AgeCase{"SevenDaysOld", 1989, 6, 10, 1989, 6, 3, 7, false},
                      AgeCase{"DatedToday", 1989, 6, 10, 1989, 6, 10, 1, true},
                      AgeCase{"AcrossTheYearEndAgeFour", 1990, 1, 3, 1989, 12, 30, 5, true},
                      AgeCase{"AcrossTheYearEndNotBelowFour", 1990, 1, 3, 1989, 12, 30, 4, false},
                      AgeCase{"LeapDayNotCountedAgeOne", 1992, 3, 1, 1992, 2, 28, 2, true},
                      AgeCase{"LeapDayNotCountedNotBelowOne", 1992, 3, 1, 1992, 2, 28, 1, false},
                      AgeCase{"LeapDayItselfAgeZero", 1992, 3, 1, 1992, 2, 29, 1, true},
                      AgeCase{"YearBeforeCountsThreeSixtyFive", 1990, 6, 10, 1989, 7, 1, 345, true},
                      AgeCase{"YearBeforeCountsThreeSixtyFiveNot", 1990, 6, 10, 1989, 7, 1, 344, false},
                      AgeCase{"TwoYearsBackNever", 1990, 1, 1, 1988, 12, 31, 30000, false},
                      AgeCase{"LaterThisYearIsNew", 1989, 8, 1, 1989, 8, 5, 7, true},
                      AgeCase{"LaterYearNever", 1989, 12, 31, 1990, 1, 1, 30000, false}),
    [](const ::testing::TestParamInfo<AgeCase>& info) { return std::string(info.param.Label); });

TEST_F(EntryLineTest, WithoutFlagNewNoFileIsNew) {
  // The file is dated today, so only this setting keeps it from being new.
  run.Settings.FlagNew = false;
  WriteEntryLine(run, "TODAY.ZIP", 5, Stamp(1989, 6, 10), "Fresh");
  EXPECT_EQ(Master(), CrLfLines({"TODAY.ZIP    " "      5" " 06-10-89" "  " "Fresh"}));
  EXPECT_EQ(NewFiles(), "");
  EXPECT_EQ(run.Counts.AreaNewFiles, 0);
  EXPECT_EQ(run.Counts.TotalNewFiles, 0);
}

TEST_F(EntryLineTest, WithoutTheNewFilesListTheNewFileIsStillCounted) {
  // Turning the list off drops only the line in it; the flag in the master list and the new-file
  // counters stay.
  run.Settings.NewFile = false;
  WriteEntryLine(run, "TODAY.ZIP", 5, Stamp(1989, 6, 10), "Fresh");
  EXPECT_EQ(Master(), CrLfLines({"TODAY.ZIP    " "      5" " 06-10-89" "* " "Fresh"}));
  EXPECT_EQ(NewFiles(), "");
  EXPECT_EQ(run.Counts.AreaNewFiles, 1);
  EXPECT_EQ(run.Counts.TotalNewBytes, 5);
}

TEST_F(EntryLineTest, NewTotalsAddExactlyTheNewFiles) {
  // Totals start from nonzero values to show that entries add to them. A and C are 1 and 2 days
  // old, B is 32, so the new bytes grow by 100 + 300 and the total reaches 420.
  run.Counts.TotalFiles = 10;
  run.Counts.TotalBytes = 1000;
  run.Counts.TotalNewFiles = 2;
  run.Counts.TotalNewBytes = 20;
  WriteEntryLine(run, "A.ZIP", 100, Stamp(1989, 6, 9), "new");
  WriteEntryLine(run, "B.ZIP", 200, Stamp(1989, 5, 9), "old");
  WriteEntryLine(run, "C.ZIP", 300, Stamp(1989, 6, 8), "new");
  EXPECT_EQ(run.Counts.AreaFiles, 3);
  EXPECT_EQ(run.Counts.AreaBytes, 600);
  EXPECT_EQ(run.Counts.AreaNewFiles, 2);
  EXPECT_EQ(run.Counts.AreaNewBytes, 400);
  EXPECT_EQ(run.Counts.TotalFiles, 13);
  EXPECT_EQ(run.Counts.TotalBytes, 1600);
  EXPECT_EQ(run.Counts.TotalNewFiles, 4);
  EXPECT_EQ(run.Counts.TotalNewBytes, 420);
  EXPECT_EQ(NewFiles(), CrLfLines({"A.ZIP        " "    100" " 06-09-89" "  " "new",
                                   "C.ZIP        " "    300" " 06-08-89" "  " "new"}));
}

// A damaged stamp keeps its month as stored in the date, and its month
// counts no days in the age: month 0 of this year, day 5, is 3 days old on
// 8 January; month 13, day 5, is 156 days old on 10 June.
TEST_F(EntryLineTest, DamagedMonthIsWrittenAsStoredAndAgedByItsDay) {
  SetToday(1989, 1, 8);
  WriteEntryLine(run, "M0.ZIP", 1, RawStamp(1989, 0, 5), "Month zero");
  SetToday(1989, 6, 10);
  WriteEntryLine(run, "M13.ZIP", 1, RawStamp(1989, 13, 5), "Month thirteen");
  // Day 0 works the same way: the month adds nothing, so on 10 June, day 161, the age is 161.
  WriteEntryLine(run, "M15.ZIP", 1, RawStamp(1989, 15, 0), "Month fifteen");
  EXPECT_EQ(Master(), CrLfLines({
                          "M0.ZIP       " "      1" " 00-05-89" "* " "Month zero",
                          "M13.ZIP      " "      1" " 13-05-89" "  " "Month thirteen",
                          "M15.ZIP      " "      1" " 15-00-89" "  " "Month fifteen",
                      }));
}

// The same stamp is 6 days old at the first line and 7 at the second, so with a limit of 7 only
// the first is flagged.
TEST_F(EntryLineTest, TodayIsReadAfreshForEveryLine) {
  SetToday(1989, 6, 10);
  WriteEntryLine(run, "A.ZIP", 1, Stamp(1989, 6, 4), "a");
  SetToday(1989, 6, 11);
  WriteEntryLine(run, "A.ZIP", 1, Stamp(1989, 6, 4), "a");
  EXPECT_EQ(Master(), CrLfLines({"A.ZIP        " "      1" " 06-04-89" "* " "a",
                                 "A.ZIP        " "      1" " 06-04-89" "  " "a"}));
  // The date read for the last line stays in run.Clock.
  EXPECT_EQ(run.Clock.Day, 11);
}

}  // namespace
