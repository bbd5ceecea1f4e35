#include "lists/page_layout.h"

#include <charconv>
#include <cstring>

#include "lists/html_links.h"
#include "lists/html_text.h"
#include "lists/totals_trailer.h"
#include "run/text.h"

namespace {

// The columns of a file row: name, size, date unless NODATE, the new-file
// flag with FLAGNEW, description.
int ColumnCount(const PageLayout& page) { return 3 + (page.Dates ? 1 : 0) + (page.Flags ? 1 : 0); }

std::string TableHead(const PageLayout& page) {
  std::string head = "<table>\n<thead><tr><th class=\"name\">File</th><th class=\"size\">Size</th>";
  if (page.Dates) head += "<th class=\"date\">Date</th>";
  if (page.Flags) head += "<th class=\"flag\">New</th>";
  return head + "<th>Description</th></tr></thead>\n<tbody>\n";
}

// The section of the area being listed, with the table's head before its
// first row.
std::string& Rows(PageLayout& page) {
  std::string& rows = page.Sections.back();
  if (!page.TableOpen) rows += TableHead(page);
  page.TableOpen = true;
  return rows;
}

// A row is one line: its cells' end tags are left out and nothing stands
// between the cells, as HTML allows. On a page of 150,000 files that is
// 600,000 fewer text nodes and 5 MB less for a browser to read, which is
// most of what the page's links add to its opening time.

// Room for a row's markup and numbers, besides its texts.
constexpr std::size_t kRowMarkup = 256;

// The row being laid out: the page's reused room, at least `room` bytes.
char* RowRoom(PageLayout& page, std::size_t room) {
  if (page.Row.size() < room) page.Row.resize(room);
  return &page.Row[0];
}

// What the sections are let grow to before they go to the page.
constexpr std::size_t kSectionsHeld = 64 * 1024;

// Writes the sections made so far to the page, once they are
// `least` bytes or more.
void WriteSections(PageLayout& page, std::size_t least) {
  if (page.Sections.empty() || page.SectionsOut == nullptr) return;
  std::string& made = page.Sections.back();
  if (made.size() < least) return;
  host::WriteText(page.SectionsOut, made);
  made.clear();
}

// Adds the row laid out from the start of the room to `end`.
void AddRow(PageLayout& page, std::string& rows, const char* end) {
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

}  // namespace

void LayOutAreaStart(PageLayout& page, const std::string& area_directory, const std::string& title,
                     const std::string& link_base) {
  page.AreaId = AreaAnchor(area_directory, &page.Anchors);
  page.AreaTitle = HtmlText(title);
  page.TableOpen = false;
  page.AreaOffLine = false;
  page.LastFileNew = false;
  page.LinkBase = link_base;
  if (page.Sections.empty() || page.SectionsOut == nullptr) page.Sections.emplace_back();
  page.Sections.back() += "<section class=\"area\" id=\"" + page.AreaId + "\">\n<h2>" + page.AreaTitle + "</h2>\n";
}

void LayOutNoFiles(PageLayout& page) { page.Sections.back() += "<p class=\"none\">No files in this area</p>\n"; }

void LayOutOffLineArea(PageLayout& page) {
  page.Sections.back() += "<p class=\"none\">This area is off-line</p>\n";
  page.AreaOffLine = true;
}

void LayOutComment(PageLayout& page, std::string_view line) {
  std::string& rows = Rows(page);
  char* out = RowRoom(page, kRowMarkup + HtmlTextRoom(line.size()));
  out = Put(out, "<tr class=\"c\"><td colspan=\"");
  out = PutNumber(out, ColumnCount(page));
  out = Put(out, "\">");
  out = PutHtmlText(line, out);
  out = Put(out, "</tr>\n");
  AddRow(page, rows, out);
}

void LayOutOffline(PageLayout& page, std::string_view name, std::string_view description) {
  std::string& rows = Rows(page);
  char* out = RowRoom(page, kRowMarkup + HtmlTextRoom(name.size()) + HtmlTextRoom(description.size()));
  out = Put(out, "<tr class=\"o\"><td>");
  out = PutHtmlText(name, out);
  out = page.Dates ? Put(out, "<td>STORED<td>OFF-LINE") : Put(out, "<td>OFFLINE");
  if (page.Flags) out = Put(out, "<td>");
  out = Put(out, "<td>");
  out = PutHtmlText(description, out);
  out = Put(out, "</tr>\n");
  AddRow(page, rows, out);
  page.LastFileNew = false;
}

void LayOutFile(PageLayout& page, const PageFileRow& row) {
  const std::string_view flag = row.Flag;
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
  out = Put(out, "<td>");
  out = PutNumber(out, row.Size);
  if (page.Dates) {
    out = Put(out, "<td>");
    out = PutHtmlText(row.DateText, out);
  }
  if (page.Flags) {
    out = Put(out, "<td>");
    if (row.IsNew) out = PutHtmlText(flag, out);
  }
  out = Put(out, "<td>");
  out = PutHtmlText(row.Description, out);
  out = Put(out, "</tr>\n");
  AddRow(page, rows, out);
  page.LastFileNew = row.IsNew;
}

void LayOutContinuation(PageLayout& page, std::string_view text) {
  std::string& rows = Rows(page);
  char* out = RowRoom(page, kRowMarkup + HtmlTextRoom(text.size()));
  out = page.LastFileNew ? Put(out, "<tr class=\"x n\"><td colspan=\"") : Put(out, "<tr class=\"x\"><td colspan=\"");
  out = PutNumber(out, ColumnCount(page) - 1);
  out = Put(out, "\"><td>");
  out = PutHtmlText(text, out);
  out = Put(out, "</tr>\n");
  AddRow(page, rows, out);
}

void LayOutAreaEnd(PageLayout& page, std::int64_t files, std::int64_t bytes, std::int64_t new_files,
                   bool no_total) {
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

void WriteLaidOutSections(PageLayout& page) { WriteSections(page, 0); }
