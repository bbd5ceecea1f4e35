// The rows of the web page as the listing hands them over; a file's further
// description lines (continuation rows) go with their file.
#include "lists/html_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A page being written, in an area whose table is open, without a file
// behind it: only the rows are looked at.
void OpenArea(HtmlPage* page, bool dates, bool flags) {
  page->Active = true;
  page->Dates = dates;
  page->Flags = flags;
  page->TableOpen = true;
  page->Sections.emplace_back();
}

TEST(PageRows, ContinuationRowsFollowTheirFileIntoTheDescriptionColumn) {
  HtmlPage page;
  OpenArea(&page, true, true);
  AddPageFile(page, "NEW.ZIP", 50, "01-02-90", true, "*", "First line");
  AddPageContinuation(page, "  second <line>");
  AddPageFile(page, "OLD.ZIP", 10, "01-01-85", false, "*", "Old");
  AddPageContinuation(page, "more");
  EXPECT_EQ(page.Sections.back(),
            "<tr class=\"f n\"><td>NEW.ZIP</td> <td>50</td> <td>01-02-90</td> <td>*</td> <td>First line</td></tr>\n"
            "<tr class=\"x n\"><td colspan=\"4\"></td> <td>  second &lt;line&gt;</td></tr>\n"
            "<tr class=\"f\"><td>OLD.ZIP</td> <td>10</td> <td>01-01-85</td> <td></td> <td>Old</td></tr>\n"
            "<tr class=\"x\"><td colspan=\"4\"></td> <td>more</td></tr>\n");
}

TEST(PageRows, WithoutDatesAndFlagsTheRowsHaveThreeColumns) {
  HtmlPage page;
  OpenArea(&page, false, false);
  AddPageFile(page, "A.ZIP", 1, "01-02-90", true, "*", "Text");
  AddPageContinuation(page, "more");
  AddPageOffline(page, "GONE.ZIP", "Gone");
  AddPageComment(page, " -- remark --");
  EXPECT_EQ(page.Sections.back(),
            "<tr class=\"f n\"><td>A.ZIP</td> <td>1</td> <td>Text</td></tr>\n"
            "<tr class=\"x n\"><td colspan=\"2\"></td> <td>more</td></tr>\n"
            "<tr class=\"o\"><td>GONE.ZIP</td> <td>OFFLINE</td> <td>Gone</td></tr>\n"
            "<tr class=\"c\"><td colspan=\"3\"> -- remark --</td></tr>\n");
}

TEST(PageRows, NothingIsKeptWhileNoPageIsWritten) {
  HtmlPage page;
  AddPageFile(page, "A.ZIP", 1, "01-02-90", true, "*", "Text");
  AddPageContinuation(page, "more");
  AddPageComment(page, "x");
  AddPageOffline(page, "B.ZIP", "y");
  AddPageNoFiles(page);
  EXPECT_TRUE(page.Sections.empty());
}

}  // namespace
