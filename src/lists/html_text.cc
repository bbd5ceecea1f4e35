#include "lists/html_text.h"

#include <array>

#include "platform/host.h"
#include "platform/letters.h"
#include "run/text.h"

namespace {

// What each byte becomes in the page.
struct HtmlBytes {
  std::array<std::string, 256> Shown;
  std::array<bool, 256> Plain{};  // written as the byte itself
};

const HtmlBytes& Table() {
  static const HtmlBytes table = [] {
    HtmlBytes t;
    for (int b = 0; b < 256; ++b) {
      const unsigned char byte = static_cast<unsigned char>(b);
      std::string& shown = t.Shown[byte];
      switch (byte) {
        case '&': shown = "&amp;"; break;
        case '<': shown = "&lt;"; break;
        case '>': shown = "&gt;"; break;
        case '"': shown = "&quot;"; break;
        case '\'': shown = "&#39;"; break;
        case '\t': shown = "\t"; break;
        default: host::AppendCp437AsUtf8(byte, &shown);
      }
      t.Plain[byte] = shown.size() == 1 && shown[0] == static_cast<char>(byte);
    }
    return t;
  }();
  return table;
}

}  // namespace

void AppendHtmlText(const std::string& cp437, std::string* out) {
  const HtmlBytes& table = Table();
  const char* data = cp437.data();
  const std::size_t size = cp437.size();
  std::size_t i = 0;
  while (i < size) {
    std::size_t run = i;
    while (run < size && table.Plain[static_cast<unsigned char>(data[run])]) ++run;
    out->append(data + i, run - i);
    if (run == size) break;
    *out += table.Shown[static_cast<unsigned char>(data[run])];
    i = run + 1;
  }
}

std::string HtmlText(const std::string& cp437) {
  std::string out;
  out.reserve(cp437.size() + 16);
  AppendHtmlText(cp437, &out);
  return out;
}

std::string AreaAnchor(const std::string& directory, std::unordered_set<std::string>* taken) {
  std::string anchor;
  bool gap = false;
  for (const char c : directory) {
    const char lower = LowerLetter(c);
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
      if (gap && !anchor.empty()) anchor += '-';
      anchor += lower;
      gap = false;
    } else {
      gap = true;
    }
  }
  if (anchor.empty()) anchor = "area";
  std::string unique = anchor;
  for (long n = 2; taken->count(unique) != 0; ++n) unique = anchor + "-" + NumberText(n);
  taken->insert(unique);
  return unique;
}
