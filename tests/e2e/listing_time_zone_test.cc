// The dates of a run in the sysop's zone: the clock and the files are dated
// in local time, however TZ names the zone, on the night the clock jumps
// to summer time and with the date line half an hour after local midnight
// falling on the day before in UTC.
#include <unistd.h>

#include "e2e/listing_fixture.h"

namespace {

class TimeZoneRun : public ListingRun {
 protected:
  void SetUp() override {
    // Sunday, March 29, 2026, 00:30 in Berlin (winter time, UTC+1); at
    // 02:00 the clock goes to 03:00 (summer time, UTC+2).
    now = UtcSeconds(2026, 3, 28, 23, 30, 0);
    tree.MakeDir("LISTS");
    AddFile("FILES/ZONE/A.ZIP", 1, UtcSeconds(2026, 3, 28, 22, 59, 59));  // 23:59:59 the day before
    AddFile("FILES/ZONE/B.ZIP", 2, UtcSeconds(2026, 3, 28, 23, 0, 0));    // midnight: today
    AddFile("FILES/ZONE/C.ZIP", 3, UtcSeconds(2026, 3, 29, 1, 0, 0));     // 03:00, summer time
    AddFile("FILES/ZONE/D.ZIP", 4, UtcSeconds(2026, 3, 29, 21, 59, 59));  // 23:59:59 today
    AddFile("FILES/ZONE/E.ZIP", 5, UtcSeconds(2026, 3, 29, 22, 0, 0));    // tomorrow: later this year
    tree.Write("FILES/ZONE/FILES.BBS", "*.zip Dated in Berlin\n");
    tree.Write("VELLUMEX.CFG",
               "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
               "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
               "FLAGNEW 1\r\n"
               "BOXTYPE 1\r\n"
               "AREA C:\\FILES\\ZONE Zone\r\n");
  }
};

TEST_F(TimeZoneRun, TheClockAndTheFilesAreDatedInTheZoneHoweverTzNamesIt) {
  if (access("/usr/share/zoneinfo/Europe/Berlin", R_OK) != 0) GTEST_SKIP() << "no time zone database";
  const std::string master = CrLfBlocks(
      {{kSingleTop, "\xB3    Master List of ALL files in system on Sunday, March 29, 2026 at 00:30    \xB3", kSingleEmpty,
        "\xB3    Files marked with * following the FileDate are less than  1 days old.    \xB3", kSingleBottom},
       Heading("ZONE"),
       {"",
        "A.ZIP        " "      1" " 03-28-26" "  " "Dated in Berlin",
        "B.ZIP        " "      2" " 03-29-26" "* " "Dated in Berlin",
        "C.ZIP        " "      3" " 03-29-26" "* " "Dated in Berlin",
        "D.ZIP        " "      4" " 03-29-26" "* " "Dated in Berlin",
        "E.ZIP        " "      5" " 03-30-26" "* " "Dated in Berlin",
        "", "> Total of 5 files (15 bytes) in this Area"},
       Trailer("    5", "       15")});
  const std::string new_files = CrLfBlocks(
      {{kSingleTop, "\xB3    Master List of NEW files in system on Sunday, March 29, 2026 at 00:30    \xB3", kSingleEmpty,
        "\xB3     This listing only contains the files that are less than  1 days old.    \xB3", kSingleBottom},
       Heading("ZONE"),
       {"",
        "B.ZIP        " "      2" " 03-29-26" "  " "Dated in Berlin",
        "C.ZIP        " "      3" " 03-29-26" "  " "Dated in Berlin",
        "D.ZIP        " "      4" " 03-29-26" "  " "Dated in Berlin",
        "E.ZIP        " "      5" " 03-30-26" "  " "Dated in Berlin",
        "", "> Total of 4 NEW files (14 bytes) in this Area"},
       Trailer("    4", "       14")});
  for (const char* zone :
       {"Europe/Berlin", ":Europe/Berlin", ":/usr/share/zoneinfo/Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    SCOPED_TRACE(zone);
    RunOptions options = Options();
    options.Env["TZ"] = zone;
    const RunResult result = RunProgram({}, options);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("* BEGIN Vellumex 1.50 - Sun, Mar 29, 2026  00:30:00 - DiskSpace: "),
              std::string::npos)
        << result.Output;
    EXPECT_EQ(Master(), master);
    EXPECT_EQ(NewFiles(), new_files);
  }
}

}  // namespace
