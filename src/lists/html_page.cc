#include "lists/html_page.h"

#include <algorithm>
#include <cstring>
#include <utility>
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
    const long got = host::ReadFileBlock(path, 0, look, &bytes);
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

// What the listing hands the page, packed one call after another into a
// batch: a kind byte, then the call's numbers as stored and its texts, each
// with its length before it.
enum class PageCall : char { AreaStart, NoFiles, OffLineArea, Comment, Offline, File, Continuation, AreaEnd };

// A batch is given to the layout once it holds this much; at most this many
// batches wait for it, so the listing never runs far ahead of the page.
constexpr std::size_t kBatchBytes = 256 * 1024;
constexpr std::size_t kBatchRoom = kBatchBytes + 64 * 1024;
constexpr std::size_t kBatchesWaiting = 4;

// The room for a call of `bytes` bytes at the end of the batch: the batch
// is kept at its full size, only its first BatchUsed bytes handed over.
char* Room(HtmlPage& page, std::size_t bytes) {
  if (page.Batch.size() < page.BatchUsed + bytes) page.Batch.resize(std::max(page.BatchUsed + bytes, kBatchRoom));
  return &page.Batch[page.BatchUsed];
}

// Ends the call packed from the room's start to `end`.
void Packed(HtmlPage& page, const char* end) { page.BatchUsed = static_cast<std::size_t>(end - page.Batch.data()); }

char* PutCall(char* out, PageCall call) {
  *out = static_cast<char>(call);
  return out + 1;
}

template <typename Number>
char* PutValue(char* out, Number value) {
  std::memcpy(out, &value, sizeof value);
  return out + sizeof value;
}

char* PutText(char* out, std::string_view text) {
  out = PutValue(out, static_cast<std::uint32_t>(text.size()));
  if (!text.empty()) std::memcpy(out, text.data(), text.size());  // an empty view may hold no pointer
  return out + text.size();
}

// The room a text takes in a batch.
constexpr std::size_t TextBytes(std::string_view text) { return sizeof(std::uint32_t) + text.size(); }

// Reads a batch back, in the order it was packed.
struct BatchReader {
  const char* At;

  template <typename Number>
  Number Value() {
    Number value;
    std::memcpy(&value, At, sizeof value);
    At += sizeof value;
    return value;
  }

  std::string_view Text() {
    const std::uint32_t size = Value<std::uint32_t>();
    const std::string_view text(At, size);
    At += size;
    return text;
  }
};

void LayOutBatch(PageLayout& layout, std::string_view batch) {
  BatchReader in{batch.data()};
  const char* const end = batch.data() + batch.size();
  while (in.At < end) {
    switch (static_cast<PageCall>(*in.At++)) {
      case PageCall::AreaStart: {
        const std::string directory(in.Text());
        const std::string title(in.Text());
        const std::string link_base(in.Text());
        LayOutAreaStart(layout, directory, title, link_base);
        break;
      }
      case PageCall::NoFiles:
        LayOutNoFiles(layout);
        break;
      case PageCall::OffLineArea:
        LayOutOffLineArea(layout);
        break;
      case PageCall::Comment:
        LayOutComment(layout, in.Text());
        break;
      case PageCall::Offline: {
        const std::string_view name = in.Text();
        LayOutOffline(layout, name, in.Text());
        break;
      }
      case PageCall::File: {
        PageFileRow row;
        row.Name = in.Text();
        row.HostName = in.Text();
        row.Size = in.Value<std::int64_t>();
        row.Time = in.Value<std::uint32_t>();
        row.DateText = in.Text();
        row.IsNew = in.Value<bool>();
        row.Flag = in.Text();
        row.Description = in.Text();
        LayOutFile(layout, row);
        break;
      }
      case PageCall::Continuation:
        LayOutContinuation(layout, in.Text());
        break;
      case PageCall::AreaEnd: {
        const auto files = in.Value<std::int64_t>();
        const auto bytes = in.Value<std::int64_t>();
        const auto new_files = in.Value<std::int64_t>();
        LayOutAreaEnd(layout, files, bytes, new_files, in.Value<bool>());
        break;
      }
    }
  }
}

// Gives the batch to the layout: to the page's thread once it is full, or
// at once without that thread.
void HandOver(HtmlPage& page, bool whole) {
  if (!page.Worker) {
    LayOutBatch(page.Layout, std::string_view(page.Batch.data(), page.BatchUsed));
    page.BatchUsed = 0;
    return;
  }
  if (page.BatchUsed == 0 || (!whole && page.BatchUsed < kBatchBytes)) return;
  std::string batch;
  {
    std::lock_guard<std::mutex> hold(page.SpareLock);
    if (!page.SpareBatches.empty()) {
      batch = std::move(page.SpareBatches.back());
      page.SpareBatches.pop_back();
    }
  }
  if (batch.size() < kBatchRoom) batch.resize(kBatchRoom);
  batch.swap(page.Batch);
  batch.resize(page.BatchUsed);
  page.BatchUsed = 0;
  HtmlPage* const owner = &page;
  host::GiveSerialWork(*page.Worker, [owner, batch = std::move(batch)]() mutable {
    LayOutBatch(owner->Layout, batch);
    std::lock_guard<std::mutex> hold(owner->SpareLock);
    owner->SpareBatches.push_back(std::move(batch));
  });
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
  page.BatchUsed = 0;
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
  if (!page.Worker) page.Worker = host::StartSerialWork(kBatchesWaiting);
}

void StartPageArea(HtmlPage& page, const std::string& area_directory, const std::string& title) {
  if (!page.Active) return;
  // The links' start is found here: it looks up the area's directories.
  const std::string link_base =
      page.Links.empty() ? std::string() : HtmlText(AreaLinkBase(page.Links, area_directory));
  page.AreaLinked = !link_base.empty();
  char* out = Room(page, 1 + TextBytes(area_directory) + TextBytes(title) + TextBytes(link_base));
  out = PutCall(out, PageCall::AreaStart);
  out = PutText(out, area_directory);
  out = PutText(out, title);
  out = PutText(out, link_base);
  Packed(page, out);
  HandOver(page, false);
}

void AddPageNoFiles(HtmlPage& page) {
  if (!page.Active) return;
  Packed(page, PutCall(Room(page, 1), PageCall::NoFiles));
  HandOver(page, false);
}

void AddPageOffLineArea(HtmlPage& page) {
  if (!page.Active) return;
  Packed(page, PutCall(Room(page, 1), PageCall::OffLineArea));
  HandOver(page, false);
}

void AddPageComment(HtmlPage& page, const std::string& line) {
  if (!page.Active) return;
  char* out = Room(page, 1 + TextBytes(line));
  out = PutCall(out, PageCall::Comment);
  Packed(page, PutText(out, line));
  HandOver(page, false);
}

void AddPageOffline(HtmlPage& page, const std::string& name, const std::string& description) {
  if (!page.Active) return;
  char* out = Room(page, 1 + TextBytes(name) + TextBytes(description));
  out = PutCall(out, PageCall::Offline);
  out = PutText(out, name);
  Packed(page, PutText(out, description));
  HandOver(page, false);
}

bool PageLinksArea(const HtmlPage& page) { return page.Active && page.AreaLinked; }

void AddPageFile(HtmlPage& page, const FileRow& row, const std::string& flag) {
  if (!page.Active) return;
  const std::string_view host_name = page.AreaLinked ? std::string_view(row.HostName) : std::string_view();
  char* out = Room(page, 1 + TextBytes(row.Name) + TextBytes(host_name) + sizeof row.Size + sizeof row.Time +
                             TextBytes(row.DateText) + sizeof row.IsNew + TextBytes(flag) +
                             TextBytes(row.Description));
  out = PutCall(out, PageCall::File);
  out = PutText(out, row.Name);
  out = PutText(out, host_name);
  out = PutValue(out, row.Size);
  out = PutValue(out, row.Time);
  out = PutText(out, row.DateText);
  out = PutValue(out, row.IsNew);
  out = PutText(out, flag);
  Packed(page, PutText(out, row.Description));
  HandOver(page, false);
}

void AddPageContinuation(HtmlPage& page, std::string_view text) {
  if (!page.Active) return;
  char* out = Room(page, 1 + TextBytes(text));
  out = PutCall(out, PageCall::Continuation);
  Packed(page, PutText(out, text));
  HandOver(page, false);
}

void FinishPageArea(HtmlPage& page, std::int64_t files, std::int64_t bytes, std::int64_t new_files,
                    bool no_total) {
  if (!page.Active) return;
  char* out = Room(page, 1 + 3 * sizeof(std::int64_t) + sizeof no_total);
  out = PutCall(out, PageCall::AreaEnd);
  out = PutValue(out, files);
  out = PutValue(out, bytes);
  out = PutValue(out, new_files);
  Packed(page, PutValue(out, no_total));
  HandOver(page, false);
}

void AwaitPageRows(HtmlPage& page) {
  HandOver(page, true);
  if (page.Worker) host::AwaitSerialWork(*page.Worker);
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
