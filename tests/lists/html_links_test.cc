// The parts of the web page's download links that need no directory: the
// percent-encoding of a host name and the choice of the HTMLLINK line.
#include "lists/html_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/run_settings.h"

namespace {

std::string Segment(const std::string& name) {
  std::string out;
  AppendPathSegment(name, &out);
  return out;
}

TEST(PageLinkSegments, KeepWhatAPathSegmentMayHoldAndEncodeTheRest) {
  EXPECT_EQ(Segment("AZaz09-._~!$&'()*+,;=:@"), "AZaz09-._~!$&'()*+,;=:@");
  EXPECT_EQ(Segment("a b#c%d?e/f\\g\"h<i>j[k]l^m`n{o|p}"),
            "a%20b%23c%25d%3Fe%2Ff%5Cg%22h%3Ci%3Ej%5Bk%5Dl%5Em%60n%7Bo%7Cp%7D");
  EXPECT_EQ(Segment(std::string("\x01\x1F\x7F\x80\xFF", 5)), "%01%1F%7F%80%FF");
  EXPECT_EQ(Segment(std::string("a\0b", 3)), "a%00b");
}

PageLink Link(const std::string& directory, const std::string& url) {
  PageLink link;
  link.Directory = directory;
  link.Url = url;
  return link;
}

// An area that is a line's own directory needs no look-up on the host.
TEST(PageLinkBases, TheLongestDirectoryThatHoldsTheAreaWins) {
  const std::vector<PageLink> links = {Link("C:\\FILES\\", "https://x/f"), Link("C:\\FILES\\CD\\", "../cd/"),
                                       Link("C:\\FILESX\\", "/never"), Link("C:\\FILES\\", "/again")};
  EXPECT_EQ(AreaLinkBase(links, "C:\\Files\\Cd\\"), "../cd/");
  // Of two lines for one directory the later holds.
  EXPECT_EQ(AreaLinkBase(links, "C:\\Files\\"), "/again/");
  EXPECT_EQ(AreaLinkBase(links, "C:\\Filesx\\"), "/never/");
  EXPECT_EQ(AreaLinkBase(links, "C:\\File\\"), "");
  EXPECT_EQ(AreaLinkBase(links, "D:\\Files\\"), "");
  EXPECT_EQ(AreaLinkBase({}, "C:\\Files\\"), "");
}

}  // namespace
