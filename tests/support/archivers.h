// Making real archives in tests with Debian's archivers.
#pragma once

#include <string>
#include <vector>

#include "support/temp_tree.h"

// Runs /usr/bin/`tool` with `args` in the tree's folder `dir`; true when it
// ended with status 0. Its output is dropped.
bool RunArchiver(const TempTree& tree, const std::string& dir, const std::string& tool,
                 const std::vector<std::string>& args);
