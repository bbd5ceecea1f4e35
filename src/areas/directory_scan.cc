#include "areas/directory_scan.h"

#include "run/run_state.h"

void ScanDirectory(RunState&) {}
