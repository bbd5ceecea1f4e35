// The web page of HTMLFILE, written by the real binary beside the lists:
// its sections and rows for every kind of Files.Bbs line, the settings that
// shape it, the escaping of everything the BBS's files hold, and its errors.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "e2e/html_page_fixture.h"
#include "e2e/listing_fixture.h"
#include "support/archivers.h"

namespace {

// Ends in CRLF like the other configuration lines, so that it can be put in front of or behind
// further keywords by plain concatenation.
const char kPageLine[] = "HTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n";

// The heading of a table with all five columns, as it comes out when dates are listed and new
// files are flagged. Tests whose settings drop a column spell out their own heading. The colspan
// of a comment row follows the column count: 5 under this heading, 4 where there is no flag
// column.
const std::string kHead5 =
    "<table>\n<thead><tr><th class=\"name\">File</th><th class=\"size\">Size</th><th class=\"date\">Date</th>"
    "<th class=\"flag\">New</th><th>Description</th></tr></thead>\n<tbody>\n";
const std::string kTableEnd = "</tbody>\n</table>\n";

// The configuration names the page in capitals, while the host file the program creates is spelled
// "Allfiles.Htm"; on a host that tells case apart only this spelling finds it.
std::string Page(const TempTree& tree) { return tree.Read("LISTS/Allfiles.Htm"); }

// Runs twice on the same tree with the same clock: first without HTMLFILE, to keep both lists as
// the reference, then with it. The lists must be equal to the byte, so the page is purely an
// addition. The page is then checked piece by piece between its tags.
TEST_F(ListingRun, PageHoldsEveryLineOfTheMasterListAndLeavesTheListsAsTheyWere) {
  WriteConfig();
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string master = Master();
  const std::string new_files = NewFiles();
  // Must be checked before the second run, which creates the page.
  EXPECT_FALSE(tree.Exists("LISTS/Allfiles.Htm"));

  WriteConfig(kPageLine);
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(Master(), master);
  EXPECT_EQ(NewFiles(), new_files);
  const std::string page = Page(tree);

  const std::string title = "Master List of ALL files in system on Wednesday, January 3, 1990 at 21:45";
  // rfind with position 0 looks only at the very start, so this is a "starts with" test: nothing
  // may come before the doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u);
  EXPECT_EQ(Between(page, "<title>", "</title>"), title);
  EXPECT_EQ(Between(page, "<header>\n", "</header>"),
            "<h1>" + title + "</h1>\n"
            "<p class=\"legend\">Files marked with * following the FileDate are less than 7 days old.</p>\n");
  // The counts are of file rows, not of distinct files. UTILITIES has ten: ARC602.EXE is listed
  // twice and counts twice, the two orphans count, and the three OFF-LINE rows do not. Six of the
  // ten carry the star, again with ARC602.EXE twice. An area's anchor is its path in lower case
  // with dashes, so C:\FILES\UTIL becomes c-files-util.
  EXPECT_EQ(Between(page, "<ol>\n", "</ol>"),
            "<li><a href=\"#c-files-util\">UTILITIES</a> 10 files, 6 new</li>\n"
            "<li><a href=\"#c-files-empty\">EMPTY LIST</a> 1 file, 1 new</li>\n"
            "<li><a href=\"#c-files-none\">C:\\FILES\\NONE\\</a> 0 files, 0 new</li>\n"
            "<li><a href=\"#c-files-old\">OLD STUFF</a> 1 file, 0 new</li>\n");
  // The clock stands at January 3, 1990 and a file is new below 7 days: 12-30-89 gets the star,
  // 12-27-89 does not, and DOC2.ZIP, dated two days after the clock, does. The total adds every
  // file row, the second ARC602.EXE too: 1000+2000+980+111+222+4321+0+1000+5+6 = 9645.
  // LONGNAME.ZIP's description is cut at 48 characters here. An area without files gets a sentence
  // in place of a table.
  EXPECT_EQ(Between(page, "<main>\n", "</main>"),
            "<section class=\"area\" id=\"c-files-util\">\n<h2>UTILITIES</h2>\n" + kHead5 +
                "<tr class=\"c\"><td colspan=\"5\">--- Utilities for every day ---</tr>\n"
                "<tr class=\"c\"><td colspan=\"5\"> Archivers:</tr>\n"
                "<tr class=\"f n\" data-date=\"1989-12-30\"><td>ARC602.EXE<td>1000<td>12-30-89<td>*<td>ARC 6.02 archiver</tr>\n"
                "<tr class=\"f\" data-date=\"1989-12-27\"><td>PKZ110.EXE<td>2000<td>12-27-89<td><td>PKZIP 1.10</tr>\n"
                "<tr class=\"f n\" data-date=\"1990-01-01\"><td>README.TXT<td>980<td>01-01-90<td>*"
                "<td>No description given at upload</tr>\n"
                "<tr class=\"f\" data-date=\"1988-12-31\"><td>DOC1.ZIP<td>111<td>12-31-88<td>"
                "<td>Documentation, part one and two</tr>\n"
                "<tr class=\"f n\" data-date=\"1990-01-05\"><td>DOC2.ZIP<td>222<td>01-05-90<td>*"
                "<td>Documentation, part one and two</tr>\n"
                "<tr class=\"f\" data-date=\"1989-11-15\"><td>LONGNAME.ZIP<td>4321<td>11-15-89<td>"
                "<td>123456789a123456789b123456789c123456789d12345678</tr>\n"
                "<tr class=\"f n\" data-date=\"1990-01-02\"><td>ZERO.DAT<td>0<td>01-02-90<td>*<td>Nothing inside</tr>\n"
                "<tr class=\"o\"><td>GONE.ZIP<td>STORED<td>OFF-LINE<td><td>Removed last week</tr>\n"
                "<tr class=\"o\"><td>..\\OLD\\*.*<td>STORED<td>OFF-LINE<td><td>Elsewhere</tr>\n"
                "<tr class=\"o\"><td><td>STORED<td>OFF-LINE<td><td>Continued on a tab-led line</tr>\n"
                "<tr class=\"f n\" data-date=\"1989-12-30\"><td>ARC602.EXE<td>1000<td>12-30-89<td>*<td>Listed a second time</tr>\n"
                "<tr class=\"c\"><td colspan=\"5\"></tr>\n"
                "<tr class=\"f n\" data-date=\"1990-01-03\"><td>ORPHAN1.TXT<td>5<td>01-03-90<td>*<td>Orphan</tr>\n"
                "<tr class=\"f\" data-date=\"1989-06-01\"><td>ORPHAN2.TXT<td>6<td>06-01-89<td><td>Orphan</tr>\n" +
                kTableEnd +
                "<p class=\"total\">Total of 10 files (9645 bytes) in this Area</p>\n</section>\n"
                "<section class=\"area\" id=\"c-files-empty\">\n<h2>EMPTY LIST</h2>\n" + kHead5 +
                "<tr class=\"c\"><td colspan=\"5\"></tr>\n"
                "<tr class=\"f n\" data-date=\"1990-01-02\"><td>NEW.ZIP<td>50<td>01-02-90<td>*<td>Orphan</tr>\n" +
                kTableEnd +
                "<p class=\"total\">Total of 1 file (50 bytes) in this Area</p>\n</section>\n"
                "<section class=\"area\" id=\"c-files-none\">\n<h2>C:\\FILES\\NONE\\</h2>\n"
                "<p class=\"none\">No files in this area</p>\n</section>\n"
                "<section class=\"area\" id=\"c-files-old\">\n<h2>OLD STUFF</h2>\n" + kHead5 +
                "<tr class=\"f\" data-date=\"1985-01-01\"><td>OLD.ZIP<td>10<td>01-01-85<td><td>Very old</tr>\n" +
                kTableEnd + "<p class=\"total\">Total of 1 file (10 bytes) in this Area</p>\n</section>\n");
  // The grand total is the sum of the area totals: 10+1+0+1 = 12 files and 9645+50+10 = 9705
  // bytes.
  EXPECT_EQ(Between(page, "<footer>\n", "</footer>"),
            "<p class=\"grand\">Total number of files = 12<br>\nTotal number of bytes = 9705</p>\n"
            "<p>Compiled using Vellumex v1.50 - Freeware for the Sysops of Opus and FidoNet</p>\n");
  // 26 is the length of the expected ending (10+8+8 with the line feeds); change both together. It
  // also shows that nothing follows the closing tag.
  EXPECT_EQ(page.substr(page.size() - 26), "</script>\n</body>\n</html>\n");

  const RunResult tidy = TidyPage(tree.Path("LISTS/Allfiles.Htm"));
  EXPECT_EQ(tidy.ExitCode, 0) << tidy.Output << tidy.Errors;
  // Tidy must be silent as well as successful, so a mere remark about the markup fails the test
  // too.
  EXPECT_EQ(tidy.Output + tidy.Errors, "");
}

// Each keyword takes something away: NODATE the date column and the data-date attribute,
// NOCOMMENTS the comment rows, KILLOFFLINE the OFF-LINE rows, NOTOTAL the total lines, and
// NOBIGTITLE the capitals of the titles.
TEST_F(ListingRun, PageFollowsTheSettingsThatShapeTheMasterList) {
  WriteConfig(std::string(kPageLine) + "NODATE\r\nNOTOTAL\r\nNOCOMMENTS\r\nKILLOFFLINE\r\nNOBIGTITLE\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string page = Page(tree);
  // With the date column gone the star stands behind the size, and the legend has to say so.
  EXPECT_EQ(Between(page, "<p class=\"legend\">", "</p>"),
            "Files marked with * following the FileSize are less than 7 days old.");
  // The room of the date column goes to the description: LONGNAME.ZIP now shows 57 characters
  // instead of 48, nine more, which is an eight-character date and one space.
  EXPECT_EQ(Between(page, "<section class=\"area\" id=\"c-files-util\">\n", "</section>"),
            "<h2>Utilities</h2>\n"
            "<table>\n<thead><tr><th class=\"name\">File</th><th class=\"size\">Size</th>"
            "<th class=\"flag\">New</th><th>Description</th></tr></thead>\n<tbody>\n"
            "<tr class=\"f n\"><td>ARC602.EXE<td>1000<td>*<td>ARC 6.02 archiver</tr>\n"
            "<tr class=\"f\"><td>PKZ110.EXE<td>2000<td><td>PKZIP 1.10</tr>\n"
            "<tr class=\"f n\"><td>README.TXT<td>980<td>*<td>No description given at upload</tr>\n"
            "<tr class=\"f\"><td>DOC1.ZIP<td>111<td><td>Documentation, part one and two</tr>\n"
            "<tr class=\"f n\"><td>DOC2.ZIP<td>222<td>*<td>Documentation, part one and two</tr>\n"
            "<tr class=\"f\"><td>LONGNAME.ZIP<td>4321<td>"
            "<td>123456789a123456789b123456789c123456789d123456789e1234567</tr>\n"
            "<tr class=\"f n\"><td>ZERO.DAT<td>0<td>*<td>Nothing inside</tr>\n"
            "<tr class=\"f n\"><td>ARC602.EXE<td>1000<td>*<td>Listed a second time</tr>\n"
            "<tr class=\"f n\"><td>ORPHAN1.TXT<td>5<td>*<td>Orphan</tr>\n"
            "<tr class=\"f\"><td>ORPHAN2.TXT<td>6<td><td>Orphan</tr>\n" +
                kTableEnd);
  // The empty Files.Bbs gives no comment row: its area holds the orphan only.
  EXPECT_EQ(Between(page, "<section class=\"area\" id=\"c-files-empty\">\n", "</section>"),
            "<h2>Empty list</h2>\n"
            "<table>\n<thead><tr><th class=\"name\">File</th><th class=\"size\">Size</th>"
            "<th class=\"flag\">New</th><th>Description</th></tr></thead>\n<tbody>\n"
            "<tr class=\"f n\"><td>NEW.ZIP<td>50<td>*<td>Orphan</tr>\n" +
                kTableEnd);
  // Searches the whole page rather than one area, so it covers the areas whose sections are not
  // compared here.
  EXPECT_EQ(page.find("class=\"total\""), std::string::npos);
}

// Writes a whole configuration of its own, because the one from WriteConfig flags new files, as
// the legend in the first test shows. Without the flag the star's column, the "new" counts in the
// contents, the legend and the switch all go.
TEST_F(ListingRun, PageWithoutFlagNewHasNoNewColumnAndNoSwitch) {
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n" + std::string(kPageLine) +
                 "AREA C:\\FILES\\OLD Old stuff\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string page = Page(tree);
  EXPECT_EQ(Between(page, "<section class=\"area\" id=\"c-files-old\">\n", "</section>"),
            "<h2>OLD STUFF</h2>\n"
            "<table>\n<thead><tr><th class=\"name\">File</th><th class=\"size\">Size</th><th class=\"date\">Date</th>"
            "<th>Description</th></tr></thead>\n<tbody>\n"
            "<tr class=\"f\" data-date=\"1985-01-01\"><td>OLD.ZIP<td>10<td>01-01-85<td>Very old</tr>\n" +
                kTableEnd + "<p class=\"total\">Total of 1 file (10 bytes) in this Area</p>\n");
  EXPECT_EQ(Between(page, "<ol>\n", "</ol>"), "<li><a href=\"#c-files-old\">OLD STUFF</a> 1 file</li>\n");
  // The bare word is searched for, so under these settings the page's styles and script may not
  // contain it either. The switch below is looked for by its whole id attribute.
  EXPECT_EQ(page.find("legend"), std::string::npos);
  EXPECT_EQ(page.find("id=\"newonly\""), std::string::npos);
}

// Every text of the BBS's files, titles and header included, arrives as
// text: markup characters as references, control bytes as their CP437
// pictures, high bytes as the characters they stand for.
TEST_F(ListingRun, EverythingFromTheBbsIsEscaped) {
  // The header tries to close the pre element it is shown in and to start a script. The second
  // line has three box-drawing bytes, two control bytes and an escape sequence, whose ESC must
  // arrive as a left arrow followed by plain "[1m".
  tree.Write("VELLUMEX.HDR", "</pre><script>alert(0)</script>\r\n\xC9\xCD\xBB \x01\x02 \x1B[1m\r\n");
  // The three files exist on disk, so their lines become file rows with size and date. The last
  // name in the list below has no file and therefore becomes an OFF-LINE row, which puts markup
  // characters into a file name as well.
  AddFile("FILES/EVIL/EVIL1.ZIP", 1, UtcSeconds(1989, 12, 2));
  AddFile("FILES/EVIL/EVIL2.ZIP", 2, UtcSeconds(1989, 12, 2));
  AddFile("FILES/EVIL/EVIL3.ZIP", 3, UtcSeconds(1989, 12, 2));
  // The explicit length 31 keeps the NUL byte: built from the pointer alone, the string would end
  // after 28 characters, before the NUL and the 0x7F. The leading space of the fourth line makes
  // it a comment row. The bar after 0xFF keeps the no-break space it turns into from being the
  // last character of the line.
  tree.Write("FILES/EVIL/FILES.BBS",
             CrLfLines({"EVIL1.ZIP <script>alert(1)</script>", "EVIL2.ZIP \"><img src=x onerror=alert(2)>",
                        std::string("EVIL3.ZIP Tom & Jerry &amp; \x00 \x7F", 31) + " \xC4\xDB\xB0\xFF|",
                        " <b>'bold'</b>", "<A&B>.ZIP gone"}));
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n" + std::string(kPageLine) +
                 "AREA C:\\FILES\\EVIL <i>Title</i> & \"more\"\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string page = Page(tree);

  EXPECT_EQ(Between(page, "<header>\n", "<h1>"),
            "<pre class=\"text\">\n&lt;/pre&gt;&lt;script&gt;alert(0)&lt;/script&gt;\n"
            "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x98\xBA\xE2\x98\xBB \xE2\x86\x90[1m\n</pre>\n");
  // The title is put in capitals before it is escaped: "more" becomes MORE between lower-case
  // &quot; references, where the other order would give &QUOT;. A reference already in the text is
  // escaped again, "&amp;" to "&amp;amp;", so that the reader sees exactly what the BBS file
  // holds.
  EXPECT_EQ(Between(page, "<section class=\"area\" id=\"c-files-evil\">\n", "</table>"),
            "<h2>&lt;I&gt;TITLE&lt;/I&gt; &amp; &quot;MORE&quot;</h2>\n"
            "<table>\n<thead><tr><th class=\"name\">File</th><th class=\"size\">Size</th><th class=\"date\">Date</th>"
            "<th>Description</th></tr></thead>\n<tbody>\n"
            "<tr class=\"f\" data-date=\"1989-12-02\"><td>EVIL1.ZIP<td>1<td>12-02-89"
            "<td>&lt;script&gt;alert(1)&lt;/script&gt;</tr>\n"
            "<tr class=\"f\" data-date=\"1989-12-02\"><td>EVIL2.ZIP<td>2<td>12-02-89"
            "<td>&quot;&gt;&lt;img src=x onerror=alert(2)&gt;</tr>\n"
            "<tr class=\"f\" data-date=\"1989-12-02\"><td>EVIL3.ZIP<td>3<td>12-02-89"
            "<td>Tom &amp; Jerry &amp;amp; \xE2\x90\x80 \xE2\x8C\x82 \xE2\x94\x80\xE2\x96\x88\xE2\x96\x91\xC2\xA0|</tr>\n"
            "<tr class=\"c\"><td colspan=\"4\"> &lt;b&gt;&#39;bold&#39;&lt;/b&gt;</tr>\n"
            "<tr class=\"o\"><td>&lt;A&amp;B&gt;.ZIP<td>STORED<td>OFF-LINE<td>gone</tr>\n"
            "</tbody>\n");
  EXPECT_EQ(Between(page, "<ol>\n", "</ol>"),
            "<li><a href=\"#c-files-evil\">&lt;I&gt;TITLE&lt;/I&gt; &amp; &quot;MORE&quot;</a> 3 files</li>\n");

  const RunResult tidy = TidyPage(tree.Path("LISTS/Allfiles.Htm"));
  EXPECT_EQ(tidy.ExitCode, 0) << tidy.Output << tidy.Errors;

  // Stands after the comparisons of the page's bytes, so that those still run on a host without
  // the browser.
  SKIP_WITHOUT_CHROMIUM();
  PageProbe probe;
  // The word is typed in lower case and the description has "Jerry", so the filter must ignore
  // case. The probe's row numbers start at 0, which makes the third row, EVIL3.ZIP, number 2.
  ASSERT_EQ(LoadPageWithProbe(tree.Path("LISTS/Allfiles.Htm"), "jerry", &probe), "");
  // The counts are taken from the document the browser built: an img tag that got through would
  // raise the images, its onerror the event attributes, and a script tag the scripts above two.
  EXPECT_EQ(probe.Images, 0);
  EXPECT_EQ(probe.Scripts, 2);  // the page's own and the probe
  EXPECT_EQ(probe.EventAttributes, 0);
  ASSERT_EQ(probe.Filtered.Areas.size(), 1u);
  EXPECT_EQ(probe.Filtered.Areas[0].Shown, std::vector<int>({2}));
}

TEST_F(ListingRun, SettingsReportNamesThePageAfterTheMasterList) {
  WriteConfig(kPageLine);
  const RunResult result = Run({"-V"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // The three lines are searched for as one string, which checks their order and that nothing
  // stands between them. The names appear in mixed case although the configuration has them in
  // capitals.
  EXPECT_NE(result.Output.find("Master List:      C:\\Lists\\Allfiles.Lst\n"
                               "Vellumex will create an HTML list (C:\\Lists\\Allfiles.Htm)\n"
                               "NewFile List:     C:\\Lists\\Newfiles.Lst\n"),
            std::string::npos)
      << result.Output;

  WriteConfig();
  const RunResult without = Run({"-V"});
  // Looks for the bare word, so no line of the report may mention HTML when the keyword is absent.
  EXPECT_EQ(without.Output.find("HTML"), std::string::npos) << without.Output;
}

// One faulty HTMLFILE line and the message it must give. Label becomes part of the test's name, so
// it may hold only letters and digits.
struct PageError {
  const char* Label;
  std::string ConfigLines;
  std::string Message;
};

class PageErrors : public ListingRun, public ::testing::WithParamInterface<PageError> {};

TEST_P(PageErrors, EndTheRunWithTheirMessage) {
  WriteConfig(GetParam().ConfigLines);
  tree.Write("LISTS/Allfiles.Lst", "old list");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  // The added line feed makes sure that the message ends its line and is not just the beginning of
  // a longer one.
  EXPECT_NE(result.Output.find(GetParam().Message + "\n"), std::string::npos) << result.Output;
  // No progress line yet means that the fault is found before the run starts on its areas.
  EXPECT_EQ(result.Output.find("PROCESSING: "), std::string::npos) << result.Output;
}

// Names clash by file name alone: C:\ALLFILES.LST is refused although the master list is
// C:\Lists\Allfiles.Lst in another directory, and newfiles.lst although it is written in lower
// case. The last case shows that a missing directory is reported, not created.
INSTANTIATE_TEST_SUITE_P(
    HtmlFile, PageErrors,
    ::testing::Values(
        PageError{"NamedAsTheMasterList", "HTMLFILE C:\\ALLFILES.LST\r\n", "HtmlFile and OutFile names cannot be the same."},
        PageError{"NamedAsTheNewFilesList", "HTMLFILE newfiles.lst\r\n", "HtmlFile and NewFile names cannot be the same."},
        PageError{"WithoutName", "HTMLFILE\r\n", "You MUST Provide an Output FileName following the HTMLFILE keyword."},
        PageError{"InAMissingDirectory", "HTMLFILE C:\\NOWHERE\\ALL.HTM\r\n",
                  "Unable to Write to selected HTML List 'C:\\Nowhere\\All.Htm'."}),
    [](const ::testing::TestParamInfo<PageError>& info) { return std::string(info.param.Label); });

// What stands before the first SCHED line is global, and HTMLFILE belongs to a schedule. The other
// configurations here have no SCHED line at all, and there the keyword is accepted at the top.
TEST_F(ListingRun, HtmlFileIsNoGlobalKeyword) {
  tree.Write("VELLUMEX.CFG", "HTMLFILE C:\\LISTS\\ALL.HTM\r\nSCHED A\r\nOUTFILE C:\\LISTS\\ALL.LST\r\nAREA C:\\FILES\\OLD\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  EXPECT_NE(result.Output.find("'HTMLFILE' is an invalid GLOBAL Configuration File keyword.\n"), std::string::npos)
      << result.Output;
}

// A page the disk does not take whole ends the run when it is closed, after
// both lists are finished. Drive D is /dev, so D:\FULL is /dev/full.
TEST_F(ListingRun, PageOnAFullDiskEndsTheRun) {
  struct stat st;
  // The check for a character device matters: an ordinary file of that name would take the page
  // and the run would succeed. st is read only when stat has filled it.
  if (stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) GTEST_SKIP() << "no /dev/full on this host";
  WriteConfig("HTMLFILE D:\\FULL\r\nNOSPACECHECK\r\n");
  RunOptions options = Options();
  // Maps each drive letter to a host directory. C has to be given again along with D, since the
  // tree with the areas and lists must stay reachable. /dev/full can be opened, but what is
  // written to it fails with "No space left on device".
  options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Root() + ";D=/dev";
  const RunResult result = RunProgram({}, options);
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  // The finished New Files List comes directly before the error, which shows that both lists were
  // done when the page failed. Its seven files are the starred ones of the first test:
  // 1000+980+222+0+1000+5 from UTILITIES and 50 from EMPTY LIST make 3257 bytes.
  const std::string ending = "ORGANIZING: New Files List ........................ Files=00007 Bytes=000003257\n"
                             "Unable to Write to selected HTML List 'D:\\Full'.\n"
                             "  host file '/dev/full': No space left on device\n";
  // Without this guard a shorter output would make the subtraction below wrap around and substr
  // throw, hiding the output that explains the failure.
  ASSERT_GE(result.Output.size(), ending.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - ending.size()), ending) << result.Output;
}

// With USEDIZ a description's further lines are rows of their own in the
// description column, as cut for the list; the filter shows them with
// their file, and a word of a further line shows the file too.
TEST_F(ListingRun, FurtherDescriptionLinesFollowTheirFile) {
  tree.MakeDir("FILES/UP");
  tree.Write("src/FILE_ID.DIZ", "First line of the kit\r\n  Second line\r\nThird line with zebra\r\n");
  ASSERT_TRUE(RunArchiver(tree, "src", "zip", {"-q", tree.Path("FILES/UP/KIT.ZIP"), "FILE_ID.DIZ"}));
  // Has to follow the archiver, which leaves the file with the host's current time. The date set
  // here makes KIT.ZIP new, while PLAIN.TXT from June is not.
  tree.SetTime("FILES/UP/KIT.ZIP", UtcSeconds(1990, 1, 3, 8));
  AddFile("FILES/UP/PLAIN.TXT", 4, UtcSeconds(1989, 6, 1, 8));
  tree.Write("FILES/UP/FILES.BBS", "PLAIN.TXT Plain text\r\n");
  tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n" + std::string(kPageLine) +
                                 "FLAGNEW 7\r\nSHOWORPHAN\r\nUSEDIZ\r\nAREA C:\\FILES\\UP Uploads\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // The archive's size depends on the host's zip program, so it is read from the disk instead of
  // being written into the expected row.
  const std::string size = std::to_string(std::filesystem::file_size(tree.Path("FILES/UP/KIT.ZIP")));
  // KIT.ZIP is not in Files.Bbs: SHOWORPHAN lists it and its FILE_ID.DIZ describes it. A further
  // row spans name, size, date and flag with one empty cell, keeps its leading blanks, and repeats
  // the file's "n" class so that it shows and hides with the file.
  EXPECT_EQ(Between(Page(tree), "<tbody>\n", "</tbody>"),
            "<tr class=\"f\" data-date=\"1989-06-01\"><td>PLAIN.TXT<td>4<td>06-01-89<td><td>Plain text</tr>\n"
            "<tr class=\"f n\" data-date=\"1990-01-03\"><td>KIT.ZIP<td>" + size + "<td>01-03-90<td>*"
            "<td>First line of the kit</tr>\n"
            "<tr class=\"x n\"><td colspan=\"4\"><td>  Second line</tr>\n"
            "<tr class=\"x n\"><td colspan=\"4\"><td>Third line with zebra</tr>\n");

  SKIP_WITHOUT_CHROMIUM();
  PageProbe probe;
  // "zebra" is only in the last further line, row 3, yet rows 1 to 3 must show: the match brings
  // in the file's own row and the further line between them. Further rows count as rows but not as
  // files, hence 4 and 2.
  ASSERT_EQ(LoadPageWithProbe(tree.Path("LISTS/Allfiles.Htm"), "zebra", &probe), "");
  ASSERT_EQ(probe.Filtered.Areas.size(), 1u);
  EXPECT_EQ(probe.All.Areas[0].Rows, 4);
  EXPECT_EQ(probe.All.Areas[0].Files, 2);
  EXPECT_EQ(probe.Filtered.Areas[0].Shown, std::vector<int>({1, 2, 3}));
  EXPECT_EQ(probe.NewOnly.Areas[0].Shown, std::vector<int>({1, 2, 3}));
}

// The page is written, replaced and locked as the lists are: a run that
// fails leaves the previous page whole and no hidden file beside it, and a
// run that another run keeps out of the page's directory touches nothing.
class PageReplacement : public ListingRun {
 protected:
  void SetUp() override {
    ListingRun::SetUp();
    // The page gets a directory apart from the lists, so that Web() sees nothing else and a lock
    // on it leaves the lists' directory free. It has to be made here because the program refuses a
    // missing one.
    tree.MakeDir("WEB");
    Configure("");
  }

  // The options go in front of the AREA line and must each end in CRLF. They may bring an AREA
  // line of their own, which then comes first in the list.
  void Configure(const std::string& options) {
    tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nHTMLFILE C:\\WEB\\ALLFILES.HTM\r\nNOSPACECHECK\r\n" +
                                   options + "AREA C:\\FILES\\OLD Old stuff\r\n");
  }

  // Every entry of the page's directory with its bytes.
  std::map<std::string, std::string> Web() const {
    std::map<std::string, std::string> contents;
    // The iterator leaves out only "." and "..", so a hidden file left behind by a run would
    // appear here and make a comparison fail.
    for (const auto& entry : std::filesystem::directory_iterator(tree.Path("WEB")))
      contents[entry.path().filename().string()] = ReadHostFile(entry.path().string());
    return contents;
  }
};

TEST_F(PageReplacement, AFailingRunLeavesThePreviousPageWhole) {
  ASSERT_EQ(Run().ExitCode, 0);
  const auto previous = Web();
  ASSERT_EQ(previous.size(), 1u);
  ASSERT_EQ(previous.count("Allfiles.Htm"), 1u);

  // A day later the page's title has another date, so a page written by the failing run could not
  // pass for the previous one.
  now += 86400;
  Configure("FLAGNEW\r\nNEWFILE C:\\NOSUCH\\NEWFILES.LST\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Unable to Write to selected New File List 'C:\\Nosuch\\Newfiles.Lst'."),
            std::string::npos)
      << result.Output;
  // Compares names and bytes at once: the page is unchanged and no other entry has appeared.
  EXPECT_EQ(Web(), previous);

  // A run that goes through replaces the page; nothing hidden is left.
  Configure("");
  ASSERT_EQ(Run().ExitCode, 0);
  const auto next = Web();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_NE(next.at("Allfiles.Htm"), previous.at("Allfiles.Htm"));
  EXPECT_NE(next.at("Allfiles.Htm").find("Thursday, January 4, 1990"), std::string::npos);
}

TEST_F(PageReplacement, ADirectoryKeptByAnotherRunStopsTheScheduleUntouched) {
  ASSERT_EQ(Run().ExitCode, 0);
  const auto previous = Web();
  const std::string master = tree.Read("LISTS/Allfiles.Lst");
  // If the directory cannot be opened, flock gets -1 and fails, and the assertion below stops the
  // test. The lock belongs to this open descriptor, so it keeps the program, a separate process,
  // out until close.
  const int held = open(tree.Path("WEB").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  now += 86400;
  RunOptions options = Options();
  options.Env["VELLUMEX_LOCK_WAIT"] = "1";
  const RunResult result = RunProgram({}, options);
  // The run is over by now. Closing before the checks releases the lock even when one of the
  // assertions below leaves the test early.
  close(held);
  EXPECT_EQ(result.ExitCode, 1);
  const std::string message = "Another Vellumex Run is using 'C:\\Web\\'.\n";
  ASSERT_GE(result.Output.size(), message.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - message.size()), message) << result.Output;
  EXPECT_EQ(Web(), previous);
  // The lists' directory was not locked, yet the master list is unchanged too: the run gives up
  // before it replaces anything.
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), master);
}

// The page is written from the middle out: its areas first, after room
// for its start, which is made last (the contents list needs every area's
// counts), the room guessed from the page it replaces. Whatever that page
// holds, the new one is the same to the byte, also when its areas move by
// more than a piece of the move.
TEST_F(PageReplacement, ThePageIsTheSameWhateverThePageBeforeIt) {
  std::string names;
  // The files are written once, before the first run, and the clock is not moved, so dates and
  // title are the same in each run and the pages can be compared byte for byte.
  for (int i = 0; i < 14000; ++i) {
    const std::string name = "F" + std::to_string(i) + ".ZIP";
    tree.Write("FILES/MANY/" + name, "x");
    names += name + " A description long enough to make the page a few megabytes, number " + std::to_string(i) +
             "\r\n";
  }
  tree.Write("FILES/MANY/FILES.BBS", names);
  Configure("FLAGNEW\r\nAREA C:\\FILES\\MANY Many files\r\n");
  // There is no page to replace yet, so this run makes its start without a guess from an older
  // page; its result is the reference for the cases below.
  ASSERT_EQ(Run().ExitCode, 0);
  const std::string page = Web().at("Allfiles.Htm");
  // Keeps the test meaningful: should the rows get shorter, the page might become too small for
  // its areas to move in several pieces, and this fails instead of passing quietly.
  ASSERT_GT(page.size(), 1536u * 1024);
  const std::size_t contents = page.find("<nav id=\"contents\">");
  ASSERT_NE(contents, std::string::npos);

  // What the page's file holds before the run. The longer start has 70000 bytes too many before
  // the areas, the shorter one lacks the contents list, so the guessed room is wrong in both
  // directions. The last three have no <main> at all to guess from.
  struct Case {
    const char* Name;
    std::string Before;
  } cases[] = {
      {"the same page", page},
      {"a longer start", page.substr(0, contents) + std::string(70000, ' ') + page.substr(contents)},
      {"a shorter start", page.substr(0, contents) + page.substr(page.find("<main>\n"))},
      {"no start at all", page.substr(0, contents)},
      {"no page of ours", std::string(5000, 'x')},
      {"an empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    tree.Write("WEB/Allfiles.Htm", c.Before);
    ASSERT_EQ(Run().ExitCode, 0);
    const auto web = Web();
    EXPECT_EQ(web.size(), 1u);
    // EXPECT_TRUE instead of EXPECT_EQ, because a mismatch would otherwise print two pages of more
    // than a megabyte each.
    EXPECT_TRUE(web.at("Allfiles.Htm") == page);
  }
}

}  // namespace
