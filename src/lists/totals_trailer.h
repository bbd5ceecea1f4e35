// Area totals, the closing totals box and the trailer line of the lists.
#pragma once

#include <cstdint>
#include <string>

#include "lists/list_files.h"

struct RunState;

// The maker's words on the trailer line, 46 characters after the version.
constexpr char MakerNotice[] = " - Freeware for the Sysops of Opus and FidoNet";

// "file" for a count of 1, else "files".
const char* UnitWord(std::int64_t count);

// "Total of 6 files (553043 bytes) in this Area": an area's total line, as
// the master list writes it after "> ".
std::string AreaTotalText(std::int64_t files, std::int64_t bytes);

// The lines that end an area in the lists: its totals (unless NOTOTAL) and,
// in the new-files list, the line of an area without new files.
void WriteAreaTotals(RunState& run);

// Shows the ORGANIZING line, writes the closing box and puts the list in
// place. A list that could not be written whole ends the run (exit code 1)
// and leaves the previous list.
void WriteListTrailer(RunState& run, ListKind list);
