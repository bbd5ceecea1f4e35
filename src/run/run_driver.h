// The run driver: start-up, the schedule loop, one schedule's run and the
// end of the run with its exit code.
#pragma once

#include <string>
#include <vector>

struct RunState;

// Runs the program on the command-line words; returns the exit code.
int RunVellumex(RunState& run, const std::vector<std::string>& arguments);

// One schedule, from the settings reset to the archives.
void RunSchedule(RunState& run);

// The area loop of one schedule.
void ListAreas(RunState& run);

// The area at AreaIndex: heading, listing, totals, progress line and debug
// lines.
void ListOneArea(RunState& run);
