// The header block of both lists.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

struct RunState;

// Writes the header blocks of the lists CreateLists opened.
void WriteListHeaders(RunState& run);

// The lines of a text file as CopyTextFile copies them, each cut to 80
// characters. False when the file cannot be opened.
bool ReadCopiedLines(const std::string& source, std::vector<std::string>* lines);

// Copies a text file into a list, each line cut to 80 characters; a missing
// source writes nothing, an empty one writes one empty line.
void CopyTextFile(const std::string& source, host::TextWriter* list);
