// The master list as a web page (HTMLFILE): one self-contained HTML5 file
// in UTF-8, written from the same listing pass as the lists. The fan-out of
// the list lines hands it every line of the master list's area bodies; every
// call does nothing while no page is being written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "lists/page_layout.h"
#include "platform/host.h"
#include "settings/run_settings.h"

struct FileRow;

struct HtmlPage {
  bool Active = false;  // written from WritePageHead to WritePageTrailer
  std::string Path;     // the DOS path it was created at
  host::TextWriter File;
  std::vector<PageLink> Links;  // HTMLLINK
  // The page's start is written last, when the contents list has every
  // area's counts: the head waits here, and the areas are written from
  // SectionsAt on, a guess taken from the length of the previous page's
  // start (PreviousStart, 0 for none).
  std::string Head;
  std::size_t SectionsAt = 0;
  std::size_t PreviousStart = 0;
  bool AreaLinked = false;      // the area's file rows link to their files
  // The rows are laid out on the page's own thread, beside the listing:
  // what the listing hands over is packed into batches for it. Without
  // that thread (a page made by hand) each call is laid out at once.
  PageLayout Layout;
  std::string Batch;  // handed over, not yet given to the layout: its first
  std::size_t BatchUsed = 0;  // BatchUsed bytes
  // Batches the layout is done with, filled again by the listing: a new
  // one would be zeroed and have its pages faulted in first.
  std::mutex SpareLock;
  std::vector<std::string> SpareBatches;
  host::SerialWorker Worker;  // last, so that it ends before the rest goes
};

// The console line of a page that cannot be created or written.
std::string HtmlListMessage(const std::string& path);

// Creates the page at `path` as the lists are created (a hidden file that
// replaces the previous page when finished), or ends the run (exit code 1).
std::unique_ptr<HtmlPage> CreateHtmlPage(const std::string& path);

// Writes the page's head: the title (HTMLTITLE's, or else the list's),
// HTMLTITLE's heading, the header file, the list's title, the legend of the
// new-file flag, the extra file.
void WritePageHead(HtmlPage& page, const RunSettings& settings, const std::string& title);

// A new area section, after its heading was made.
void StartPageArea(HtmlPage& page, const std::string& area_directory, const std::string& title);

// The rows of an area, one for each line of the master list's area body.
void AddPageNoFiles(HtmlPage& page);
// An area whose directory is missing tonight; its contents item says
// "off-line" in place of the counts.
void AddPageOffLineArea(HtmlPage& page);
void AddPageComment(HtmlPage& page, const std::string& line);
void AddPageOffline(HtmlPage& page, const std::string& name, const std::string& description);
// Whether the file rows of the area being listed link to their files.
bool PageLinksArea(const HtmlPage& page);

// A file row carries its full date too, for sorting; `flag` marks a new
// one. Its name links to the file when an HTMLLINK line holds its area.
void AddPageFile(HtmlPage& page, const FileRow& row, const std::string& flag);

// A further description line of the file of the last file or offline row: a
// row of its own, shown and hidden with that file.
void AddPageContinuation(HtmlPage& page, std::string_view text);

// Ends the area section with its totals (unless NOTOTAL) and adds it to the
// contents. `new_files` is -1 for an area whose Files.Bbs was not opened.
void FinishPageArea(HtmlPage& page, std::int64_t files, std::int64_t bytes, std::int64_t new_files,
                    bool no_total);

// Readies the hand-over of the rows to the page's own thread, which is
// started once for the page: called as its head is written.
void BeginPageRows(HtmlPage& page);

// Returns once every row handed over is laid out.
void AwaitPageRows(HtmlPage& page);

// Writes the contents, the areas, the grand totals, the maker's notice and
// the filter script, and starts the page's sync to the disk (the outputs'
// publishing waits for it); a page the disk did not take whole ends the
// run (exit code 1).
void WritePageTrailer(HtmlPage& page, std::int64_t total_files, std::int64_t total_bytes,
                      const std::string& version);
