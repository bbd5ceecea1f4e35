// The Unicode characters that CP437 bytes stand for, as the PC's character
// generator draws them: pictures for the control bytes, box drawing, the
// accented letters and the symbols of bytes 128 to 255.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/host.h"

namespace host {
namespace {

// Bytes 0 to 31 and 127: the pictures the PC shows for them. Byte 0 has no
// picture of its own (the PC leaves it blank); it is shown as the symbol for
// NUL so that it never passes for a blank.
constexpr std::uint16_t kCp437Control[32] = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr std::uint16_t kCp437Delete = 0x2302;

// Bytes 128 to 255.
constexpr std::uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The characters of bytes 128 to 255 in the order of their code points,
// each with its byte.
using HighByteOrder = std::array<std::pair<std::uint16_t, unsigned char>, 128>;

HighByteOrder SortedHighCharacters() {
  HighByteOrder order;
  for (int i = 0; i < 128; ++i) order[i] = {kCp437High[i], static_cast<unsigned char>(128 + i)};
  std::sort(order.begin(), order.end());
  return order;
}

}  // namespace

int Cp437HighByte(std::uint32_t character) {
  static const HighByteOrder order = SortedHighCharacters();
  const auto at = std::lower_bound(order.begin(), order.end(), character,
                                   [](const auto& entry, std::uint32_t wanted) { return entry.first < wanted; });
  if (at == order.end() || at->first != character) return -1;
  return at->second;
}

std::uint16_t Cp437Character(unsigned char byte) {
  if (byte < 32) return kCp437Control[byte];
  if (byte == 127) return kCp437Delete;
  if (byte >= 128) return kCp437High[byte - 128];
  return byte;
}

void AppendCp437AsUtf8(unsigned char byte, std::string* out) {
  const std::uint16_t code = Cp437Character(byte);
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace host
