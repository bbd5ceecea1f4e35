#include "settings/config_file.h"

#include "run/run_state.h"

void CountSchedules(RunState&) {}
void ReadGlobalPart(RunState&) {}
void ReadScheduleSection(RunState&) {}
