// The keywords of the web page that keep their modifier's case: HTMLTITLE
// (the page's own title) and HTMLLINK (download links for its files).
#pragma once

#include <string>

struct RunSettings;

// Applies HTMLTITLE or HTMLLINK with the modifier as written. False for
// any other keyword.
bool ApplyPageKeyword(RunSettings& settings, const std::string& keyword, const std::string& modifier);

// True when the URL of an HTMLLINK line can stand in the page's links as
// written: not empty, and no quote mark, "<", ">", blank or control byte.
bool IsUsableLinkUrl(const std::string& url);

// The message of an HTMLLINK line whose URL is not usable.
std::string BadHtmlLinkMessage(const std::string& modifier);

// A link directory as the settings report shows it: without its closing
// backslash unless it is a drive's root.
std::string LinkDirectoryText(const std::string& directory);
