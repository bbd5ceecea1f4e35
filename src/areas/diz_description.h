// Descriptions that uploads carry inside themselves (FILE_ID.DIZ, else
// DESC.SDI), for the files that Files.Bbs leaves without one (USEDIZ).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunState;

// A file's own description: the first line goes into the entry line, the
// others follow it on lines of their own.
struct DizDescription {
  std::string FirstLine;
  std::vector<std::string> MoreLines;
};

// The description of the file `name` of the area directory (a DOS path
// ending in a backslash), read from inside it, its first line cut to the
// description width (wider with NODATE). False when it carries none (not
// an archive, no member, nothing left of it).
bool TakeDizDescription(const std::string& area_directory, const std::string& name, bool no_date,
                        DizDescription* description);

// Writes the entry line of a file that Files.Bbs gives no description of
// (or an orphan): with USEDIZ, the file's own description when it has one;
// else `fixed_text`. `name` is the entry's name as the host spells it.
void WriteUndescribedEntry(RunState& run, const std::string& name, std::int64_t size, std::uint32_t time,
                           const char* fixed_text);
