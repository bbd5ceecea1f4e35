// Listing one area by its Files.Bbs: comment lines, entry lines, offline
// lines and orphans.
#pragma once

#include <string>

#include "areas/files_bbs_reading.h"

struct RunSettings;
struct RunState;

// Lists the area of run.Area by its Files.Bbs, every name matched against
// the area's directory as it was read once.
void ListFilesBbs(RunState& run);

// The Files.Bbs of an area, by its directory as the area line writes it.
std::string FilesBbsPathOf(const std::string& area_directory);

// The Files.Bbs and the settings that say how it is read.
FilesBbsReading FilesBbsReadingOf(const std::string& files_bbs_path, const RunSettings& settings);
