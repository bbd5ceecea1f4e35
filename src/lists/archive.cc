#include "lists/archive.h"

#include "run/run_state.h"

std::string ArchiveName(const std::string& base_name, const std::string&) { return base_name; }
void DeletePreviousArchives(RunState&) {}
void ArchiveLists(RunState&) {}
