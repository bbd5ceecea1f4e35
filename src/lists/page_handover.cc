// What the listing hands the web page: each call packed into a batch, the
// batches laid out on the page's own thread in the order given.
#include "lists/html_page.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "lists/file_row.h"
#include "lists/html_links.h"
#include "lists/html_text.h"
#include "lists/page_layout.h"

namespace {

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
  if (batch.size() < kBatchRoom) batch.resize(kBatchRoom);  // a new one
  batch.swap(page.Batch);
  const std::size_t used = page.BatchUsed;
  page.BatchUsed = 0;
  HtmlPage* const owner = &page;
  host::GiveSerialWork(*page.Worker, [owner, used, batch = std::move(batch)]() mutable {
    LayOutBatch(owner->Layout, std::string_view(batch.data(), used));
    std::lock_guard<std::mutex> hold(owner->SpareLock);
    owner->SpareBatches.push_back(std::move(batch));
  });
}

}  // namespace

void BeginPageRows(HtmlPage& page) {
  page.BatchUsed = 0;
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
