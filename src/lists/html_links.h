// The download links of the web page's file rows (HTMLLINK): the URL of the
// line whose directory holds the file, then the file's path below that
// directory, each component as the host spells it, percent-encoded.
#pragma once

#include <string>
#include <vector>

struct PageLink;

// The start of the links of an area's files: the URL of the line with the
// longest directory that is the area's directory or holds it, "/" unless
// the URL ends with one, and each directory below the line's as the host
// spells it, each followed by "/". "" when no line holds the area, or a
// directory below the line's does not resolve. `area_directory` is
// expanded and ends in a backslash.
std::string AreaLinkBase(const std::vector<PageLink>& links, const std::string& area_directory);

// Appends a host name as one segment of a URL path: every byte that a path
// segment may not hold as it is (anything but letters, digits, "-._~",
// "!$&'()*+,;=", ":" and "@") as "%" and two upper-case hex digits.
void AppendPathSegment(const std::string& name, std::string* out);
