#include "lists/html_text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/host.h"
#include "platform/letters.h"
#include "run/text.h"

namespace {

// What a byte becomes in the page: up to 7 bytes and their count, one word
// of 8 that is stored whole.
struct HtmlByte {
  char Bytes[7];
  std::uint8_t Size;
};
static_assert(sizeof(HtmlByte) == 8, "a byte's text is stored as one word");

using HtmlBytes = std::array<HtmlByte, 256>;

const HtmlBytes& Table() {
  static const HtmlBytes table = [] {
    HtmlBytes t{};
    for (int b = 0; b < 256; ++b) {
      const unsigned char byte = static_cast<unsigned char>(b);
      std::string shown;
      switch (byte) {
        case '&': shown = "&amp;"; break;
        case '<': shown = "&lt;"; break;
        case '>': shown = "&gt;"; break;
        case '"': shown = "&quot;"; break;
        case '\'': shown = "&#39;"; break;
        case '\t': shown = "\t"; break;
        default: host::AppendCp437AsUtf8(byte, &shown);
      }
      std::memcpy(t[byte].Bytes, shown.data(), shown.size());
      t[byte].Size = static_cast<std::uint8_t>(shown.size());
    }
    return t;
  }();
  return table;
}

}  // namespace

char* PutHtmlText(std::string_view cp437, char* out) {
  const HtmlBytes& table = Table();
  for (const char c : cp437) {
    const HtmlByte& shown = table[static_cast<unsigned char>(c)];
    std::memcpy(out, &shown, sizeof shown);
    out += shown.Size;
  }
  return out;
}

void AppendHtmlText(const std::string& cp437, std::string* out) {
  const std::size_t start = out->size();
  out->resize(start + HtmlTextRoom(cp437.size()));
  char* const end = PutHtmlText(cp437, &(*out)[start]);
  out->resize(static_cast<std::size_t>(end - out->data()));
}

std::string HtmlText(const std::string& cp437) {
  std::string out;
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
