// End-to-end runs of the area listing: a BBS on drive C with four areas,
// run by the real binary under a frozen clock of Wednesday, January 3, 1990,
// 21:45 UTC, so that FLAGNEW ages cross the year end.
#pragma once

#include <string>
#include <vector>

#include "support/end_to_end.h"

// An area heading of BOXTYPE 1: the empty line and the box around the title.
inline std::vector<std::string> Heading(const std::string& title) {
  const std::string bar(title.size() + 4, '\xC4');
  return {"", "\xDA" + bar + "\xBF", "\xB3  " + title + "  \xB3", "\xC0" + bar + "\xD9"};
}

// The list headers and the closing totals box of a ListingRun's lists:
// BOXTYPE 1, FLAGNEW 7, Wednesday, January 3, 1990 at 21:45. The master
// list's legend names the FileDate, or the FileSize under NODATE.
inline std::vector<std::string> MasterHeader(const char* column = "FileDate") {
  return {kSingleTop, "\xB3  Master List of ALL files in system on Wednesday, January 3, 1990 at 21:45  \xB3", kSingleEmpty,
          std::string("\xB3    Files marked with * following the ") + column + " are less than  7 days old.    \xB3",
          kSingleBottom};
}

inline const std::vector<std::string> kNewHeader = {
    kSingleTop, "\xB3  Master List of NEW files in system on Wednesday, January 3, 1990 at 21:45  \xB3", kSingleEmpty,
    "\xB3     This listing only contains the files that are less than  7 days old.    \xB3", kSingleBottom};

inline std::vector<std::string> Trailer(const std::string& files, const std::string& bytes) {
  return {"", kSingleTop, "\xB3 Total number of files = " + files + "             Total number of bytes = " + bytes + " \xB3",
          kSingleEmpty, kSingleTrailer, kSingleBottom};
}

// The configuration the list headers above are for: both lists, FLAGNEW
// 7, BOXTYPE 1, SHOWORPHAN, then the extra keyword lines and the AREA lines
// given.
inline std::string ListingConfig(const std::string& extra, const std::string& areas) {
  return "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
         "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
         "FLAGNEW 7\r\n"
         "BOXTYPE 1\r\n"
         "SHOWORPHAN\r\n" +
         extra + areas;
}

class ListingRun : public EndToEndRun {
 protected:
  ListingRun() : EndToEndRun(UtcSeconds(1990, 1, 3, 21, 45, 0)) {}

  // UTIL: every kind of Files.Bbs line; EMPTY: an empty Files.Bbs and one
  // file; NONE: no Files.Bbs; OLD: one file of years ago.
  void SetUp() override {
    tree.MakeDir("LISTS");
    AddFile("FILES/UTIL/ARC602.EXE", 1000, UtcSeconds(1989, 12, 30, 10));   // 4 days old
    AddFile("FILES/UTIL/PKZ110.EXE", 2000, UtcSeconds(1989, 12, 27, 23));   // 7 days old
    AddFile("FILES/UTIL/README.TXT", 980, UtcSeconds(1990, 1, 1, 0));       // 2 days old
    AddFile("FILES/UTIL/DOC1.ZIP", 111, UtcSeconds(1988, 12, 31, 12));      // two years back
    AddFile("FILES/UTIL/DOC2.ZIP", 222, UtcSeconds(1990, 1, 5, 12));        // later this year
    AddFile("FILES/UTIL/ZERO.DAT", 0, UtcSeconds(1990, 1, 2, 12));
    AddFile("FILES/UTIL/LONGNAME.ZIP", 4321, UtcSeconds(1989, 11, 15, 12));
    AddFile("FILES/UTIL/ORPHAN1.TXT", 5, UtcSeconds(1990, 1, 3, 8));
    AddFile("FILES/UTIL/ORPHAN2.TXT", 6, UtcSeconds(1989, 6, 1, 8));
    AddFile("FILES/UTIL/OLD.BAK", 7, UtcSeconds(1989, 12, 31, 8));
    tree.Write("FILES/UTIL/FILES.BBS",
               CrLfLines({"--- Utilities for every day ---", " Archivers:", "ARC602.EXE  ARC 6.02 archiver",
                          "pkz110.exe\tPKZIP 1.10", "README.TXT", "DOC?.ZIP Documentation, part one and two",
                          "LONGNAME.ZIP " + kSixty, "ZERO.DAT Nothing inside", "GONE.ZIP Removed last week",
                          "..\\OLD\\*.* Elsewhere", "\tContinued on a tab-led line", "ARC602.EXE Listed a second time",
                          ""}));
    tree.SetTime("FILES/UTIL/FILES.BBS", UtcSeconds(1989, 12, 1, 8));

    AddFile("FILES/EMPTY/NEW.ZIP", 50, UtcSeconds(1990, 1, 2, 12));
    tree.Write("FILES/EMPTY/FILES.BBS", "");

    AddFile("FILES/NONE/X.ZIP", 9, UtcSeconds(1990, 1, 2, 12));

    AddFile("FILES/OLD/OLD.ZIP", 10, UtcSeconds(1985, 1, 1, 12));
    tree.Write("FILES/OLD/FILES.BBS", "OLD.ZIP Very old\r\n");
  }

  // The configuration of ListingConfig with the four areas and the extra
  // keyword lines given.
  void WriteConfig(const std::string& extra = std::string()) {
    tree.Write("VELLUMEX.CFG", ListingConfig(extra,
                                             "AREA C:\\FILES\\UTIL Utilities\r\n"
                                             "AREA C:\\FILES\\EMPTY Empty list\r\n"
                                             "AREA C:\\FILES\\NONE\r\n"
                                             "AREA C:\\FILES\\OLD Old stuff\r\n"));
  }

  std::string Master() const { return tree.Read("LISTS/Allfiles.Lst"); }
  std::string NewFiles() const { return tree.Read("LISTS/Newfiles.Lst"); }

  const std::string kSixty = "123456789a123456789b123456789c123456789d123456789e123456789f";
};
