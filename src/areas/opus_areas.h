// Filling and checking the area table: AREA statements, the Opus System.Bbs
// check and the scan of System1.Bbs to System99.Bbs.
#pragma once

#include <string>

struct RunState;

// Appends one AREA statement's entry. Returns false (and stores nothing)
// when the table is full.
bool AppendArea(RunState& run, const std::string& path, const std::string& description);

// A path ending in ":" is valid; otherwise the path must name an existing
// directory (or plain file).
bool DirectoryTest(const std::string& path);

// Fatal when SystemBbsPath + "System.Bbs" cannot be opened.
void CheckSystemBbs(RunState& run);

// Replaces the area table by the areas of the Opus area files.
void ReadOpusAreas(RunState& run);
