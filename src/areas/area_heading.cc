#include "areas/area_heading.h"

#include "run/run_state.h"

void WriteAreaHeading(RunState&) {}
