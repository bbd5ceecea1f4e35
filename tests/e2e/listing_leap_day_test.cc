// FLAGNEW ages around a leap day: the day counts come from the months of a
// common year, so 29 February is not counted.
#include "e2e/listing_fixture.h"

namespace {

// Puts a single area under a clock just after 29 February 1992 and takes from ListingRun only the
// helpers that read the lists.
class LeapDayRun : public ListingRun {
 protected:
  // Does not call ListingRun::SetUp, so the four areas of 1990 are not made and the totals count
  // only the five files below.
  void SetUp() override {
    // Replaces the 1990 clock that the ListingRun constructor passes on. In a common year 2 March
    // is day 31 + 28 + 2 = 61, the number the ages below are taken from.
    now = UtcSeconds(1992, 3, 2, 10, 5, 0);  // Monday
    tree.MakeDir("LISTS");
    AddFile("FILES/LEAP/DEC31.ZIP", 1, UtcSeconds(1991, 12, 31, 23, 59, 58));  // 61 days
    AddFile("FILES/LEAP/FEB28.ZIP", 2, UtcSeconds(1992, 2, 28, 12));           // 2 days
    // Day 31 + 29 = 60, the same number as 1 March, so both files are 61 - 60 = 1 day old.
    // Counting the leap day would make this one 2 days old and no longer new.
    AddFile("FILES/LEAP/FEB29.ZIP", 3, UtcSeconds(1992, 2, 29, 12));           // 1 day
    AddFile("FILES/LEAP/MAR01.ZIP", 4, UtcSeconds(1992, 3, 1, 0));             // 1 day
    AddFile("FILES/LEAP/MAR02.ZIP", 5, UtcSeconds(1992, 3, 2, 9));             // today
    // The lower-case wildcard matches all five files, so each gets this description and none is an
    // orphan.
    tree.Write("FILES/LEAP/FILES.BBS", "*.zip Leap year\n");
    tree.Write("VELLUMEX.CFG",
               "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
               "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
               "FLAGNEW 2\r\n"
               "FLAGCHAR !\r\n"
               "BOXTYPE 1\r\n"
               "AREA C:\\FILES\\LEAP Leap\r\n");
  }
};

// The limit is exclusive: with FLAGNEW 2, FEB28.ZIP at 61 - 59 = 2 days is not new, while the
// files at 1 and 0 days are.
TEST_F(LeapDayRun, FilesOfTheLastTwoDaysAreNew) {
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // The flag takes the first of the two columns after the date, so unflagged lines keep two spaces
  // there. The sizes 1 to 5 add up to 15 bytes.
  EXPECT_EQ(Master(),
            CrLfLines({
                kSingleTop,
                "\xB3     Master List of ALL files in system on Monday, March 2, 1992 at 10:05    \xB3",
                kSingleEmpty,
                "\xB3    Files marked with ! following the FileDate are less than  2 days old.    \xB3",
                kSingleBottom,
                "",
                "\xDA" + std::string(8, '\xC4') + "\xBF",
                "\xB3  LEAP  \xB3",
                "\xC0" + std::string(8, '\xC4') + "\xD9",
                "",
                "DEC31.ZIP    " "      1" " 12-31-91" "  " "Leap year",
                "FEB28.ZIP    " "      2" " 02-28-92" "  " "Leap year",
                "FEB29.ZIP    " "      3" " 02-29-92" "! " "Leap year",
                "MAR01.ZIP    " "      4" " 03-01-92" "! " "Leap year",
                "MAR02.ZIP    " "      5" " 03-02-92" "! " "Leap year",
                "",
                "> Total of 5 files (15 bytes) in this Area",
                "",
                kSingleTop,
                "\xB3 Total number of files =     5             Total number of bytes =        15 \xB3",
                kSingleEmpty,
                kSingleTrailer,
                kSingleBottom,
            }));
  // Every file here is new, so the flag column stays blank even though FLAGCHAR is set. The totals
  // cover the listed files alone: 3 + 4 + 5 = 12 bytes.
  EXPECT_EQ(NewFiles(),
            CrLfLines({
                kSingleTop,
                "\xB3     Master List of NEW files in system on Monday, March 2, 1992 at 10:05    \xB3",
                kSingleEmpty,
                "\xB3     This listing only contains the files that are less than  2 days old.    \xB3",
                kSingleBottom,
                "",
                "\xDA" + std::string(8, '\xC4') + "\xBF",
                "\xB3  LEAP  \xB3",
                "\xC0" + std::string(8, '\xC4') + "\xD9",
                "",
                "FEB29.ZIP    " "      3" " 02-29-92" "  " "Leap year",
                "MAR01.ZIP    " "      4" " 03-01-92" "  " "Leap year",
                "MAR02.ZIP    " "      5" " 03-02-92" "  " "Leap year",
                "",
                "> Total of 3 NEW files (12 bytes) in this Area",
                "",
                kSingleTop,
                "\xB3 Total number of files =     3             Total number of bytes =        12 \xB3",
                kSingleEmpty,
                kSingleTrailer,
                kSingleBottom,
            }));
}

}  // namespace
