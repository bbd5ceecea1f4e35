// The names the outputs (lists, page, log, archives) may have: one that no
// DOS name can hold is never created, so a remark written after a keyword's
// value does not become part of a file name on the host.
#pragma once

#include <string>

// True when the file name of `path` (its last component, its trailing
// blanks aside) holds a blank with more text after it, any of
// ; , = + [ ] " < > |, or a control byte.
bool OutputNameRefused(const std::string& path);

// After the message for a refused output: when the name holds " ;", the
// line telling that a remark begins only in the first column.
void ShowRefusedNameHint(const std::string& path);
