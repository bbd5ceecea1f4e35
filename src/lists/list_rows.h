// The lines of an area as the master and the new-files list write them:
// the heading box, the entry line, the offline line, a further line of a
// description and the line of an area without Files.Bbs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host.h"

struct BoxStyle;

// The body of an area whose Files.Bbs cannot be opened.
extern const char kNoFilesLine[];

// The body of an area whose directory SKIPMISSING let be missing.
extern const char kOffLineAreaLine[];

// An empty line, then the title in a box that fits it.
void WriteHeadingBox(host::TextWriter* list, const BoxStyle& box, const std::string& title);

// An entry line up to its flag column: the name column (the name
// upper-cased and cut to 12 characters, blanks up to the 13th), the size right
// aligned in 7 (a wider size is written whole and widens the line) and,
// unless NODATE, a blank and the date text.
std::string EntryLineStart(const std::string& name, std::int64_t size, const std::string& date_text,
                           bool no_date);

// The same, appended to *line, with no text made on the way.
void AppendEntryLineStart(std::string* line, const std::string& name, std::int64_t size,
                          const std::string& date_text, bool no_date);

// The flag column of the master list's entry line: the flag character and a
// blank for a new file, else two blanks (also for an empty flag character).
void AppendFlagColumn(std::string* line, bool is_new, const std::string& flag_char);

// A name that matches no file: its name column, then the word that fills the
// size (and date) columns, the empty flag column and the description.
std::string OfflineLine(const std::string& name, const std::string& description, bool no_date);

// A further line of a description: `indent` blanks, then the text, the
// whole line cut at 79 characters.
std::string FurtherLine(const std::string& text, std::size_t indent);
