// The web page in a real browser: headless Chromium loads the page of a
// small tree and of the real-world Files.Bbs samples; the DOM holds one
// section per area and one row per line of the master list, the counts
// agree with the lists, and the filter box and the "new files only" switch
// hide exactly the rows they should.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "e2e/html_page_fixture.h"
#include "e2e/listing_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<int> Range(int count) {
  std::vector<int> all;
  for (int i = 0; i < count; ++i) all.push_back(i);
  return all;
}

TEST_F(ListingRun, ChromiumShowsEveryRowAndFiltersThem) {
  SKIP_WITHOUT_CHROMIUM();
  WriteConfig("HTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n");
  ASSERT_EQ(Run().ExitCode, 0);
  PageProbe probe;
  // Both words must stand in the row: ORPHAN1.TXT is the one orphan of
  // 01-03-90.
  ASSERT_EQ(LoadPageWithProbe(tree.Path("LISTS/Allfiles.Htm"), "orphan  01-03", &probe), "");
  EXPECT_TRUE(probe.ToolsShown);
  EXPECT_EQ(probe.Scripts, 2);

  // As loaded: every row of every area shows. The rows are the lines of
  // the master list's area bodies (listing_areas_test.cc has that list).
  ASSERT_EQ(probe.All.Areas.size(), 4u);
  const std::vector<std::string> ids = {"c-files-util", "c-files-empty", "c-files-none", "c-files-old"};
  const std::vector<int> rows = {16, 2, 0, 1}, files = {10, 1, 0, 1}, fresh = {6, 1, 0, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    const PageView::Area& area = probe.All.Areas[i];
    EXPECT_EQ(area.Id, ids[i]);
    EXPECT_EQ(area.Rows, rows[i]) << area.Id;
    EXPECT_EQ(area.Files, files[i]) << area.Id;
    EXPECT_EQ(area.NewFiles, fresh[i]) << area.Id;
    EXPECT_EQ(area.Shown, Range(rows[i])) << area.Id;
  }

  // Filtered: sections without a matching row are hidden.
  ASSERT_EQ(probe.Filtered.Areas.size(), 4u);
  EXPECT_EQ(probe.Filtered.Areas[0].Shown, std::vector<int>({14}));
  for (std::size_t i = 1; i < 4; ++i) EXPECT_TRUE(probe.Filtered.Areas[i].Shown.empty()) << ids[i];

  // New files only: ARC602.EXE (twice), README.TXT, DOC2.ZIP, ZERO.DAT and
  // ORPHAN1.TXT; NEW.ZIP in the empty list's area; no other area shows.
  ASSERT_EQ(probe.NewOnly.Areas.size(), 4u);
  EXPECT_EQ(probe.NewOnly.Areas[0].Shown, std::vector<int>({2, 4, 6, 8, 12, 14}));
  EXPECT_EQ(probe.NewOnly.Areas[1].Shown, std::vector<int>({1}));
  EXPECT_TRUE(probe.NewOnly.Areas[2].Shown.empty());
  EXPECT_TRUE(probe.NewOnly.Areas[3].Shown.empty());

  // The cells stand next to each other in the page's text, but a word is
  // never found across two of them: ORPHAN1.TXT's name, then its size 5.
  PageProbe across;
  ASSERT_EQ(LoadPageWithProbe(tree.Path("LISTS/Allfiles.Htm"), "orphan1.txt5", &across), "");
  ASSERT_EQ(across.Filtered.Areas.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(across.Filtered.Areas[i].Shown.empty()) << ids[i];
}

// The page reads its rows' texts a slice at a time from when the filter box
// is focused; words typed at once, while it reads, find the same rows.
TEST_F(ListingRun, WordsTypedWhileALargePageIsReadFindTheirRows) {
  SKIP_WITHOUT_CHROMIUM();
  std::string names;
  for (int i = 0; i < 20000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d.ZIP", i);
    AddFile(std::string("LARGE/") + name, 10, now - 86400 * 400);
    names += std::string(name) + (i == 12345 ? " The one kingfisher" : " Upload number " + std::to_string(i)) + "\r\n";
  }
  tree.Write("LARGE/FILES.BBS", names);
  tree.Write("VELLUMEX.CFG",
             "OUTFILE C:\\LISTS\\LARGE.LST\r\nHTMLFILE C:\\LISTS\\LARGE.HTM\r\nAREA C:\\LARGE Large\r\n");
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  PageProbe probe;
  ASSERT_EQ(LoadPageWithProbe(tree.Path("LISTS/Large.Htm"), "KINGFISHER", &probe), "");
  ASSERT_EQ(probe.All.Areas.size(), 1u);
  EXPECT_EQ(probe.All.Areas[0].Rows, 20000);
  ASSERT_EQ(probe.Filtered.Areas.size(), 1u);
  EXPECT_EQ(probe.Filtered.Areas[0].Shown, std::vector<int>({12345}));
}

// The lines of a CR LF text.
std::vector<std::string> ListLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The body lines of each area of a BOXTYPE 1 master list without header
// files and without totals: the lines between the empty line after the
// area's heading box and the empty line before the next box.
std::vector<std::vector<std::string>> AreaBodies(const std::vector<std::string>& lines) {
  std::vector<std::size_t> boxes;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty() && lines[i][0] == '\xDA') boxes.push_back(i);
  std::vector<std::vector<std::string>> bodies;
  // The first box is the list's title, the last the grand totals.
  for (std::size_t b = 1; b + 1 < boxes.size(); ++b)
    bodies.emplace_back(lines.begin() + static_cast<long>(boxes[b] + 4),
                        lines.begin() + static_cast<long>(boxes[b + 1] - 1));
  return bodies;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One area for each real-world sample, its Files.Bbs the sample itself, its
// directory holding one file of today, the one new file of the area: listed
// as an orphan, or by a wildcard line of the sample, or not at all when the
// sample's lines already list as many files as the directory holds.
TEST_F(ListingRun, ChromiumLoadsThePagesOfTheRealWorldSamples) {
  SKIP_WITHOUT_CHROMIUM();
  std::vector<std::string> samples;
  for (const fs::directory_entry& entry : fs::directory_iterator(VELLUMEX_REALWORLD_DIR))
    if (entry.path().filename() != "README.md") samples.push_back(entry.path().string());
  std::sort(samples.begin(), samples.end());
  ASSERT_FALSE(samples.empty());

  std::string config = "OUTFILE C:\\LISTS\\REAL.LST\r\nHTMLFILE C:\\LISTS\\REAL.HTM\r\nFLAGNEW 7\r\n"
                       "BOXTYPE 1\r\nSHOWORPHAN\r\nNOTOTAL\r\n";
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::string dir = "REAL/S" + std::to_string(i + 1);
    tree.Write(dir + "/FILES.BBS", ReadHostFile(samples[i]));
    AddFile(dir + "/ZZNEW.ZZZ", 7, now);
    config += "AREA C:\\REAL\\S" + std::to_string(i + 1) + " Sample " + std::to_string(i + 1) + "\r\n";
  }
  tree.Write("VELLUMEX.CFG", config);
  const RunResult result = Run();
  ASSERT_EQ(result.ExitCode, 0) << result.Output;

  const RunResult tidy = TidyPage(tree.Path("LISTS/Real.Htm"));
  EXPECT_EQ(tidy.ExitCode, 0) << tidy.Output << tidy.Errors;

  const std::vector<std::vector<std::string>> bodies = AreaBodies(ListLines(tree.Read("LISTS/Real.Lst")));
  ASSERT_EQ(bodies.size(), samples.size());

  PageProbe probe;
  ASSERT_EQ(LoadPageWithProbe(tree.Path("LISTS/Real.Htm"), "the", &probe), "");
  ASSERT_EQ(probe.All.Areas.size(), samples.size());
  ASSERT_EQ(probe.Filtered.Areas.size(), samples.size());
  ASSERT_EQ(probe.NewOnly.Areas.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::vector<std::string>& body = bodies[i];
    const int lines = static_cast<int>(body.size());
    const PageView::Area& all = probe.All.Areas[i];
    EXPECT_EQ(all.Id, "c-real-s" + std::to_string(i + 1));
    EXPECT_EQ(all.Rows, lines) << samples[i];
    EXPECT_EQ(all.Shown, Range(lines)) << samples[i];
    // The file count of the console's progress line.
    char figure[16];
    std::snprintf(figure, sizeof figure, "Files=%05d", all.Files);
    EXPECT_NE(result.Output.find("\\Real\\S" + std::to_string(i + 1) + "\\ "), std::string::npos);
    EXPECT_NE(result.Output.find(figure), std::string::npos) << samples[i];

    // A row shows under the filter when its list line holds the word.
    // Under "new files only" the rows of the new file show.
    std::vector<int> matching, fresh;
    for (int r = 0; r < lines; ++r) {
      const std::string& line = body[static_cast<std::size_t>(r)];
      if (Lower(line).find("the") != std::string::npos) matching.push_back(r);
      if (line.rfind("ZZNEW.ZZZ ", 0) == 0) fresh.push_back(r);
    }
    EXPECT_EQ(all.NewFiles, static_cast<int>(fresh.size())) << samples[i];
    EXPECT_EQ(probe.Filtered.Areas[i].Shown, matching) << samples[i];
    EXPECT_EQ(probe.NewOnly.Areas[i].Shown, fresh) << samples[i];
  }
}

}  // namespace
