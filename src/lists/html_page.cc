#include "lists/html_page.h"

#include <utility>
#include <vector>

#include "lists/html_page_assets.h"
#include "lists/html_text.h"
#include "lists/list_header.h"
#include "lists/totals_trailer.h"
#include "run/console_log.h"
#include "run/output_names.h"
#include "settings/run_settings.h"

namespace {

// A header or extra file as a preformatted block; nothing for a file that
// cannot be read or holds only empty lines. The line end after <pre> is
// dropped by every reader of HTML, so a first empty line stays.
void AppendTextFile(const std::string& source, std::string* out) {
  std::vector<std::string> lines;
  if (!ReadCopiedLines(source, &lines)) return;
  bool blank = true;
  for (const std::string& line : lines) blank = blank && line.empty();
  if (blank) return;
  *out += "<pre class=\"text\">\n";
  for (const std::string& line : lines) {
    AppendHtmlText(line, out);
    *out += '\n';
  }
  *out += "</pre>\n";
}

void Write(HtmlPage& page, const std::string& text) { host::WriteText(&page.File, text); }

// Where the head ends and the areas' part begins: the page's start after
// its head lies between them.
constexpr std::string_view kHeadEnd = "</header>\n";
constexpr std::string_view kAreasStart = "<main>\n";

// The page's start after its head: the filter bar, the contents list of
// the areas and the opening of the areas' part.
std::string StartAfterHead(const PageLayout& layout) {
  std::string start =
      "<div id=\"tools\" hidden>\n<label for=\"filter\">Filter</label> "
      "<input type=\"search\" id=\"filter\" placeholder=\"file name or words\">\n";
  if (layout.Flags) start += "<label><input type=\"checkbox\" id=\"newonly\"> new files only</label>\n";
  start += "<span id=\"shown\" aria-live=\"polite\"></span>\n</div>\n";
  if (!layout.Contents.empty())
    start += "<nav id=\"contents\">\n<h2>Areas</h2>\n<ol>\n" + layout.Contents + "</ol>\n</nav>\n";
  return start.append(kAreasStart);
}

// How long the start after the head was in the page being replaced (its
// contents list the longest part of it): the guess of where this run's
// areas begin, so that they are written in their place at once on a night
// whose counts take as many digits as the night before. 0 when there is no
// such page.
std::size_t PreviousStartAfterHead(const std::string& path) {
  // Read as far as needed: a page's start is some kilobytes for every
  // hundred areas, and the page itself can be tens of megabytes.
  constexpr std::size_t kFirstLook = 64 * 1024;
  constexpr std::size_t kLooked = 1024 * 1024;
  const std::string head_end_mark = std::string(kHeadEnd) + "<div id=\"tools\"";
  std::string bytes;
  for (std::size_t look = kFirstLook; look <= kLooked; look *= 4) {
    const long got = host::ReadBackBlock(path, 0, look, &bytes);
    if (got <= 0) return 0;
    const std::size_t head_end = bytes.find(head_end_mark);
    if (head_end != std::string::npos) {
      const std::size_t start = head_end + kHeadEnd.size();
      const std::size_t areas = bytes.find(kAreasStart, start);
      if (areas != std::string::npos) return areas + kAreasStart.size() - start;
    }
    if (static_cast<std::size_t>(got) < look) return 0;  // the whole page was read
  }
  return 0;
}


}  // namespace

std::string HtmlListMessage(const std::string& path) {
  return "Unable to Write to selected HTML List '" + path + "'.";
}

std::unique_ptr<HtmlPage> CreateHtmlPage(const std::string& path) {
  std::unique_ptr<HtmlPage> page = std::make_unique<HtmlPage>();
  page->Path = path;
  if (OutputNameRefused(path)) FatalNameError(HtmlListMessage(path), path);
  page->PreviousStart = PreviousStartAfterHead(path);
  if (!host::CreateText(path, &page->File)) FatalFileError(HtmlListMessage(path), page->File.Error);
  return page;
}

void WritePageHead(HtmlPage& page, const RunSettings& settings, const std::string& title_text) {
  page.Active = false;
  PageLayout& layout = page.Layout;
  layout.Contents.clear();
  layout.Sections.clear();
  layout.Anchors.clear();
  if (!settings.HtmlPage) return;
  page.Active = true;
  layout.Dates = !settings.NoDate;
  layout.Flags = settings.FlagNew;
  page.Links = settings.HtmlLinks;

  const std::string title = HtmlText(title_text);
  const std::string site = HtmlText(settings.HtmlTitle);
  std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"Vellumex " +
      HtmlText(settings.VersionText) + "\">\n<title>" + (site.empty() ? title : site) + "</title>\n<style>" +
      kPageStyle + "</style>\n</head>\n<body>\n<header>\n";
  if (!site.empty()) head += "<h1 class=\"site\">" + site + "</h1>\n";
  AppendTextFile(settings.HeaderFile, &head);
  head += "<h1>" + title + "</h1>\n";
  if (settings.FlagNew) {
    const char* column = settings.NoDate ? " following the FileSize " : " following the FileDate ";
    head += "<p class=\"legend\">Files marked with " + HtmlText(settings.FlagChar) + column +
            "are less than " + NumberText(settings.FlagNewDays) + " days old.</p>\n";
  }
  AppendTextFile(settings.ExtraFile, &head);
  head += kHeadEnd;
  // The areas go to the page as they are made, after room for the start
  // that is made last; on a page that cannot be written out of order (a
  // device) they are held until the end.
  page.Head = std::move(head);
  const std::size_t guess = page.PreviousStart > 0 ? page.PreviousStart : StartAfterHead(layout).size();
  page.SectionsAt = page.Head.size() + guess;
  layout.SectionsOut = host::PlaceTextAt(&page.File, page.SectionsAt) ? &page.File : nullptr;
  BeginPageRows(page);
}


void WritePageTrailer(HtmlPage& page, std::int64_t total_files, std::int64_t total_bytes,
                      const std::string& version) {
  if (!page.Active) return;
  AwaitPageRows(page);
  PageLayout& layout = page.Layout;

  const std::string start = page.Head + StartAfterHead(layout);
  if (layout.SectionsOut != nullptr) {
    // The areas move only when the start did not take the room left for it.
    WriteLaidOutSections(layout);
    if (start.size() != page.SectionsAt) host::MoveTextTail(&page.File, page.SectionsAt, start.size());
    host::WriteTextAt(&page.File, 0, start);
    layout.SectionsOut = nullptr;
  } else {
    Write(page, start);
  }
  for (std::string& section : layout.Sections) {
    Write(page, section);
    std::string().swap(section);
  }
  Write(page, "</main>\n<footer>\n<p class=\"grand\">Total number of files = " + NumberText(total_files) +
                  "<br>\nTotal number of bytes = " + NumberText(total_bytes) + "</p>\n");
  Write(page, "<p>Compiled using Vellumex v" + HtmlText(version) + HtmlText(MakerNotice) +
                  "</p>\n</footer>\n<script>" + kPageScript + "</script>\n</body>\n</html>\n");
  page.Active = false;
  if (!host::StartTextSync(&page.File)) FatalFileError(HtmlListMessage(page.Path), page.File.Error);
}
