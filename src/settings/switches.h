// The command-line switches: the pre-scan before the configuration file is
// opened, and the full parse that overrides the configuration in every
// schedule.
#pragma once

struct RunState;

// Looks only at -?, -C and -S.
void PreScanSwitches(RunState& run);

// Applies every switch to the current schedule and checks the result.
void ParseSwitches(RunState& run);

// The usage screen; ends the run with exit code 0.
[[noreturn]] void ShowUsage();
