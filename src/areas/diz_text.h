// The text of a FILE_ID.DIZ or DESC.SDI made fit for the lists.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// At most this many lines of a description member are kept.
constexpr std::size_t kDizLineLimit = 10;

// The member's lines, in this order: its first host::kDescriptionMemberLimit
// (64 KiB) bytes; Ctrl-Z ends it; lines end at CR LF, LF or CR; ANSI escape
// sequences (ESC [ parameters, a final byte from 64 to 126) removed; a TAB
// becomes blanks up to the next multiple of 8 columns; every other byte
// below 32 and byte 127 removed; blanks at the end of a line removed; empty
// lines dropped; the first line also loses its leading blanks; the first 10
// lines kept. Bytes 128 to 255 stay as they are. None when nothing is left.
std::vector<std::string> CleanDizText(const std::string& raw);
