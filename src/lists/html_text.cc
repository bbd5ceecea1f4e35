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

constexpr std::uint64_t kEachByte = 0x0101010101010101u;
constexpr std::uint64_t kTopBits = 0x8080808080808080u;

// Whether a byte of `word` is below `limit` (at most 128).
constexpr std::uint64_t AnyBelow(std::uint64_t word, unsigned limit) {
  return (word - kEachByte * limit) & ~word & kTopBits;
}

// Whether all eight bytes of `word` certainly stand for themselves in the
// page: none at 128 or above, below 32 or 127, and none of " & ' < > (a
// "#" counts as one of them too, which only sends its word the long way).
constexpr bool EightPlain(std::uint64_t word) {
  const std::uint64_t delete_byte = ((word & ~kTopBits) + kEachByte) & kTopBits;
  const std::uint64_t quotes = AnyBelow((word | kEachByte * 0x05) ^ (kEachByte * 0x27), 1);  // " # & '
  const std::uint64_t angles = AnyBelow((word | kEachByte * 0x02) ^ (kEachByte * 0x3E), 1);  // < >
  return ((word & kTopBits) | AnyBelow(word, 0x20) | delete_byte | quotes | angles) == 0;
}

char* PutHtmlText(std::string_view cp437, char* out) {
  const HtmlBytes& table = Table();
  const char* in = cp437.data();
  const char* const end = in + cp437.size();
  // Eight bytes at a time: copied as they are when all are plain, else each
  // through the table.
  for (; end - in >= 8; in += 8) {
    std::uint64_t word;
    std::memcpy(&word, in, sizeof word);
    if (EightPlain(word)) {
      std::memcpy(out, &word, sizeof word);
      out += sizeof word;
      continue;
    }
    for (int i = 0; i < 8; ++i) {
      const HtmlByte& shown = table[static_cast<unsigned char>(in[i])];
      std::memcpy(out, &shown, sizeof shown);
      out += shown.Size;
    }
  }
  for (; in != end; ++in) {
    const HtmlByte& shown = table[static_cast<unsigned char>(*in)];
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
