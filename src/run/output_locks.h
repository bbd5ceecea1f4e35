// Keeping two runs that share an output directory apart.
#pragma once

#include <string>
#include <vector>

struct RunState;

// The files of the schedule's outputs: its lists, its web page, and the
// log when it writes to it (by the name it has or will be opened under).
// Archives lie beside their lists, so their directories are the lists'.
std::vector<std::string> ScheduleOutputFiles(const RunState& run);

// Locks every directory the schedule writes into (its lists and archives,
// its web page, and the log when it writes to it), giving up those of the
// schedule before. Ends the run (exit code 1) with "Another Vellumex Run is
// using '...'." when another run keeps one of them past the wait; nothing
// of the schedule's outputs is touched then.
void LockScheduleOutputs(RunState& run);
