// The title of one area: made from its description, Dir.Bbs or path, shown
// on the console and handed to the lists as the area's start.
#pragma once

struct RunState;

void WriteAreaHeading(RunState& run);
