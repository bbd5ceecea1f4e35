#include "lists/html_text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/host.h"
#include "platform/letters.h"
#include "run/text.h"

namespace {

// The text of one byte of BBS text in the page.
std::string ShownHtmlByte(unsigned char byte) {
  switch (byte) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    case '\t': return "\t";
    default: {
      std::string shown;
      host::AppendCp437AsUtf8(byte, &shown);
      return shown;
    }
  }
}

const ShownBytes& Table() {
  static const ShownBytes table = MakeShownBytes(ShownHtmlByte);
  return table;
}

}  // namespace

ShownBytes MakeShownBytes(std::string (*shown)(unsigned char byte)) {
  ShownBytes table{};
  for (int b = 0; b < 256; ++b) {
    const std::string text = shown(static_cast<unsigned char>(b));
    std::memcpy(table[b].Bytes, text.data(), text.size());
    table[b].Size = static_cast<std::uint8_t>(text.size());
  }
  return table;
}

char* PutShownBytes(const ShownBytes& table, std::string_view text, char* out) {
  for (const char c : text) {
    const ShownByte& shown = table[static_cast<unsigned char>(c)];
    std::memcpy(out, &shown, sizeof shown);
    out += shown.Size;
  }
  return out;
}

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
  const ShownBytes& table = Table();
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
    out = PutShownBytes(table, std::string_view(in, 8), out);
  }
  return PutShownBytes(table, std::string_view(in, static_cast<std::size_t>(end - in)), out);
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
