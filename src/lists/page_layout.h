// The web page's area sections laid out, row by row, from what the listing
// handed the page. This is the work the page's own thread does beside the
// listing; nothing here touches the host but the writes to the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/host.h"

struct PageLayout {
  bool Dates = true;     // the date column (not NODATE)
  bool Flags = false;    // the new-file column (FLAGNEW)
  std::string Contents;  // the contents list's items
  // The areas' sections come after the contents, which need every area's
  // counts: they are written to the page as they are made, after room left
  // for the page's start. Sections holds what is not written yet: the end
  // of the area being made, or every section, one for each area, when the
  // page cannot be written out of order (SectionsOut null).
  host::TextWriter* SectionsOut = nullptr;
  std::vector<std::string> Sections;
  // The area being laid out.
  std::string AreaId;
  std::string AreaTitle;  // as HTML text
  bool TableOpen = false;
  bool AreaOffLine = false;  // its contents item says so in place of the counts
  bool LastFileNew = false;  // of the last file row, for its continuation rows
  std::string LinkBase;  // of the area's file links, as HTML text; "" for no links
  std::unordered_set<std::string> Anchors;
  std::string Row;  // the room a row is laid out in, kept from row to row
};

// A file row as the page shows it.
struct PageFileRow {
  std::string_view Name;      // as listed
  std::string_view HostName;  // the entry's host spelling, for its link; "" for none
  std::int64_t Size = 0;
  std::uint32_t Time = 0;     // packed DOS date and time
  std::string_view DateText;  // as the date column shows it
  bool IsNew = false;
  std::string_view Flag;      // FLAGNEW's character, shown when new
  std::string_view Description;
};

// A new area section; `link_base` starts its files' links ("" for none).
void LayOutAreaStart(PageLayout& page, const std::string& area_directory, const std::string& title,
                     const std::string& link_base);
void LayOutNoFiles(PageLayout& page);
void LayOutOffLineArea(PageLayout& page);
void LayOutComment(PageLayout& page, std::string_view line);
void LayOutOffline(PageLayout& page, std::string_view name, std::string_view description);
void LayOutFile(PageLayout& page, const PageFileRow& row);
void LayOutContinuation(PageLayout& page, std::string_view text);
// Ends the area section with its totals (unless `no_total`) and adds it to
// the contents. `new_files` is -1 for an area whose Files.Bbs was not
// opened.
void LayOutAreaEnd(PageLayout& page, std::int64_t files, std::int64_t bytes, std::int64_t new_files,
                   bool no_total);

// Writes what is laid out to the page, all of it, for the page's end.
void WriteLaidOutSections(PageLayout& page);
