// Listing one area by its Files.Bbs: comment lines, entry lines, offline
// lines and orphans.
#pragma once

struct RunState;

// Lists the area of run.Area by its Files.Bbs, every name matched against
// the area's directory as it was read once.
void ListFilesBbs(RunState& run);
