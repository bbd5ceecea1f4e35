#include "areas/entry_line.h"

#include "run/run_state.h"

void WriteEntryLine(RunState&, const std::string&, std::int64_t, std::uint32_t, const std::string&) {}
