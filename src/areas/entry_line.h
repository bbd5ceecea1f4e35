// One listed file: whether it is new, the totals it adds to, and its row
// (and the further lines of its description) handed to the lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

struct RunState;

// `name` is the directory entry's name as the host spells it; the lists show
// it upper-cased. `more_lines` are the further lines of a description the
// file carries itself: each follows the file's row in every output that
// shows it; they count as no file.
void WriteEntryLine(RunState& run, const std::string& name, std::int64_t size,
                    std::uint32_t time, std::string_view description,
                    const std::vector<std::string>& more_lines = {});

// The same for a directory entry, by its 8.3 name and its host spelling.
void WriteEntryLine(RunState& run, const host::DirEntry& file, std::string_view description,
                    const std::vector<std::string>& more_lines = {});
