// Descriptions that uploads carry inside themselves (FILE_ID.DIZ, else
// DESC.SDI), for the files that Files.Bbs leaves without one (USEDIZ).
#pragma once

#include <cstddef>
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

// The description of the area's file `name`, read from inside it. False
// when it carries none (not an archive, no member, nothing left of it).
bool TakeDizDescription(const RunState& run, const std::string& name, DizDescription* description);

// The list lines that follow an entry line whose description column is
// indented `indent` blanks: each further line of the description that many
// blanks in, the whole line cut at 79 characters. Every list that shows an
// entry line writes these after it.
std::vector<std::string> FollowUpLines(const std::vector<std::string>& more_lines, std::size_t indent);

// Writes the entry line of a file that Files.Bbs gives no description of
// (or an orphan): with USEDIZ, the file's own description when it has one;
// else `fixed_text`.
void WriteUndescribedEntry(RunState& run, const std::string& name, std::int64_t size, std::uint32_t time,
                           const char* fixed_text);
