// The download links of the web page's file rows (HTMLLINK): the URL of the
// line whose directory holds the file, then the file's path below that
// directory, each component as the host spells it, percent-encoded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

// The room PutLinkSegmentHtml needs for a name of `bytes` bytes: a byte
// becomes at most 5, and each byte is stored as a word of 8.
constexpr std::size_t LinkSegmentRoom(std::size_t bytes) { return 5 * bytes + 8; }

// Writes a host name as one segment of a URL path, as HTML text for an
// attribute (AppendPathSegment's bytes with "&" and "'" as references), at
// `out`, which has LinkSegmentRoom bytes of room; returns the end of what it
// wrote (bytes past it are scratch).
char* PutLinkSegmentHtml(std::string_view name, char* out);
