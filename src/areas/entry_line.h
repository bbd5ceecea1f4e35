// One file's line in the master list (and the new-files list when it is
// new), with the totals it adds to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunState;

// The name column of a list line: the name upper-cased and cut to 12
// characters, then blanks up to the 13th.
std::string NameColumn(const std::string& name);

// `more_lines` are the further lines of a description the file carries
// itself: each follows the entry line in every list it is written to (see
// FollowUpLines); they count as no file.
void WriteEntryLine(RunState& run, const std::string& name, std::int64_t size,
                    std::uint32_t time, const std::string& description,
                    const std::vector<std::string>& more_lines = {});
