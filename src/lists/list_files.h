// The list files themselves: created at the start of a schedule, finished
// after their trailers, and the one message for a list that cannot be
// written.
#pragma once

#include <string>

struct ListOutputs;
struct RunSettings;
struct RunState;

namespace host {
struct TextWriter;
}

enum class ListKind { Master, NewFiles };

// The open master or new-files list.
host::TextWriter& ListFile(ListOutputs& outputs, ListKind kind);

// "Unable to Write to selected Master File List '...'." and its New File
// List twin, with the list's path.
std::string UnableToWriteMessage(const RunSettings& settings, ListKind kind);

// Creates the master list and, with NewFile, the new-files list, each as a
// hidden file that replaces the previous one only when finished. Ends the
// run (exit code 1) when one cannot be created; the previous lists stay.
void CreateLists(RunState& run);

// Writes out a finished list and starts its sync to the disk (the outputs'
// publishing waits for it), or ends the run (exit code 1) when it was not
// written whole; the previous lists then stay.
void FinishList(RunState& run, ListKind kind);
