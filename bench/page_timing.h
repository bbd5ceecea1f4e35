// Headless Chromium opening the web page the bench's run wrote.
#pragma once

#include <string>

// The full path of `name` on PATH, or "".
std::string FindOnPath(const std::string& name);

// Loads a copy of ROOT/LISTS/Allfiles.Htm with a timing probe in headless
// Chromium: the milliseconds until the page is laid out, of one filtering
// and of "new files only" (each with the layout that follows), as three
// numbers, or "" when Chromium did not report them.
std::string TimePageInChromium(const std::string& chromium, const std::string& root);
