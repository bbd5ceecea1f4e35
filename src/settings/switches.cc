#include "settings/switches.h"

#include "run/run_state.h"

void PreScanSwitches(RunState&) {}
void ParseSwitches(RunState&) {}
void ShowUsage() { throw RunStop{0}; }
