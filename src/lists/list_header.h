// The header block of both lists.
#pragma once

#include <string>

#include "platform/host.h"

struct RunState;

// Writes the header blocks of the lists CreateLists opened.
void WriteListHeaders(RunState& run);

// Copies a text file into a list, each line cut to 80 characters; a missing
// source writes nothing, an empty one writes one empty line.
void CopyTextFile(const std::string& source, host::TextWriter* list);
