#include "lists/html_page.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "lists/file_row.h"
#include "lists/html_links.h"
#include "lists/html_page_assets.h"
#include "lists/html_text.h"
#include "lists/list_header.h"
#include "lists/totals_trailer.h"
#include "run/clock_texts.h"
#include "run/console_log.h"
#include "run/output_names.h"
#include "settings/run_settings.h"

namespace {

// The columns of a file row: name, size, date unless NODATE, the new-file
// flag with FLAGNEW, description.
int ColumnCount(const HtmlPage& page) { return 3 + (page.Dates ? 1 : 0) + (page.Flags ? 1 : 0); }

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

std::string TableHead(const HtmlPage& page) {
  std::string head = "<table>\n<thead><tr><th class=\"name\">File</th><th class=\"size\">Size</th>";
  if (page.Dates) head += "<th class=\"date\">Date</th>";
  if (page.Flags) head += "<th class=\"flag\">New</th>";
  return head + "<th>Description</th></tr></thead>\n<tbody>\n";
}

// The section of the area being listed, with the table's head before its
// first row.
std::string& Rows(HtmlPage& page) {
  std::string& rows = page.Sections.back();
  if (!page.TableOpen) rows += TableHead(page);
  page.TableOpen = true;
  return rows;
}

// Room for a row's markup and numbers, besides its texts.
constexpr std::size_t kRowMarkup = 256;

// The row being laid out: the page's reused room, at least `room` bytes.
char* RowRoom(HtmlPage& page, std::size_t room) {
  if (page.Row.size() < room) page.Row.resize(room);
  return &page.Row[0];
}

// What the sections are let grow to before they go to the scratch file.
constexpr std::size_t kSectionsHeld = 64 * 1024;

// Writes the sections made so far to the scratch file, once they are
// `least` bytes or more.
void WriteSections(HtmlPage& page, std::size_t least) {
  if (page.Sections.empty() || !host::IsOpen(page.SectionsFile)) return;
  std::string& made = page.Sections.back();
  if (made.size() < least) return;
  host::WriteText(&page.SectionsFile, made);
  made.clear();
}

// Adds the row laid out from the start of the room to `end`.
void AddRow(HtmlPage& page, std::string& rows, const char* end) {
  const char* start = page.Row.data();
  rows.append(start, static_cast<std::size_t>(end - start));
  WriteSections(page, kSectionsHeld);
}

template <std::size_t N>
char* Put(char* out, const char (&markup)[N]) {
  std::memcpy(out, markup, N - 1);
  return out + (N - 1);
}

char* PutBytes(char* out, const std::string& bytes) {
  std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

char* PutNumber(char* out, std::int64_t value) { return std::to_chars(out, out + 24, value).ptr; }

char* PutTwoDigits(char* out, unsigned value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

// A file row's date with its year, as its data-date attribute: "1989-12-30"
// sorts before "1990-01-01" where the list's "12-30-89" and "01-01-90"
// would not. A damaged month stays as stored. The years 1980 to 2107 all
// have four digits, months and days at most two.
char* PutFullDate(std::uint32_t time, char* out) {
  const host::DosDateTime stamp = host::UnpackTime(time);
  out = Put(out, " data-date=\"");
  out = PutTwoDigits(out, static_cast<unsigned>(stamp.Year / 100));
  out = PutTwoDigits(out, static_cast<unsigned>(stamp.Year % 100));
  *out++ = '-';
  out = PutTwoDigits(out, static_cast<unsigned>(stamp.Month));
  *out++ = '-';
  out = PutTwoDigits(out, static_cast<unsigned>(stamp.Day));
  *out++ = '"';
  return out;
}

void Write(HtmlPage& page, const std::string& text) { host::WriteText(&page.File, text); }

}  // namespace

std::string HtmlListMessage(const std::string& path) {
  return "Unable to Write to selected HTML List '" + path + "'.";
}

std::unique_ptr<HtmlPage> CreateHtmlPage(const std::string& path) {
  std::unique_ptr<HtmlPage> page = std::make_unique<HtmlPage>();
  page->Path = path;
  if (OutputNameRefused(path)) FatalNameError(HtmlListMessage(path), path);
  if (!host::CreateText(path, &page->File)) FatalFileError(HtmlListMessage(path), page->File.Error);
  // Without a scratch file (a device) the sections are held until the end.
  host::CreateScratchText(page->File, &page->SectionsFile);
  return page;
}

void WritePageHead(HtmlPage& page, const RunSettings& settings, const std::string& title_text) {
  page.Active = false;
  page.Contents.clear();
  page.Sections.clear();
  page.Anchors.clear();
  if (!settings.HtmlPage) return;
  page.Active = true;
  page.Dates = !settings.NoDate;
  page.Flags = settings.FlagNew;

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
  head += "</header>\n";
  Write(page, head);
}

void StartPageArea(HtmlPage& page, const std::string& area_directory, const std::string& title) {
  if (!page.Active) return;
  page.AreaId = AreaAnchor(area_directory, &page.Anchors);
  page.AreaTitle = HtmlText(title);
  page.TableOpen = false;
  page.AreaOffLine = false;
  page.LastFileNew = false;
  page.LinkBase = page.Links.empty() ? std::string() : HtmlText(AreaLinkBase(page.Links, area_directory));
  if (page.Sections.empty() || !host::IsOpen(page.SectionsFile)) page.Sections.emplace_back();
  page.Sections.back() += "<section class=\"area\" id=\"" + page.AreaId + "\">\n<h2>" + page.AreaTitle + "</h2>\n";
}

void AddPageNoFiles(HtmlPage& page) {
  if (page.Active) page.Sections.back() += "<p class=\"none\">No files in this area</p>\n";
}

void AddPageOffLineArea(HtmlPage& page) {
  if (!page.Active) return;
  page.Sections.back() += "<p class=\"none\">This area is off-line</p>\n";
  page.AreaOffLine = true;
}

void AddPageComment(HtmlPage& page, const std::string& line) {
  if (!page.Active) return;
  std::string& rows = Rows(page);
  char* out = RowRoom(page, kRowMarkup + HtmlTextRoom(line.size()));
  out = Put(out, "<tr class=\"c\"><td colspan=\"");
  out = PutNumber(out, ColumnCount(page));
  out = Put(out, "\">");
  out = PutHtmlText(line, out);
  out = Put(out, "</td></tr>\n");
  AddRow(page, rows, out);
}

void AddPageOffline(HtmlPage& page, const std::string& name, const std::string& description) {
  if (!page.Active) return;
  std::string& rows = Rows(page);
  char* out = RowRoom(page, kRowMarkup + HtmlTextRoom(name.size()) + HtmlTextRoom(description.size()));
  out = Put(out, "<tr class=\"o\"><td>");
  out = PutHtmlText(name, out);
  out = page.Dates ? Put(out, "</td> <td>STORED</td> <td>OFF-LINE</td> ") : Put(out, "</td> <td>OFFLINE</td> ");
  if (page.Flags) out = Put(out, "<td></td> ");
  out = Put(out, "<td>");
  out = PutHtmlText(description, out);
  out = Put(out, "</td></tr>\n");
  AddRow(page, rows, out);
  page.LastFileNew = false;
}

void AddPageFile(HtmlPage& page, const FileRow& row, const std::string& flag) {
  if (!page.Active) return;
  std::string& rows = Rows(page);
  const bool link = !page.LinkBase.empty() && !row.HostName.empty();
  std::size_t room = kRowMarkup + HtmlTextRoom(row.Name.size()) + HtmlTextRoom(row.DateText.size()) +
                     HtmlTextRoom(flag.size()) + HtmlTextRoom(row.Description.size());
  if (link) room += page.LinkBase.size() + LinkSegmentRoom(row.HostName.size());
  char* out = RowRoom(page, room);
  out = row.IsNew ? Put(out, "<tr class=\"f n\"") : Put(out, "<tr class=\"f\"");
  if (page.Dates) out = PutFullDate(row.Time, out);
  out = Put(out, "><td>");
  if (link) {
    out = Put(out, "<a href=\"");
    out = PutBytes(out, page.LinkBase);
    out = PutLinkSegmentHtml(row.HostName, out);
    out = Put(out, "\">");
    out = PutHtmlText(row.Name, out);
    out = Put(out, "</a>");
  } else {
    out = PutHtmlText(row.Name, out);
  }
  out = Put(out, "</td> <td>");
  out = PutNumber(out, row.Size);
  if (page.Dates) {
    out = Put(out, "</td> <td>");
    out = PutHtmlText(row.DateText, out);
  }
  if (page.Flags) {
    out = Put(out, "</td> <td>");
    if (row.IsNew) out = PutHtmlText(flag, out);
  }
  out = Put(out, "</td> <td>");
  out = PutHtmlText(row.Description, out);
  out = Put(out, "</td></tr>\n");
  AddRow(page, rows, out);
  page.LastFileNew = row.IsNew;
}

void AddPageContinuation(HtmlPage& page, std::string_view text) {
  if (!page.Active) return;
  std::string& rows = Rows(page);
  char* out = RowRoom(page, kRowMarkup + HtmlTextRoom(text.size()));
  out = page.LastFileNew ? Put(out, "<tr class=\"x n\"><td colspan=\"") : Put(out, "<tr class=\"x\"><td colspan=\"");
  out = PutNumber(out, ColumnCount(page) - 1);
  out = Put(out, "\"></td> <td>");
  out = PutHtmlText(text, out);
  out = Put(out, "</td></tr>\n");
  AddRow(page, rows, out);
}

void FinishPageArea(HtmlPage& page, std::int64_t files, std::int64_t bytes, std::int64_t new_files,
                    bool no_total) {
  if (!page.Active) return;

  std::string& out = page.Sections.back();
  if (page.TableOpen) out += "</tbody>\n</table>\n";
  page.TableOpen = false;
  if (files != 0 && !no_total) out += "<p class=\"total\">" + AreaTotalText(files, bytes) + "</p>\n";
  out += "</section>\n";
  WriteSections(page, kSectionsHeld);

  page.Contents += "<li><a href=\"#" + page.AreaId + "\">" + page.AreaTitle + "</a> ";
  if (page.AreaOffLine) {
    page.Contents += "off-line";
  } else {
    page.Contents += NumberText(files) + " " + UnitWord(files);
    if (page.Flags) page.Contents += ", " + NumberText(new_files > 0 ? new_files : 0) + " new";
  }
  page.Contents += "</li>\n";
}

void WritePageTrailer(HtmlPage& page, std::int64_t total_files, std::int64_t total_bytes,
                      const std::string& version) {
  if (!page.Active) return;

  std::string tools =
      "<div id=\"tools\" hidden>\n<label for=\"filter\">Filter</label> "
      "<input type=\"search\" id=\"filter\" placeholder=\"file name or words\">\n";
  if (page.Flags) tools += "<label><input type=\"checkbox\" id=\"newonly\"> new files only</label>\n";
  tools += "<span id=\"shown\" aria-live=\"polite\"></span>\n</div>\n";
  Write(page, tools);
  if (!page.Contents.empty())
    Write(page, "<nav id=\"contents\">\n<h2>Areas</h2>\n<ol>\n" + page.Contents + "</ol>\n</nav>\n");
  Write(page, "<main>\n");
  if (host::IsOpen(page.SectionsFile)) {
    WriteSections(page, 0);
    host::AppendScratchText(&page.SectionsFile, &page.File);
  }
  for (std::string& section : page.Sections) {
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
