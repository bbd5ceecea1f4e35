// The web page's sort buttons, the address's fragment and narrow screens,
// in headless Chromium: the order of the rows after each press, a file's
// further rows kept with it, comment rows hidden while sorted and back
// afterwards, "#new", "#filter=" and "#sort=" on load, the fragment kept
// up to date, and a phone-wide window with no cell narrower than six
// characters.
#include "e2e/html_page_fixture.h"
#include "e2e/listing_fixture.h"
#include "support/archivers.h"

namespace {

using Lines = std::vector<std::string>;

// Two areas. SORT holds a comment, MID.TXT, KIT.ZIP with two further
// description lines from its FILE_ID.DIZ, the offline GONE.ZIP, a second
// comment, then ALPHA.TXT, ZED.TXT and BETA.TXT; the dates cross the turn
// of the century (12-31-99 before 01-01-00), MID.TXT and BETA.TXT share a
// date, ZED.TXT and BETA.TXT a size, and 9 < 10 < KIT.ZIP < 5000 by size.
// PAIR lists B.TXT (older) before A.TXT. The clock stands at March 5, 2001:
// ZED.TXT and A.TXT are new.
class PageSorting : public ListingRun {
 protected:
  void SetUp() override {
    ListingRun::SetUp();
    now = UtcSeconds(2001, 3, 5, 12);
    tree.MakeDir("FILES/SORT");
    tree.Write("src/FILE_ID.DIZ", "The kit\r\nsecond line\r\nthird line\r\n");
    ASSERT_TRUE(RunArchiver(tree, "src", "zip", {"-q", tree.Path("FILES/SORT/KIT.ZIP"), "FILE_ID.DIZ"}));
    tree.SetTime("FILES/SORT/KIT.ZIP", UtcSeconds(1999, 12, 31, 12));
    AddFile("FILES/SORT/MID.TXT", 5000, UtcSeconds(2000, 1, 1, 12));
    AddFile("FILES/SORT/ALPHA.TXT", 9, UtcSeconds(1999, 6, 15, 12));
    AddFile("FILES/SORT/ZED.TXT", 10, UtcSeconds(2001, 3, 1, 12));
    AddFile("FILES/SORT/BETA.TXT", 10, UtcSeconds(2000, 1, 1, 8));
    tree.Write("FILES/SORT/FILES.BBS",
               CrLfLines({"--- Sorting ---", "MID.TXT Middle", "KIT.ZIP", "GONE.ZIP Taken away", " Texts:",
                          "ALPHA.TXT First by name", "ZED.TXT Last by name", "BETA.TXT Ties"}));
    AddFile("FILES/PAIR/B.TXT", 2, UtcSeconds(1998, 1, 1, 12));
    AddFile("FILES/PAIR/A.TXT", 1, UtcSeconds(2001, 3, 4, 12));
    tree.Write("FILES/PAIR/FILES.BBS", "B.TXT Older\r\nA.TXT Newer\r\n");
    tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nHTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n"
                               "FLAGNEW 7\r\nUSEDIZ\r\nAREA C:\\FILES\\SORT Sorting\r\nAREA C:\\FILES\\PAIR Pair\r\n");
    const RunResult result = Run();
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    page = tree.Path("LISTS/Allfiles.Htm");
  }

  std::string page;
};

const std::string kListed = "# MID.TXT KIT.ZIP + + GONE.ZIP # ALPHA.TXT ZED.TXT BETA.TXT";

TEST_F(PageSorting, HeadingsSortTheirAreaAndAsListedBringsBackItsOrder) {
  SKIP_WITHOUT_CHROMIUM();
  const std::string script = R"js(
note(rows(0));
press(0, "Size"); note(rows(0));
press(0, "Size"); note(rows(0));
press(0, "File"); note(rows(0));
press(0, "File"); note(rows(0));
press(0, "Date"); note(rows(0));
press(0, "Date"); note(rows(0));
note(area(0).querySelector("th.date").getAttribute("aria-sort"));
note(rows(1));
press(0, "as listed"); note(rows(0));
note(area(0).querySelector("button.listed").hidden);
press(1, "File"); note(rows(1)); note(rows(0));
finish();
)js";
  EXPECT_EQ(RunInPage(page, script),
            Lines({kListed,
                   "ALPHA.TXT ZED.TXT BETA.TXT KIT.ZIP + + MID.TXT GONE.ZIP",
                   "MID.TXT KIT.ZIP + + ZED.TXT BETA.TXT ALPHA.TXT GONE.ZIP",
                   "ALPHA.TXT BETA.TXT GONE.ZIP KIT.ZIP + + MID.TXT ZED.TXT",
                   "ZED.TXT MID.TXT KIT.ZIP + + GONE.ZIP BETA.TXT ALPHA.TXT",
                   "ALPHA.TXT KIT.ZIP + + MID.TXT BETA.TXT ZED.TXT GONE.ZIP",
                   "ZED.TXT MID.TXT BETA.TXT KIT.ZIP + + ALPHA.TXT GONE.ZIP",
                   "descending",
                   "B.TXT A.TXT",
                   kListed,
                   "true",
                   "A.TXT B.TXT",
                   kListed}));
}

// The filter and the switch work on a sorted area as on the list: a file
// shows with its further rows (and the offline row with its "OFF-LINE"),
// and a comment row stays hidden while sorted even when it holds the word.
TEST_F(PageSorting, FilterAndSwitchKeepTheSortedOrder) {
  SKIP_WITHOUT_CHROMIUM();
  const std::string script = R"js(
press(0, "Date"); press(0, "Date");
var filter = document.getElementById("filter");
filter.value = "line";
filter.dispatchEvent(new Event("input"));
setTimeout(function () {
  note(rows(0) + " | " + rows(1));
  filter.value = "texts";
  filter.dispatchEvent(new Event("input"));
  setTimeout(function () {
    note(rows(0) + " | " + rows(1) + " | " + document.getElementById("shown").textContent);
    filter.value = "";
    filter.dispatchEvent(new Event("input"));
    var fresh = document.getElementById("newonly");
    fresh.checked = true;
    fresh.dispatchEvent(new Event("change"));
    note(rows(0) + " | " + rows(1));
    finish();
  }, 400);
}, 400);
)js";
  EXPECT_EQ(RunInPage(page, script), Lines({"KIT.ZIP + + GONE.ZIP | (hidden)", "(hidden) | (hidden) | 0 files shown",
                                            "ZED.TXT | A.TXT"}));
}

struct FragmentCase {
  const char* Label;
  std::string Fragment;
  Lines Expected;  // the filter box, the switch, the rows of both areas
};

void PrintTo(const FragmentCase& c, std::ostream* out) { *out << c.Label; }

class PageFragments : public PageSorting, public ::testing::WithParamInterface<FragmentCase> {};

TEST_P(PageFragments, OpenThePageFilteredAndSorted) {
  SKIP_WITHOUT_CHROMIUM();
  const std::string script = R"js(
note("[" + document.getElementById("filter").value + "]");
note(document.getElementById("newonly").checked);
note(rows(0)); note(rows(1));
finish();
)js";
  EXPECT_EQ(RunInPage(page, script, GetParam().Fragment), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Address, PageFragments,
    ::testing::Values(
        FragmentCase{"None", "", {"[]", "false", kListed, "B.TXT A.TXT"}},
        FragmentCase{"New", "#new", {"[]", "true", "ZED.TXT", "A.TXT"}},
        FragmentCase{"Filter", "#filter=Alpha+FIRST", {"[Alpha FIRST]", "false", "ALPHA.TXT", "(hidden)"}},
        FragmentCase{"FilterEncoded", "#filter=%54IES%20", {"[TIES ]", "false", "BETA.TXT", "(hidden)"}},
        FragmentCase{"SortReversed", "#sort=-date",
                     {"[]", "false", "ZED.TXT MID.TXT BETA.TXT KIT.ZIP + + ALPHA.TXT GONE.ZIP", "A.TXT B.TXT"}},
        FragmentCase{"Combined", "#sort=name&filter=txt&new", {"[txt]", "true", "ZED.TXT", "A.TXT"}},
        FragmentCase{"AreaAnchor", "#c-files-pair", {"[]", "false", kListed, "B.TXT A.TXT"}},
        FragmentCase{"AreaAnchorWithState", "#c-files-pair&sort=size",
                     {"[]", "false", "ALPHA.TXT ZED.TXT BETA.TXT KIT.ZIP + + MID.TXT GONE.ZIP", "A.TXT B.TXT"}},
        FragmentCase{"UnknownSort", "#sort=colour", {"[]", "false", kListed, "B.TXT A.TXT"}}),
    [](const ::testing::TestParamInfo<FragmentCase>& info) { return std::string(info.param.Label); });

// A jump to an area lands with the area's top right below the filter bar,
// on a page long enough that the areas above it are laid out only as they
// come into view: from the address alone, with a state before or after
// it, and from the contents; on a wide screen and a phone's, whose bar is
// taller. A sort of every area, or new files only, changes the heights of
// the areas above while the page opens.
TEST_F(ListingRun, AJumpToAnAreaLandsBelowTheBar) {
  SKIP_WITHOUT_CHROMIUM();
  std::string config = "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nHTMLFILE C:\\LISTS\\ALLFILES.HTM\r\nFLAGNEW 7\r\n";
  for (int a = 1; a <= 40; ++a) {
    const std::string area = "A" + std::to_string(a);
    std::string names;
    for (int f = 0; f < 40; ++f) {
      const std::string name = "F" + std::to_string(f) + ".ZIP";
      AddFile("FILES/" + area + "/" + name, 100 + (f * 37) % 40, now - 86400 * (f % 3 == 0 ? 1 : 400 + f));
      names += name + " Upload " + std::to_string(f) + " of area " + area + "\r\n";
    }
    tree.Write("FILES/" + area + "/FILES.BBS", names);
    config += "AREA C:\\FILES\\" + area + " Area " + area + "\r\n";
  }
  tree.Write("VELLUMEX.CFG", config);
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string page = tree.Path("LISTS/Allfiles.Htm");
  const std::string script = R"js(
function landed() {
  var bar = document.getElementById("tools").getBoundingClientRect();
  var top = document.getElementById("c-files-a30").getBoundingClientRect().top;
  return Math.abs(top - bar.bottom) <= 1 ? "below the bar" : "at " + top + ", the bar ends at " + bar.bottom;
}
setTimeout(function () {
  note(landed());
  window.scrollTo(0, 0);
  document.querySelector("#contents a[href='#c-files-a30']").click();
  setTimeout(function () {
    note(landed());
    finish();
  }, 500);
}, 1000);
)js";
  for (int width : {1200, 390}) {
    for (const char* fragment : {"#c-files-a30", "#sort=name&c-files-a30", "#c-files-a30&new", "#new&c-files-a30"}) {
      EXPECT_EQ(RunInPage(page, script, fragment, width), Lines({"below the bar", "below the bar"}))
          << width << " px, " << fragment;
    }
  }
}

// The size of a CD or DVD image, ten digits and more, stays on one line,
// on a wide screen and a phone's.
TEST_F(ListingRun, ALargeSizeStaysOnOneLine) {
  SKIP_WITHOUT_CHROMIUM();
  for (const auto& [name, size] : std::vector<std::pair<std::string, off_t>>{
           {"DVD.ISO", 4700000000}, {"CD.ISO", 681574400}, {"BIG.ISO", 12345678901}}) {
    tree.Write("FILES/DISCS/" + name, "");
    ASSERT_EQ(truncate(tree.Path("FILES/DISCS/" + name).c_str(), size), 0);
    tree.SetTime("FILES/DISCS/" + name, now - 86400 * 30);
  }
  tree.Write("FILES/DISCS/FILES.BBS", "DVD.ISO A disc image\r\nCD.ISO Another\r\nBIG.ISO The largest\r\n");
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\DISCS.LST\r\nHTMLFILE C:\\LISTS\\DISCS.HTM\r\n"
                             "AREA C:\\FILES\\DISCS Disc images\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string script = R"js(
// A text's line boxes: one rectangle each.
var files = area(0).querySelectorAll("tbody tr"), text = document.createRange();
for (var r = 0; r < files.length; r++) {
  var sizeCell = files[r].cells[1];
  text.selectNodeContents(sizeCell);
  var lines = text.getClientRects().length;
  note(sizeCell.textContent + (lines === 1 && sizeCell.scrollWidth <= sizeCell.clientWidth ? " on one line" : " broken"));
}
finish();
)js";
  for (int width : {1200, 390}) {
    EXPECT_EQ(RunInPage(tree.Path("LISTS/Discs.Htm"), script, "", width),
              Lines({"4700000000 on one line", "681574400 on one line", "12345678901 on one line"}))
        << width << " px";
  }
}

// Typing a filter or turning on the switch writes the fragment in place of
// the address's own, without a new history entry; a press on a heading
// ends the sort the address asked for.
TEST_F(PageSorting, TheFragmentFollowsTheFilterAndTheSwitch) {
  SKIP_WITHOUT_CHROMIUM();
  const std::string script = R"js(
var entries = history.length;
note(location.hash);
var filter = document.getElementById("filter");
filter.value = "last  name";
filter.dispatchEvent(new Event("input"));
setTimeout(function () {
  note(location.hash);
  var fresh = document.getElementById("newonly");
  fresh.checked = true;
  fresh.dispatchEvent(new Event("change"));
  note(location.hash);
  press(1, "File");
  note(location.hash);
  filter.value = "";
  filter.dispatchEvent(new Event("input"));
  fresh.checked = false;
  fresh.dispatchEvent(new Event("change"));
  setTimeout(function () {
    note("[" + location.hash + "]");
    note(history.length - entries);
    finish();
  }, 400);
}, 400);
)js";
  EXPECT_EQ(RunInPage(page, script, "#sort=size"),
            Lines({"#sort=size", "#filter=last+name&sort=size", "#new&filter=last+name&sort=size",
                   "#new&filter=last+name", "[]", "0"}));
}

// With scripts off the headings are plain text: the page itself holds no
// button, and every file row carries its full date.
TEST_F(PageSorting, ThePageItselfHoldsNoButtonAndEveryFileItsFullDate) {
  const std::string text = ReadHostFile(page);
  EXPECT_EQ(text.find("<button"), std::string::npos);
  EXPECT_EQ(Between(text, "<section class=\"area\" id=\"c-files-pair\">\n", "</tbody>"),
            "<h2>PAIR</h2>\n<table>\n<thead><tr><th class=\"name\">File</th><th class=\"size\">Size</th>"
            "<th class=\"date\">Date</th><th class=\"flag\">New</th><th>Description</th></tr></thead>\n<tbody>\n"
            "<tr class=\"f\" data-date=\"1998-01-01\"><td>B.TXT<td>2<td>01-01-98<td>"
            "<td>Older</tr>\n"
            "<tr class=\"f n\" data-date=\"2001-03-04\"><td>A.TXT<td>1<td>03-04-01<td>*"
            "<td>Newer</tr>\n");
  const RunResult tidy = TidyPage(page);
  EXPECT_EQ(tidy.ExitCode, 0) << tidy.Output << tidy.Errors;
  EXPECT_EQ(tidy.Output + tidy.Errors, "");
}

// Under NODATE there is no date to sort by: no Date button, and an address
// asking for it changes nothing.
TEST_F(PageSorting, WithoutDatesThereIsNoDateSort) {
  SKIP_WITHOUT_CHROMIUM();
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nHTMLFILE C:\\LISTS\\ALLFILES.HTM\r\nNODATE\r\n"
                             "AREA C:\\FILES\\PAIR Pair\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string script = R"js(
note(area(0).querySelectorAll("thead button.sort").length);
note(rows(0));
press(0, "Date");
finish();
)js";
  EXPECT_EQ(RunInPage(page, script, "#sort=-date"), Lines({"2", "B.TXT A.TXT", "no button Date"}));
}

// Under MULTILINE a file's further lines from Files.Bbs, an offline name's
// too, move with it.
TEST_F(ListingRun, FurtherLinesOfMultilineMoveWithTheirFile) {
  SKIP_WITHOUT_CHROMIUM();
  AddFile("FILES/MULTI/BIG.ZIP", 300, UtcSeconds(1989, 6, 1, 12));
  AddFile("FILES/MULTI/SMALL.ZIP", 1, UtcSeconds(1989, 6, 2, 12));
  AddFile("FILES/MULTI/MID.ZIP", 20, UtcSeconds(1989, 6, 3, 12));
  tree.Write("FILES/MULTI/FILES.BBS", CrLfLines({"BIG.ZIP Big one", "  | more of big", "SMALL.ZIP Small one",
                                                 "GONE.ZIP Gone", "  | gone, line two", "  | gone, line three",
                                                 "MID.ZIP Mid", "\tmore of mid"}));
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nHTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n"
                             "MULTILINE\r\nAREA C:\\FILES\\MULTI Multi\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  const std::string script = R"js(
note(rows(0));
press(0, "Size"); note(rows(0));
press(0, "File"); press(0, "File"); note(rows(0));
press(0, "as listed"); note(rows(0));
finish();
)js";
  EXPECT_EQ(RunInPage(tree.Path("LISTS/Allfiles.Htm"), script),
            Lines({"BIG.ZIP + SMALL.ZIP GONE.ZIP + + MID.ZIP +", "SMALL.ZIP MID.ZIP + BIG.ZIP + GONE.ZIP + +",
                   "SMALL.ZIP MID.ZIP + GONE.ZIP + + BIG.ZIP +", "BIG.ZIP + SMALL.ZIP GONE.ZIP + + MID.ZIP +"}));
}

// What a window of the given width shows of the listing tree's page: its
// width and whether the page fits it, the cells narrower than six
// characters of their own font, how the first file row of UTILITIES is laid
// out, and whether the filter box lies inside the window.
Lines NarrowLayout(const std::string& page, int width) {
  const std::string script = R"js(
note(window.innerWidth);
note(document.documentElement.scrollWidth <= window.innerWidth ? "fits" : "wider");
var narrow = [], measured = 0, cells = document.querySelectorAll("section.area th, section.area td");
for (var c = 0; c < cells.length; c++) {
  var cell = cells[c];
  if (!displayed(cell) || !displayed(cell.parentNode)) continue;
  var width = cell.getBoundingClientRect().width;
  var ruler = document.createElement("span");
  ruler.style.cssText = "display: inline-block; width: 6ch; padding: 0; border: 0; margin: 0";
  cell.appendChild(ruler);
  var six = ruler.getBoundingClientRect().width;
  cell.removeChild(ruler);
  measured++;
  if (width + 0.5 < six) narrow.push(cell.textContent + "=" + Math.round(width));
}
note(measured > 40 ? "measured" : "measured only " + measured);
note("narrow: " + narrow.join(" "));
var row = area(0).querySelector("tbody tr.f").cells, boxes = [];
for (var b = 0; b < row.length; b++) boxes.push(row[b].getBoundingClientRect());
var last = boxes[boxes.length - 1];
note(boxes[0].top === boxes[1].top && boxes[1].top === boxes[2].top && boxes[2].top === boxes[3].top
     ? "name, size, date, flag on one line" : "name, size, date, flag apart");
note(last.top >= boxes[0].bottom - 1 ? "description under them" : "description beside them");
var filter = document.getElementById("filter").getBoundingClientRect();
note(filter.left >= 0 && filter.right <= window.innerWidth ? "filter inside" : "filter outside");
finish();
)js";
  return RunInPage(page, script, "", width);
}

// At 390 pixels a file row stacks and no cell is narrower than six
// characters; at 1200 the row is one line of the table.
TEST_F(ListingRun, NarrowWindowsStackTheRows) {
  SKIP_WITHOUT_CHROMIUM();
  WriteConfig("HTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string page = tree.Path("LISTS/Allfiles.Htm");
  EXPECT_EQ(NarrowLayout(page, 390), Lines({"390", "fits", "measured", "narrow: ", "name, size, date, flag on one line",
                                            "description under them", "filter inside"}));
  const Lines wide = NarrowLayout(page, 1200);
  ASSERT_EQ(wide.size(), 7u) << wide[0];
  EXPECT_EQ(wide[0], "1200");
  EXPECT_EQ(wide[4], "name, size, date, flag on one line");
  EXPECT_EQ(wide[5], "description beside them");
}

}  // namespace
