// Packing the finished lists with an outside archiver through the command
// interpreter.
#pragma once

#include <string>

struct RunSettings;
struct RunState;

// The archive's file name for a list base name: base + "." + Archiver, .Arc
// for ARCA, PKARC and PKPAK, .Lzh for LHARC, proper-cased.
std::string ArchiveName(const std::string& base_name, const std::string& archiver);

// Clears what a killed run left of both archives: a previous archive it had
// set aside comes back when no archive stands at the name.
void ClearArchiveLeftovers(const RunSettings& settings);

void ArchiveLists(RunState& run);
