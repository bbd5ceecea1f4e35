/*
 * Stores the page's title and links in the settings, and offers the URL check and the texts for
 * reports separately. ApplyPageKeyword accepts an unusable URL without a word; the caller has to
 * ask IsUsableLinkUrl.
 */
#include "settings/page_keywords.h"

#include "run/dos_path.h"
#include "settings/config_line.h"
#include "settings/run_settings.h"

namespace {

// "<directory> <URL>": the directory up to the first blank or TAB, expanded
// and ending in a backslash; the URL after it, its blanks at the end gone.
PageLink ReadPageLink(const std::string& modifier) {
  PageLink link;
  // Cut before the split, so that neither Url nor the message's modifier ends in blanks.
  link.Modifier = WithoutTrailingBlanksOrTabs(modifier);
  std::string directory;
  SplitAtBlank(link.Modifier, &directory, &link.Url);
  std::string expanded = ExpandPath(directory);
  // The empty test comes first because back() needs at least one character.
  if (expanded.empty() || expanded.back() != '\\') expanded += '\\';
  link.Directory = expanded;
  return link;
}

}  // namespace

bool ApplyPageKeyword(RunSettings& settings, const std::string& keyword, const std::string& modifier) {
  if (keyword == "HTMLTITLE")
    settings.HtmlTitle = WithoutTrailingBlanksOrTabs(modifier);
  else if (keyword == "HTMLLINK")
    settings.HtmlLinks.push_back(ReadPageLink(modifier));
  else
    return false;
  return true;
}

bool IsUsableLinkUrl(const std::string& url) {
  if (url.empty()) return false;
  for (const char c : url) {
    // Where char is signed, bytes from 128 up are negative and would be refused as lower than a
    // blank.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 127 || c == '"' || c == '<' || c == '>') return false;
  }
  return true;
}

std::string BadHtmlLinkMessage(const std::string& modifier) {
  return "The HTMLLINK keyword modifier '" + modifier + "' is invalid.";
}

std::string LinkDirectoryText(const std::string& directory) {
  const std::string shown = ProperCase(directory);
  // "C:\Files\" loses its backslash; "C:\" and a lone "\" keep theirs.
  if (shown.size() > 1 && shown.back() == '\\' && shown[shown.size() - 2] != ':')
    return shown.substr(0, shown.size() - 1);
  return shown;
}
