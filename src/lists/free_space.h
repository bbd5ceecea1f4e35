// The free-space check of the master list's drive.
#pragma once

struct RunState;

// Sets DiskSpaceText, or ends the run with exit code 2.
void CheckFreeSpace(RunState& run);
