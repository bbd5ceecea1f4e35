// The web page's own keywords: HTMLLINK links each file row's name to its
// download, HTMLTITLE names the page; their settings report lines and the
// error of an HTMLLINK URL that cannot stand in a link.
#include <algorithm>

#include "e2e/html_page_fixture.h"
#include "support/end_to_end.h"
#include "support/opus_area_file.h"

namespace {

using Lines = std::vector<std::string>;

constexpr char kLists[] = "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nHTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n";

// A BBS whose host directories are spelled in mixed case, with odd file
// names: C:\FILES is linked to a web site, C:\FILES\CD (written with its
// closing backslash) to a relative URL, and c:\files\cd\disc1 (in lower
// case) to a URL that ends with "/"; C:\ELSE is linked nowhere.
class PageLinks : public EndToEndRun {
 protected:
  PageLinks() : EndToEndRun(UtcSeconds(1990, 1, 3, 21, 45, 0)) {}

  void AddFile(const std::string& path) {
    tree.Write(path, "data");
    tree.SetTime(path, UtcSeconds(1989, 6, 1, 12));
  }

  void SetUp() override {
    tree.MakeDir("LISTS");
    AddFile("FILES/Util/readme.txt");
    // Names with a blank or "?" are no DOS names: the listing never sees
    // them (directories of such names are linked below, by SYSTEMBBS).
    for (const char* odd : {"c#1.zip", "50%.zip", "caf\xE9.zip", "\xC3\xA9t\xC3\xA9.zip"})
      AddFile(std::string("FILES/Util/") + odd);
    tree.Write("FILES/Util/FILES.BBS", "README.TXT Read me first\r\nGONE.ZIP Taken off-line\r\n");
    AddFile("FILES/A#b/X.ZIP");
    AddFile("FILES/cd/Disc1/d.zip");
    AddFile("FILES/cd/Disc1/Nested/n.zip");
    AddFile("FILES/cd/Other/o.zip");
    AddFile("ELSE/e.zip");
    for (const char* dir : {"FILES/A#b", "FILES/cd/Disc1", "FILES/cd/Disc1/Nested", "FILES/cd/Other", "ELSE"})
      tree.Write(std::string(dir) + "/FILES.BBS", "");
  }

  void Configure(const std::string& links) {
    tree.Write("VELLUMEX.CFG", std::string(kLists) + "SHOWORPHAN\r\n" + links +
                                   "AREA C:\\FILES\\UTIL Utilities\r\nAREA C:\\FILES\\A#B Odd\r\n"
                                   "AREA C:\\FILES\\CD\\DISC1 Disc\r\nAREA C:\\FILES\\CD\\DISC1\\NESTED Nested\r\n"
                                   "AREA C:\\FILES\\CD\\OTHER Other\r\nAREA C:\\ELSE Elsewhere\r\n");
  }

  std::string Page() const { return tree.Read("LISTS/Allfiles.Htm"); }
};

const char kThreeLinks[] =
    "HTMLLINK C:\\FILES https://bbs.example/files\r\n"
    "HTMLLINK C:\\FILES\\CD\\ ../dl  \r\n"
    "HTMLLINK c:\\files\\cd\\disc1\thttps://cd.example/Disc%201/\r\n";

// For each area, the hrefs of its file rows as Chromium read them (sorted),
// "-" for a file row without a link, then how many offline rows hold a
// link, and any link whose address the browser split into a query or a
// fragment.
TEST_F(PageLinks, EveryFileRowLinksToItsFileUnderTheLongestDirectory) {
  Configure(kThreeLinks);
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(Page().find("<tr class=\"f\" data-date=\"1989-06-01\"><td>"
                        "<a href=\"https://bbs.example/files/Util/readme.txt\">README.TXT</a><td>4<td>"),
            std::string::npos)
      << Page();
  const RunResult tidy = TidyPage(tree.Path("LISTS/Allfiles.Htm"));
  EXPECT_EQ(tidy.ExitCode, 0) << tidy.Output << tidy.Errors;
  EXPECT_EQ(tidy.Output + tidy.Errors, "");

  SKIP_WITHOUT_CHROMIUM();
  const std::string script = R"js(
var sections = document.querySelectorAll("section.area");
for (var s = 0; s < sections.length; s++) {
  var files = sections[s].querySelectorAll("tbody tr.f"), hrefs = [];
  for (var f = 0; f < files.length; f++) {
    var link = files[f].cells[0].querySelector("a");
    hrefs.push(link === null ? "-" : link.getAttribute("href"));
    if (link !== null && link.search + link.hash !== "") note("split: " + link.href);
  }
  hrefs.sort();
  note(sections[s].id + " " + hrefs.join(" ") + " offline links " +
       sections[s].querySelectorAll("tbody tr.o a").length);
}
finish();
)js";
  const Lines found = RunInPage(tree.Path("LISTS/Allfiles.Htm"), script);
  Lines expected = {"https://bbs.example/files/Util/%C3%A9t%C3%A9.zip", "https://bbs.example/files/Util/50%25.zip",
                    "https://bbs.example/files/Util/c%231.zip", "https://bbs.example/files/Util/caf%E9.zip",
                    "https://bbs.example/files/Util/readme.txt"};
  std::sort(expected.begin(), expected.end());
  std::string util = "c-files-util";
  for (const std::string& href : expected) util += " " + href;
  EXPECT_EQ(found, Lines({util + " offline links 0",
                          "c-files-a-b https://bbs.example/files/A%23b/X.ZIP offline links 0",
                          "c-files-cd-disc1 https://cd.example/Disc%201/d.zip offline links 0",
                          "c-files-cd-disc1-nested https://cd.example/Disc%201/Nested/n.zip offline links 0",
                          "c-files-cd-other ../dl/Other/o.zip offline links 0", "c-else - offline links 0"}));
}

// Area directories from Opus area files may hold what an AREA line cannot:
// a blank, a "?"; a CP437 letter finds the host directory spelled in
// UTF-8, and the link spells it as the host does.
TEST_F(PageLinks, DirectoriesAreSpelledAsTheHostSpellsThem) {
  const std::vector<std::string> dirs = {"New Stuff", "what?", "CAF\xC3\x89", "100%"};
  const std::vector<std::string> paths = {"NEW STUFF", "WHAT?", "CAF\x90", "100%"};
  tree.Write("OPUS/SYSTEM.BBS", "Opus system file");
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    AddFile("FILES/" + dirs[i] + "/a.zip");
    tree.Write("FILES/" + dirs[i] + "/FILES.BBS", "");
    tree.Write("OPUS/SYSTEM" + std::to_string(i + 1) + ".BBS", OpusAreaFile("C:\\FILES\\" + paths[i] + "\\", 20));
  }
  tree.Write("VELLUMEX.CFG", std::string(kLists) + "SHOWORPHAN\r\nHTMLLINK C:\\FILES /files\r\n"
                                                   "SYSTEMBBS C:\\OPUS\r\nAREA C:\\ELSE\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  SKIP_WITHOUT_CHROMIUM();
  const std::string script = R"js(
var links = document.querySelectorAll("tbody tr.f a");
for (var l = 0; l < links.length; l++) note(links[l].getAttribute("href") + " " + links[l].pathname);
finish();
)js";
  EXPECT_EQ(RunInPage(tree.Path("LISTS/Allfiles.Htm"), script),
            Lines({"/files/New%20Stuff/a.zip /files/New%20Stuff/a.zip", "/files/what%3F/a.zip /files/what%3F/a.zip",
                   "/files/CAF%C3%89/a.zip /files/CAF%C3%89/a.zip", "/files/100%25/a.zip /files/100%25/a.zip"}));
}

// Without HTMLLINK no row links anywhere; the page is as before.
TEST_F(PageLinks, WithoutTheKeywordNoRowLinks) {
  Configure("");
  ASSERT_EQ(Run().ExitCode, 0);
  EXPECT_EQ(Page().find("<a href=\"http"), std::string::npos);
  EXPECT_EQ(Page().find("<a href=\"../"), std::string::npos);
}

struct BadLink {
  const char* Label;
  std::string Line;
  std::string Modifier;  // as the message shows it
};

void PrintTo(const BadLink& bad, std::ostream* out) { *out << bad.Label; }

class PageLinkErrors : public PageLinks, public ::testing::WithParamInterface<BadLink> {};

// A URL that could break out of its attribute, or is no URL, stops the run
// after the checks of the section, before any area is listed.
TEST_P(PageLinkErrors, EndTheRunAfterTheChecks) {
  Configure(GetParam().Line + "BOXTYPE 9\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  // The console shows a control byte of the modifier as "?" (C locale).
  std::string shown = GetParam().Modifier;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  const std::string message = "The HTMLLINK keyword modifier '" + shown + "' is invalid.\n";
  const std::size_t box = result.Output.find("The BOXTYPE keyword modifier '9' is out of range.\n");
  EXPECT_NE(box, std::string::npos) << result.Output;
  EXPECT_GT(result.Output.find(message), box) << result.Output;
  EXPECT_EQ(result.Output.find("PROCESSING: "), std::string::npos) << result.Output;
  EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Htm"));
}

INSTANTIATE_TEST_SUITE_P(
    HtmlLink, PageLinkErrors,
    ::testing::Values(BadLink{"Quote", "HTMLLINK C:\\FILES http://x/\"a\r\n", "C:\\FILES http://x/\"a"},
                      BadLink{"LessThan", "HTMLLINK C:\\FILES http://x/<b>\r\n", "C:\\FILES http://x/<b>"},
                      BadLink{"GreaterThan", "HTMLLINK C:\\FILES x>y\r\n", "C:\\FILES x>y"},
                      BadLink{"Blank", "HTMLLINK C:\\FILES http://x/a b  \r\n", "C:\\FILES http://x/a b"},
                      BadLink{"Tab", "HTMLLINK C:\\FILES http://x/a\tb\r\n", "C:\\FILES http://x/a\tb"},
                      BadLink{"ControlByte", "HTMLLINK C:\\FILES http://x/\x01\r\n", "C:\\FILES http://x/\x01"},
                      BadLink{"NoUrl", "HTMLLINK C:\\Files   \r\n", "C:\\Files"},
                      BadLink{"Empty", "HTMLLINK\r\n", ""}),
    [](const ::testing::TestParamInfo<BadLink>& info) { return std::string(info.param.Label); });

// HTMLTITLE, its case kept and its blanks at the end gone, is the page's
// <title> and a heading above the header file and the list's title; its
// text arrives as text. A section's line takes the place of the global
// part's.
TEST_F(PageLinks, TitleNamesThePage) {
  tree.Write("VELLUMEX.HDR", "Header art\r\n");
  tree.Write("VELLUMEX.CFG", "HEADER C:\\VELLUMEX.HDR\r\nHTMLTITLE Global title\r\nSCHED ALL\r\n" +
                                 std::string(kLists) + "HTMLTITLE The <Night> Owl & Co \x81" "ber   \r\n"
                                 "AREA C:\\ELSE Elsewhere\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string page = Page();
  const std::string site = "The &lt;Night&gt; Owl &amp; Co \xC3\xBC" "ber";
  EXPECT_EQ(Between(page, "<title>", "</title>"), site);
  EXPECT_EQ(Between(page, "<header>\n", "</header>"),
            "<h1 class=\"site\">" + site + "</h1>\n<pre class=\"text\">\nHeader art\n</pre>\n"
            "<h1>Master List of ALL files in system on Wednesday, January 3, 1990 at 21:45</h1>\n");
  const RunResult tidy = TidyPage(tree.Path("LISTS/Allfiles.Htm"));
  EXPECT_EQ(tidy.Output + tidy.Errors, "");

  // In the global part alone it holds for the schedule.
  tree.Write("VELLUMEX.CFG", "HTMLTITLE Global title\r\nSCHED ALL\r\n" + std::string(kLists) + "AREA C:\\ELSE\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  EXPECT_EQ(Between(Page(), "<title>", "</title>"), "Global title");
}

// The report names the title right after the page, then every HTMLLINK
// line, the global part's first; without HTMLFILE the lines stand all the
// same, and nothing else comes of them.
TEST_F(PageLinks, SettingsReportNamesTitleAndLinksAfterThePage) {
  tree.Write("VELLUMEX.CFG", "HTMLLINK c:\\files\\ https://bbs.example/Files/\r\nSCHED ALL\r\n" +
                                 std::string(kLists) + "HTMLTITLE The Night Owl\r\nHTMLLINK C:\\ dl\r\n"
                                 "NEWFILE C:\\LISTS\\NEWFILES.LST\r\nFLAGNEW\r\nAREA C:\\ELSE\r\n");
  const RunResult result = Run({"-V"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("Master List:      C:\\Lists\\Allfiles.Lst\n"
                               "Vellumex will create an HTML list (C:\\Lists\\Allfiles.Htm)\n"
                               "Vellumex will title the web page 'The Night Owl'\n"
                               "Vellumex will link files under 'C:\\Files' to 'https://bbs.example/Files/'\n"
                               "Vellumex will link files under 'C:\\' to 'dl'\n"
                               "NewFile List:     C:\\Lists\\Newfiles.Lst\n"),
            std::string::npos)
      << result.Output;

  // The page of the first run stays as it was.
  const std::string page = Page();
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nHTMLLINK C:\\ELSE http://x\r\n"
                             "HTMLTITLE Name\r\nAREA C:\\ELSE\r\n");
  const RunResult without = Run({"-V"});
  ASSERT_EQ(without.ExitCode, 0) << without.Output;
  EXPECT_NE(without.Output.find("Master List:      C:\\Lists\\Allfiles.Lst\n"
                                "Vellumex will title the web page 'Name'\n"
                                "Vellumex will link files under 'C:\\Else' to 'http://x'\n\n"),
            std::string::npos)
      << without.Output;
  EXPECT_EQ(Page(), page);
}

}  // namespace
