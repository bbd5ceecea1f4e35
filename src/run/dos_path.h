// Case and path helpers: the full, uniformly spelled paths the program
// opens, compares and prints.
#pragma once

#include <string>

#include "platform/letters.h"
#include "run/text.h"

// The first letter of every word upper-cased, the others lower-cased; words
// are separated by blanks and ASCII punctuation.
std::string ProperCase(const std::string& text);

// The full DOS path: drive, directory from the root, upper case, "." and
// ".." resolved, "/" read as "\". A NUL byte ends the path.
std::string ExpandPath(const std::string& path);

struct PathParts {
  PathText Directory;  // up to and including the last "\" or ":"
  Text<8> Name;
  Text<4> Extension;  // from the first dot on, the dot included
};

PathParts SplitPath(const std::string& path);
