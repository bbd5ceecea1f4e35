// The run driver: start-up, the schedule loop, one schedule's run and the
// end of the run with its exit code.
#pragma once

#include <string>
#include <vector>

struct RunState;

// Runs the program on the command-line words with a fresh run record;
// returns the exit code.
int RunVellumex(RunState& run, const std::vector<std::string>& arguments);

// One schedule, from the settings reset to the archives.
void RunSchedule(RunState& run);

// Processes every area of the table in turn; fatal when it holds none.
void ProcessEveryArea(RunState& run);

// The area at AreaIndex: its PROCESSING line, heading, listing by its
// Files.Bbs, totals, progress line and debug lines.
void ProcessArea(RunState& run);
