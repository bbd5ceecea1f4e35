// Headless Chromium opening the web page the bench's run wrote.
#pragma once

#include <string>

// The full path of `name` on PATH, or "".
std::string FindOnPath(const std::string& name);

// Loads a copy of ROOT/LISTS/Allfiles.Htm with a timing probe in headless
// Chromium: the milliseconds until the page is laid out, of one filtering,
// of "new files only" and of sorting the area of 50,000 files by size (each
// with the layout that follows; -1 without that area), as four numbers, or
// "" when Chromium did not report them.
std::string TimePageInChromium(const std::string& chromium, const std::string& root);
