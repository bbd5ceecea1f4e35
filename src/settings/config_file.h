// The configuration file: its global part and its schedule sections.
#pragma once

struct RunState;

// Counts the schedule lines and makes sure a tag named with -S exists.
void CountSchedules(RunState& run);

// Applies the keywords of the global part. Its AREA statements start the
// schedule's area table, before those of the section.
void ReadGlobalPart(RunState& run);

// Finds the schedule's section, applies its keywords and AREA statements
// (appended after the global part's) and runs the checks after the
// section.
void ReadScheduleSection(RunState& run);
