#include "areas/opus_areas.h"

#include "run/run_state.h"

bool AppendArea(RunState&, const std::string&, const std::string&) { return false; }
bool DirectoryTest(const std::string&) { return false; }
void CheckSystemBbs(RunState&) {}
void ReadOpusAreas(RunState&) {}
