#include "areas/files_bbs.h"

#include "run/run_state.h"

void ListArea(RunState&) {}
