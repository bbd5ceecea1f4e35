// Reading an area's directory once into the FileTable.
#pragma once

struct RunState;

void ScanDirectory(RunState& run);
