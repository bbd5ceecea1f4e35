// Text that a host editor saved in UTF-8, read as the CP437 text the rest of
// the program works on: the test that tells such a text from a CP437 one,
// and the conversion of its characters to CP437 bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/host.h"

namespace host {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Whether one of the eight bytes at `bytes` is 0x80 or above.
bool HasHighByte(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ull) != 0;
}

// The CP437 text a character that the code page lacks is written as.
std::string StandIn(std::uint32_t character) {
  if (character >= 0x2010 && character <= 0x2015) return "-";
  switch (character) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
      return "\"";
    case 0x2026:
      return "...";
    case 0x2022:
      return "\xF9";  // the bullet as the code page's middle dot
    default:
      return "?";
  }
}

}  // namespace

void CheckUtf8(Utf8Check* check, const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size && check->Valid; ++i) {
    // Plain ASCII, the bulk of any text, is passed over eight bytes at a
    // time outside a character.
    while (check->Pending == 0 && size - i >= 8 && !HasHighByte(bytes + i)) i += 8;
    if (i == size) break;
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (check->Pending > 0) {
      if (byte < check->Low || byte > check->High) {
        check->Valid = false;
        break;
      }
      --check->Pending;
      check->Low = 0x80;
      check->High = 0xBF;
      continue;
    }
    if (byte < 0x80) continue;
    // A lead byte: how many continuation bytes follow, and the range of the
    // first one (no overlong form, no surrogate, nothing above U+10FFFF).
    check->MultiByte = true;
    check->Low = 0x80;
    check->High = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
      check->Pending = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      check->Pending = 2;
      if (byte == 0xE0) check->Low = 0xA0;
      if (byte == 0xED) check->High = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      check->Pending = 3;
      if (byte == 0xF0) check->Low = 0x90;
      if (byte == 0xF4) check->High = 0x8F;
    } else {
      check->Valid = false;
    }
  }
}

bool ReadsAsUtf8(const Utf8Check& check) { return check.Valid && check.Pending == 0 && check.MultiByte; }

std::size_t AppendUtf8AsCp437(const char* bytes, std::size_t size, std::string* out) {
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      *out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (i + length > size) break;  // the rest of the character comes with the next piece
    std::uint32_t character = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    bool whole = length > 1;
    for (std::size_t k = 1; k < length && whole; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      whole = IsContinuation(next);
      character = (character << 6) | (next & 0x3F);
    }
    if (!whole) {
      // Not UTF-8 after all (the file changed after it was tested): the
      // byte stands for a character that cannot be told.
      *out += '?';
      ++i;
      continue;
    }
    const int byte = Cp437HighByte(character);
    if (byte >= 0) {
      *out += static_cast<char>(byte);
    } else {
      *out += StandIn(character);
    }
    i += length;
  }
  return i;
}

}  // namespace host
