// The boxed heading of one area and its title on the console.
#pragma once

struct RunState;

void WriteAreaHeading(RunState& run);
