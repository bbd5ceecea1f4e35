/*
 * Passes each line of an area on to the master list and, where it applies, to the new-files list
 * and the web page. The NewFile setting decides about the new-files list, a non-null Page about
 * the page. Calls follow the order of the area: ListAreaStart clears the column state, a file row
 * or offline entry sets it, and ListContinuation reads it to place the further lines.
 */
#include "lists/list_outputs.h"

#include <string_view>

#include "lists/html_page.h"
#include "lists/list_rows.h"
#include "lists/totals_trailer.h"
#include "run/run_state.h"

// Defined here, where html_page.h is included, because the unique_ptr member needs the whole
// HtmlPage type to delete it and the header only declares its name.
ListOutputs::ListOutputs() = default;
ListOutputs::~ListOutputs() = default;

void ListAreaStart(RunState& run) {
  ListOutputs& out = run.Lists;
  WriteHeadingBox(&out.Master, run.Box, run.Area.AreaTitle);
  if (run.Settings.NewFile) WriteHeadingBox(&out.NewFiles, run.Box, run.Area.AreaTitle);
  // Without this reset, a further line ahead of the area's first row would take its indent and its
  // lists from the last row of the area before.
  out.DescriptionColumn = 0;
  out.LastRowInNewFiles = false;
  if (out.Page) StartPageArea(*out.Page, run.Area.AreaDirectory, run.Area.AreaTitle);
}

void ListBodyStart(RunState& run) {
  host::WriteLine(&run.Lists.Master, "");
  if (run.Settings.NewFile) host::WriteLine(&run.Lists.NewFiles, "");
}

void ListNoFiles(RunState& run) {
  ListOutputs& out = run.Lists;
  host::WriteLine(&out.Master, kNoFilesLine);
  if (run.Settings.NewFile) host::WriteLine(&out.NewFiles, kNoFilesLine);
  if (out.Page) AddPageNoFiles(*out.Page);
}

void ListOffLineArea(RunState& run) {
  ListOutputs& out = run.Lists;
  host::WriteLine(&out.Master, kOffLineAreaLine);
  if (run.Settings.NewFile) host::WriteLine(&out.NewFiles, kOffLineAreaLine);
  if (out.Page) AddPageOffLineArea(*out.Page);
}

// The column state is left alone, so a further line after a comment still lines up with the last
// row.
void ListComment(RunState& run, const std::string& line) {
  ListOutputs& out = run.Lists;
  host::WriteLine(&out.Master, line);
  if (out.Page) AddPageComment(*out.Page, line);
}

void ListOffline(RunState& run, const std::string& name, const std::string& description) {
  ListOutputs& out = run.Lists;
  const std::string line = OfflineLine(name, description, run.Settings.NoDate);
  host::WriteLine(&out.Master, line);
  // The description is the tail of the line, so the difference in length is the column where it
  // starts: 22 with NoDate, else 31.
  out.DescriptionColumn = line.size() - description.size();
  // The entry itself goes only to the master list and the page, so its further lines must stay out
  // of the new-files list too.
  out.LastRowInNewFiles = false;
  if (out.Page) AddPageOffline(*out.Page, name, description);
}

bool RowShowsHostName(const ListOutputs& out) { return out.Page && PageLinksArea(*out.Page); }

void ListFileRow(RunState& run, const FileRow& row) {
  const RunSettings& settings = run.Settings;
  ListOutputs& out = run.Lists;
  // Laid out in the one reused line: its start, then the flag column and
  // the description for the master list, then again with a blank flag
  // column for the new-files list.
  std::string& line = out.Line;
  line.clear();
  AppendEntryLineStart(&line, row.Name, row.Size, row.DateText, settings.NoDate);
  // Marks the end of the part both lists share; the line is cut back to here before the new-files
  // version is built.
  const std::size_t start = line.size();
  AppendFlagColumn(&line, row.IsNew, settings.FlagChar);
  line += row.Description;
  host::WriteLine(&out.Master, line);
  // Further lines start where the description does, past a flag column of
  // two, whatever the flag character's width.
  out.DescriptionColumn = start + 2;
  // Both conditions are needed: ListContinuation tests this flag alone, so it must never be true
  // when the new-files list is not open.
  out.LastRowInNewFiles = row.IsNew && settings.NewFile;
  if (out.LastRowInNewFiles) {
    line.resize(start);
    line += "  ";
    line += row.Description;
    host::WriteLine(&out.NewFiles, line);
  }
  if (out.Page) AddPageFile(*out.Page, row, settings.FlagChar);
}

void ListContinuation(RunState& run, const std::string& text) {
  ListOutputs& out = run.Lists;
  const std::size_t indent = out.DescriptionColumn;
  // The cut counts the indent: at column 31 at most 48 characters of text are left. An indent
  // beyond the cut makes the line shorter than the indent, hence the size test before substr
  // below.
  const std::string line = FurtherLine(text, indent);
  host::WriteLine(&out.Master, line);
  if (out.LastRowInNewFiles) host::WriteLine(&out.NewFiles, line);
  // The page shows the text as the lists cut it.
  if (out.Page) AddPageContinuation(*out.Page, line.size() > indent ? std::string_view(line).substr(indent) : "");
}

void ListAreaEnd(RunState& run) {
  const Totals& counts = run.Counts;
  if (run.Lists.Page)
    FinishPageArea(*run.Lists.Page, counts.AreaFiles, counts.AreaBytes, counts.AreaNewFiles, run.Settings.NoTotal);
  WriteAreaTotals(run);
}
