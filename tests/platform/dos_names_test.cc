// DOS wildcard matching by the 11 positions of the 8.3 form.
#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"

namespace {

struct MatchCase {
  const char* Pattern;
  const char* Name;
  bool Matches;
};

TEST(DosPattern, MatchesByTheElevenPositions) {
  const MatchCase cases[] = {
      {"*.*", "README", true},
      {"*.*", "PKZIP.EXE", true},
      {"*.*", "A.B", true},
      {"*", "README", true},
      {"*", "PKZIP.EXE", false},  // "*" alone: no extension
      {"*.", "README", true},
      {"*.", "PKZIP.EXE", false},
      {"A?.TXT", "A.TXT", true},  // "?" also stands for the blank padding
      {"A?.TXT", "AB.TXT", true},
      {"A?.TXT", "ABC.TXT", false},
      {"LONGFILENAME", "LONGFILE", true},  // the base is cut to 8
      {"LONGFILENAME.TEXT", "LONGFILE.TEX", true},
      {"LONGFILE.TEX", "LONGFILENAME.TEXT", true},  // names are cut the same way
      {"*.ZIP", "FILE.ZIP", true},
      {"*.ZIP", "FILE.ZI", false},
      {"*.Z*", "FILE.ZOO", true},
      {"*.Z*", "FILE.ARC", false},
      {"F*E.ZIP", "FILE.ZIP", true},  // "*" fills the rest: "F???????"
      {"F*E.ZIP", "FAR.ZIP", true},
      {"file.zip", "FILE.ZIP", true},  // letters compared upper-cased
      {"FILE.ZIP", "file.zip", true},
      {"FILE.ZIP", "FILE.ZIP", true},
      {"FILE.ZIP", "FILES.ZIP", false},
      {"FILE", "FILE.ZIP", false},
      {"????????.???", "ANYTHING.ELS", true},
      {"????????.???", "X", true},
      {"?", "X", true},
      {"?", "XY", false},
      {"\x84*.*", "\x84HNLICH.TXT", true},  // bytes 128 to 255 compare as they are
      {"\x84*.*", "\x8EHNLICH.TXT", false},
      {"", "FILE.ZIP", false},  // an empty pattern matches nothing
      {"", "", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(host::MatchesDosPattern(c.Pattern, c.Name), c.Matches)
        << "pattern '" << c.Pattern << "' name '" << c.Name << "'";
  }
}

}  // namespace
