// The rows of the web page as the listing hands them over; a file's further
// description lines (continuation rows) go with their file.
#include "lists/html_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lists/file_row.h"

namespace {

// A page being written, in an area whose table is open, without a file
// behind it: only the rows are looked at.
void OpenArea(HtmlPage* page, bool dates, bool flags) {
  page->Active = true;
  page->Layout.Dates = dates;
  page->Layout.Flags = flags;
  page->Layout.TableOpen = true;
  page->Layout.Sections.emplace_back();
}

// A packed DOS date (the time of day 0): the year from 1980 in bits 25 to
// 31, the month in bits 21 to 24, the day in bits 16 to 20.
std::uint32_t Stamp(int year, int month, int day) {
  return static_cast<std::uint32_t>(((year - 1980) << 25) | (month << 21) | (day << 16));
}

FileRow Row(const std::string& name, std::int64_t size, const std::string& date, std::uint32_t time, bool is_new,
            const std::string& description) {
  FileRow row;
  row.Name = name;
  row.Size = size;
  row.DateText = date;
  row.Time = time;
  row.IsNew = is_new;
  row.Description = description;
  return row;
}

TEST(PageRows, ContinuationRowsFollowTheirFileIntoTheDescriptionColumn) {
  HtmlPage page;
  OpenArea(&page, true, true);
  AddPageFile(page, Row("NEW.ZIP", 50, "01-02-90", Stamp(1990, 1, 2), true, "First line"), "*");
  AddPageContinuation(page, "  second <line>");
  AddPageFile(page, Row("OLD.ZIP", 10, "01-01-85", Stamp(1985, 1, 1), false, "Old"), "*");
  AddPageContinuation(page, "more");
  EXPECT_EQ(page.Layout.Sections.back(),
            "<tr class=\"f n\" data-date=\"1990-01-02\"><td>NEW.ZIP<td>50<td>01-02-90<td>*"
            "<td>First line</tr>\n"
            "<tr class=\"x n\"><td colspan=\"4\"><td>  second &lt;line&gt;</tr>\n"
            "<tr class=\"f\" data-date=\"1985-01-01\"><td>OLD.ZIP<td>10<td>01-01-85<td>"
            "<td>Old</tr>\n"
            "<tr class=\"x\"><td colspan=\"4\"><td>more</tr>\n");
}

// The full date sorts across the turn of a century and keeps a damaged
// month as stored, as the list's date does.
TEST(PageRows, FileRowsCarryTheirFullDate) {
  HtmlPage page;
  OpenArea(&page, true, false);
  AddPageFile(page, Row("A.ZIP", 1, "12-31-99", Stamp(1999, 12, 31) | 0xBF7Du, false, ""), "*");
  AddPageFile(page, Row("B.ZIP", 2, "01-01-00", Stamp(2000, 1, 1), false, ""), "*");
  AddPageFile(page, Row("C.ZIP", 3, "13-05-89", Stamp(1989, 13, 5), false, ""), "*");
  AddPageFile(page, Row("D.ZIP", 4, "02-09-07", Stamp(2107, 2, 9), false, ""), "*");
  EXPECT_EQ(page.Layout.Sections.back(),
            "<tr class=\"f\" data-date=\"1999-12-31\"><td>A.ZIP<td>1<td>12-31-99<td></tr>\n"
            "<tr class=\"f\" data-date=\"2000-01-01\"><td>B.ZIP<td>2<td>01-01-00<td></tr>\n"
            "<tr class=\"f\" data-date=\"1989-13-05\"><td>C.ZIP<td>3<td>13-05-89<td></tr>\n"
            "<tr class=\"f\" data-date=\"2107-02-09\"><td>D.ZIP<td>4<td>02-09-07<td></tr>\n");
}

TEST(PageRows, WithoutDatesAndFlagsTheRowsHaveThreeColumns) {
  HtmlPage page;
  OpenArea(&page, false, false);
  AddPageFile(page, Row("A.ZIP", 1, "01-02-90", Stamp(1990, 1, 2), true, "Text"), "*");
  AddPageContinuation(page, "more");
  AddPageOffline(page, "GONE.ZIP", "Gone");
  AddPageComment(page, " -- remark --");
  // Without the date column the row holds no date either.
  EXPECT_EQ(page.Layout.Sections.back(),
            "<tr class=\"f n\"><td>A.ZIP<td>1<td>Text</tr>\n"
            "<tr class=\"x n\"><td colspan=\"2\"><td>more</tr>\n"
            "<tr class=\"o\"><td>GONE.ZIP<td>OFFLINE<td>Gone</tr>\n"
            "<tr class=\"c\"><td colspan=\"3\"> -- remark --</tr>\n");
}

// A linked name: the area's link start as given, then the host's own
// spelling, percent-encoded and with "&" and "'" as references in the
// attribute; a row without a host name is not linked.
TEST(PageRows, ALinkedNameCarriesTheHostSpellingEncoded) {
  HtmlPage page;
  OpenArea(&page, false, false);
  page.Layout.LinkBase = "https://x/a&amp;b/";
  page.AreaLinked = true;
  FileRow row = Row("R&D'S.ZIP", 7, "01-02-90", Stamp(1990, 1, 2), false, "Text");
  row.HostName = std::string("r&d's #1%?\xE9.zip");
  AddPageFile(page, row, "*");
  row.HostName.clear();
  AddPageFile(page, row, "*");
  EXPECT_EQ(page.Layout.Sections.back(),
            "<tr class=\"f\"><td><a href=\"https://x/a&amp;b/r&amp;d&#39;s%20%231%25%3F%E9.zip\">"
            "R&amp;D&#39;S.ZIP</a><td>7<td>Text</tr>\n"
            "<tr class=\"f\"><td>R&amp;D&#39;S.ZIP<td>7<td>Text</tr>\n");
}

// Rows whose every byte becomes a reference or three bytes of UTF-8, long
// ones after short ones, each whole: a row takes what room its texts need.
TEST(PageRows, RowsOfEveryLengthAreWhole) {
  HtmlPage page;
  OpenArea(&page, true, true);
  std::string expected;
  for (const std::size_t length : {0u, 1u, 40u, 3000u, 2u, 70000u}) {
    const std::string quotes(length, '"');
    const std::string boxes(length, '\xC4');
    std::string quoted;
    std::string lines;
    for (std::size_t i = 0; i < length; ++i) {
      quoted += "&quot;";
      lines += "\xE2\x94\x80";
    }
    AddPageFile(page, Row("Q.ZIP", -5, "01-02-90", Stamp(1990, 1, 2), true, quotes), "\xC4\"");
    AddPageContinuation(page, boxes);
    AddPageComment(page, quotes);
    AddPageOffline(page, "<.ZIP", boxes);
    expected += "<tr class=\"f n\" data-date=\"1990-01-02\"><td>Q.ZIP<td>-5<td>01-02-90"
                "<td>\xE2\x94\x80&quot;<td>" + quoted + "</tr>\n"
                "<tr class=\"x n\"><td colspan=\"4\"><td>" + lines + "</tr>\n"
                "<tr class=\"c\"><td colspan=\"5\">" + quoted + "</tr>\n"
                "<tr class=\"o\"><td>&lt;.ZIP<td>STORED<td>OFF-LINE<td><td>" + lines +
                "</tr>\n";
  }
  EXPECT_EQ(page.Layout.Sections.back(), expected);
}

// Laid out on the page's own thread, rows reach the section whole and in
// order across the batches they are handed over in, a row larger than a
// batch included.
TEST(PageRows, RowsLaidOutBesideTheListingArriveWholeAndInOrder) {
  HtmlPage page;
  OpenArea(&page, false, false);
  page.Worker = host::StartSerialWork(2);
  std::string expected;
  for (int i = 0; i < 6000; ++i) {
    const std::string text = std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), 'x');
    AddPageFile(page, Row("A.ZIP", i, "01-02-90", Stamp(1990, 1, 2), false, text), "*");
    AddPageContinuation(page, "more " + std::to_string(i));
    expected += "<tr class=\"f\"><td>A.ZIP<td>" + std::to_string(i) + "<td>" + text + "</tr>\n" +
                "<tr class=\"x\"><td colspan=\"2\"><td>more " + std::to_string(i) + "</tr>\n";
    if (i == 3000) {
      const std::string big(400 * 1024, 'y');
      AddPageComment(page, big);
      expected += "<tr class=\"c\"><td colspan=\"3\">" + big + "</tr>\n";
    }
  }
  AwaitPageRows(page);
  EXPECT_EQ(page.Layout.Sections.back(), expected);
}

TEST(PageRows, NothingIsKeptWhileNoPageIsWritten) {
  HtmlPage page;
  AddPageFile(page, Row("A.ZIP", 1, "01-02-90", Stamp(1990, 1, 2), true, "Text"), "*");
  AddPageContinuation(page, "more");
  AddPageComment(page, "x");
  AddPageOffline(page, "B.ZIP", "y");
  AddPageNoFiles(page);
  AddPageOffLineArea(page);
  EXPECT_TRUE(page.Layout.Sections.empty());
}

// An off-line area's contents item says so in place of its counts; the
// next area's item has its counts again.
TEST(PageRows, AnOffLineAreaShowsSoInTheContentsAlone) {
  HtmlPage page;
  page.Active = true;
  page.Layout.Flags = true;
  StartPageArea(page, "D:\\Disc1\\", "CD DISC ONE");
  AddPageOffLineArea(page);
  FinishPageArea(page, 0, 0, -1, false);
  StartPageArea(page, "C:\\Files\\None\\", "NONE");
  AddPageNoFiles(page);
  FinishPageArea(page, 0, 0, -1, false);
  EXPECT_EQ(page.Layout.Contents,
            "<li><a href=\"#d-disc1\">CD DISC ONE</a> off-line</li>\n"
            "<li><a href=\"#c-files-none\">NONE</a> 0 files, 0 new</li>\n");
  EXPECT_EQ(page.Layout.Sections.front(),
            "<section class=\"area\" id=\"d-disc1\">\n<h2>CD DISC ONE</h2>\n"
            "<p class=\"none\">This area is off-line</p>\n</section>\n");
}

}  // namespace
