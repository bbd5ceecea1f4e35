// The one fan-out of the lines of an area: the area code hands each line
// here once, by its kind, and it goes to every output that shows it: the
// master list, the new-files list (with NEWFILE: the heading, the body's
// first empty line, the "no files" line, the new files' rows and their
// further lines) and, with HTMLFILE, the web page. A new kind of line, or a
// further output, is added here and in the outputs' own files.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "lists/file_row.h"
#include "platform/host.h"

struct HtmlPage;
struct RunState;

// The outputs behind the fan-out. The lists are open from CreateLists to
// their trailers; the page exists only in a schedule with HTMLFILE, from
// CreateHtmlPage to WritePageTrailer.
struct ListOutputs {
  ListOutputs();
  ~ListOutputs();
  ListOutputs(const ListOutputs&) = delete;
  ListOutputs& operator=(const ListOutputs&) = delete;

  host::TextWriter Master;
  host::TextWriter NewFiles;
  std::unique_ptr<HtmlPage> Page;

  // The entry line being laid out and the file row it is laid out from,
  // kept so that their room is reused.
  std::string Line;
  FileRow Row;

  // Of the last file row, for the further lines that follow it.
  std::size_t DescriptionColumn = 0;
  bool LastRowInNewFiles = false;
};

// The area of run.Area begins: its title (AreaTitle) is made.
void ListAreaStart(RunState& run);

// The empty line between an area's heading and its body.
void ListBodyStart(RunState& run);

// The body of an area whose Files.Bbs cannot be opened.
void ListNoFiles(RunState& run);

// The body of an area whose directory is missing tonight (SKIPMISSING).
void ListOffLineArea(RunState& run);

// A comment line of Files.Bbs, as read.
void ListComment(RunState& run, const std::string& line);

// A name that matches no file (upper-cased) and its description.
void ListOffline(RunState& run, const std::string& name, const std::string& description);

// Whether a file row needs the host's spelling of its name: only the web
// page's links show it, in an area that HTMLLINK links.
bool RowShowsHostName(const ListOutputs& out);

void ListFileRow(RunState& run, const FileRow& row);

// A further line of the description of the file row before it: the text
// alone, which each output puts in that row's description column.
void ListContinuation(RunState& run, const std::string& text);

// The area of run.Area ends; its totals are in run.Counts.
void ListAreaEnd(RunState& run);
