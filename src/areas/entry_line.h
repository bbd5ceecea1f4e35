// One file's line in the master list (and the new-files list when it is
// new), with the totals it adds to.
#pragma once

#include <cstdint>
#include <string>

struct RunState;

void WriteEntryLine(RunState& run, const std::string& name, std::int64_t size,
                    std::uint32_t time, const std::string& description);
