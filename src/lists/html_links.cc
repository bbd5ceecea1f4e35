/*
 * Builds the href of a file row in two parts: AreaLinkBase finds the longest matching directory
 * once for an area and spells out the directories below it, and PutLinkSegmentHtml adds the file
 * name. Both percent-encode through AppendPathSegment, but only the second also escapes for HTML,
 * so the base is still a plain URL.
 */
#include "lists/html_links.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "lists/html_text.h"
#include "platform/host.h"
#include "platform/letters.h"
#include "settings/run_settings.h"

namespace {

bool SegmentByte(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) return true;
  // strchr also finds the terminating zero, so byte 0 has to be ruled out first.
  return byte != 0 && std::strchr("-._~!$&'()*+,;=:@", byte) != nullptr;
}

// What a byte of a host name becomes in a link's href.
std::string ShownHrefByte(unsigned char byte) {
  std::string segment;
  AppendPathSegment(std::string(1, static_cast<char>(byte)), &segment);
  return HtmlText(segment);
}

const ShownBytes& HrefTable() {
  static const ShownBytes table = MakeShownBytes(ShownHrefByte);
  return table;
}

}  // namespace

std::string AreaLinkBase(const std::vector<PageLink>& links, const std::string& area_directory) {
  const std::string area = UpperText(area_directory);
  const PageLink* best = nullptr;
  for (const PageLink& link : links) {
    const std::string directory = UpperText(link.Directory);
    // A later line of the same directory (a section's after the global
    // part's) takes its place.
    if (area.compare(0, directory.size(), directory) == 0 &&
        (best == nullptr || directory.size() >= best->Directory.size()))
      best = &link;
  }
  if (best == nullptr) return std::string();

  std::string base = best->Url;
  if (base.empty() || base.back() != '/') base += '/';
  std::string path = best->Directory;
  std::size_t start = best->Directory.size();
  while (start < area_directory.size()) {
    const std::size_t end = area_directory.find('\\', start);
    path += area_directory.substr(start, end - start);
    std::string host_name;
    if (!host::HostEntryName(path, &host_name)) return std::string();
    AppendPathSegment(host_name, &base);
    base += '/';
    path += '\\';
    start = end + 1;
  }
  return base;
}

void AppendPathSegment(const std::string& name, std::string* out) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    // Unsigned, so that a byte above 127 gives indexes 0 to 15 into kHex.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (SegmentByte(byte)) {
      *out += c;
    } else {
      *out += '%';
      *out += kHex[byte >> 4];
      *out += kHex[byte & 15];
    }
  }
}

char* PutLinkSegmentHtml(std::string_view name, char* out) { return PutShownBytes(HrefTable(), name, out); }
