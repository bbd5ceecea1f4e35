// The fan-out: each kind of line reaches the master list, the new-files list
// (only what belongs there) and the web page.
#include "lists/list_outputs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lists/box_style.h"
#include "lists/html_page.h"
#include "lists/list_fixture.h"

namespace {

// The size test has to come first: the sizes are unsigned, so a longer tail would make the start
// position wrap to a huge number and compare would throw std::out_of_range.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class ListOutputsTest : public ListFixture {
 protected:
  // The flag character set here is why a new row reads "01-02-90*" in the master list. The lists
  // are opened last, once box, flag and area are in place.
  void SetUp() override {
    ListFixture::SetUp();
    run.Settings.BoxType = "1";
    ChooseBoxStyle(run.Settings.BoxType, run.Box);
    run.Settings.FlagNew = true;
    run.Settings.FlagChar = "*";
    run.Area.AreaDirectory = "C:\\Files\\Util\\";
    run.Area.AreaTitle = "UTIL";
    OpenLists();
  }

  // A page being written, with the date and flag columns, and no file
  // behind it: only its sections are looked at.
  HtmlPage& AttachPage(bool dates) {
    // A second call destroys the page before it, so a reference from an earlier call must not be
    // used again.
    run.Lists.Page = std::make_unique<HtmlPage>();
    HtmlPage& page = *run.Lists.Page;
    page.Active = true;
    page.Layout.Dates = dates;
    page.Layout.Flags = true;
    return page;
  }

  // A row dated `month`-`day`-`year` (noon).
  static FileRow Row(const std::string& name, std::int64_t size, int year, int month, int day, bool is_new,
                     const std::string& description) {
    FileRow row;
    row.Name = name;
    row.HostName = name;
    row.Size = size;
    // The packed DOS form: years since 1980 from bit 25, month from bit 21, day from bit 16, hour
    // from bit 11. 2 January 1990 gives 10, 1, 2 and 12, together 0x14226000. A year before 1980
    // does not fit.
    row.Time = (static_cast<std::uint32_t>(year - 1980) << 25) | (static_cast<std::uint32_t>(month) << 21) |
               (static_cast<std::uint32_t>(day) << 16) | (12u << 11);
    row.DateText = TwoDigits(month) + "-" + TwoDigits(day) + "-" + TwoDigits(year % 100);
    row.IsNew = is_new;
    row.Description = description;
    return row;
  }

  static std::string TwoDigits(int value) {
    // Holds for 0 to 99 only: 7 gives "07", but 100 would give ':' as its first character. The
    // first digit is made a string so that + joins text instead of adding two character codes.
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
  }

  // The page's rows of the area, after the table's head.
  static std::string PageRows(const HtmlPage& page) {
    // Needs a section to exist already, since back() on an empty container is undefined.
    const std::string& section = page.Layout.Sections.back();
    const std::size_t body = section.find("<tbody>\n");
    // 8 is the length of "<tbody>" plus its line feed. Without the npos test, npos + 8 would wrap
    // to 7 and return a misleading piece of the heading.
    return body == std::string::npos ? std::string() : section.substr(body + 8);
  }
};

TEST_F(ListOutputsTest, FurtherLinesFollowTheirRowIntoEveryOutputThatShowsIt) {
  run.Settings.NewFile = true;
  HtmlPage& page = AttachPage(true);
  ListAreaStart(run);
  ListFileRow(run, Row("NEW.ZIP", 50, 1990, 1, 2, true, "First"));
  ListContinuation(run, "second");
  ListFileRow(run, Row("OLD.ZIP", 10, 1985, 1, 1, false, "Old"));
  ListContinuation(run, "more");
  const std::string box = Lines({"", "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF", "\xB3  UTIL  \xB3",
                                 "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"});
  // Further lines are indented to the description column: 20 characters of name and size, a space,
  // 8 of date, the flag and a space make 31.
  EXPECT_EQ(Master(), box + Lines({"NEW.ZIP           50 01-02-90* First", std::string(31, ' ') + "second",
                                   "OLD.ZIP           10 01-01-85  Old", std::string(31, ' ') + "more"}));
  // OLD.ZIP is not new, so both it and its "more" are left out. The flag's place holds a space
  // here, which keeps the columns aligned with the master list.
  EXPECT_EQ(NewFiles(), box + Lines({"NEW.ZIP           50 01-02-90  First", std::string(31, ' ') + "second"}));
  // A further line takes over the "n" class of its row. Its colspan of 4 covers name, size, date
  // and flag, which puts the text under the description.
  EXPECT_EQ(PageRows(page),
            "<tr class=\"f n\" data-date=\"1990-01-02\"><td>NEW.ZIP<td>50<td>01-02-90<td>*"
            "<td>First</tr>\n"
            "<tr class=\"x n\"><td colspan=\"4\"><td>second</tr>\n"
            "<tr class=\"f\" data-date=\"1985-01-01\"><td>OLD.ZIP<td>10<td>01-01-85<td><td>Old</tr>\n"
            "<tr class=\"x\"><td colspan=\"4\"><td>more</tr>\n");
}

TEST_F(ListOutputsTest, AFurtherLineAfterAnOfflineRowStaysWithItInTheMasterListAndOnThePage) {
  run.Settings.NewFile = true;
  // Dropping the date and its space takes 9 characters from each row, so the further line is
  // indented by 22 instead of 31.
  run.Settings.NoDate = true;
  HtmlPage& page = AttachPage(false);
  ListAreaStart(run);
  ListFileRow(run, Row("NEW.ZIP", 50, 1990, 1, 2, true, "First"));
  ListOffline(run, "GONE.ZIP", "Gone");
  ListContinuation(run, "| its second line");
  ListComment(run, "-- remark");
  const std::string master = Master();
  EXPECT_NE(master.find(Lines({"NEW.ZIP           50* First", "GONE.ZIP     OFFLINE  Gone",
                               std::string(22, ' ') + "| its second line", "-- remark"})),
            std::string::npos)
      << master;
  // The offline row, its further line and the remark all stay out, so NEW.ZIP must be the last
  // line. The leading line end proves that the match starts at the beginning of a line.
  const std::string new_files = NewFiles();
  EXPECT_TRUE(EndsWith(new_files, "\r\n" + Lines({"NEW.ZIP           50  First"}))) << new_files;
  // With no date column a further line spans 3 cells before the description, while a remark spans
  // all 4.
  EXPECT_NE(PageRows(page).find("<tr class=\"o\"><td>GONE.ZIP<td>OFFLINE<td><td>Gone</tr>\n"
                                "<tr class=\"x\"><td colspan=\"3\"><td>| its second line</tr>\n"
                                "<tr class=\"c\"><td colspan=\"4\">-- remark</tr>\n"),
            std::string::npos)
      << PageRows(page);
}

// The body of an area without Files.Bbs, and of an area whose directory is
// missing tonight (SKIPMISSING): one line in both lists, the same text on
// the page.
TEST_F(ListOutputsTest, TheBodiesWithoutFilesGoToTheNewFilesListOnlyWithNewFile) {
  struct Case {
    void (*Body)(RunState&);
    const char* Line;
    const char* PageText;
  };
  for (const Case& c : {Case{ListNoFiles, "> No files in this area", "No files in this area"},
                        Case{ListOffLineArea, "> This area is off-line", "This area is off-line"}}) {
    for (const bool new_file : {false, true}) {
      SCOPED_TRACE(std::string(c.Line) + (new_file ? ", NEWFILE" : ""));
      // Both lists start afresh in each round, because their whole text is compared with a single
      // body below.
      OpenLists();
      run.Settings.NewFile = new_file;
      HtmlPage& page = AttachPage(true);
      ListAreaStart(run);
      ListBodyStart(run);
      c.Body(run);
      const std::string body = Lines({"", "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF", "\xB3  UTIL  \xB3",
                                      "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9", "", c.Line});
      EXPECT_EQ(Master(), body);
      // Without NEWFILE not even the area's box reaches this list.
      EXPECT_EQ(NewFiles(), new_file ? body : "");
      const std::string& section = page.Layout.Sections.back();
      // The paragraph follows the heading directly, with no table between, and lacks the "> " of
      // the text lists.
      EXPECT_TRUE(EndsWith(section, "</h2>\n<p class=\"none\">" + std::string(c.PageText) + "</p>\n")) << section;
    }
  }
}

}  // namespace
