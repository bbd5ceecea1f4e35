// Telling the directory search what a schedule will list: its areas in
// order (read ahead) and its own outputs (never read ahead).
#pragma once

struct RunState;

// Hands the schedule's area directories and output files to the platform
// layer, right before the areas are listed. Changes nothing that is written.
void PlanAreaSearches(const RunState& run);
