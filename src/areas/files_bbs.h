// Listing one area by its Files.Bbs: comment lines, entry lines, offline
// lines and orphans.
#pragma once

struct RunState;

void ListArea(RunState& run);
