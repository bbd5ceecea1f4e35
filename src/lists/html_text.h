// Text from the BBS made safe for the web page: CP437 turned into UTF-8,
// the control bytes into their pictures, the markup characters into
// character references. Nothing of a BBS text can become markup.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

// Appends the CP437 text as HTML text: every byte becomes the character it
// stands for on the PC (bytes 0 to 31 and 127 their pictures, TAB aside,
// which stays white space), with & < > " and ' as character references.
void AppendHtmlText(const std::string& cp437, std::string* out);

std::string HtmlText(const std::string& cp437);

// The room PutHtmlText needs for `bytes` bytes of text: a byte becomes at
// most 6 (a reference), and each byte is stored as a word of 8.
constexpr std::size_t HtmlTextRoom(std::size_t bytes) { return 6 * bytes + 8; }

// Writes the HTML text of `cp437` at `out`, which has HtmlTextRoom bytes of
// room; returns the end of what it wrote (bytes past it are scratch).
char* PutHtmlText(std::string_view cp437, char* out);

// What one byte becomes in the page: up to 7 bytes and their count, one
// word of 8 that is copied whole.
struct ShownByte {
  char Bytes[7];
  std::uint8_t Size;
};
static_assert(sizeof(ShownByte) == 8, "a byte's text is stored as one word");

using ShownBytes = std::array<ShownByte, 256>;

// The table of what every byte becomes: `shown` gives the text of one byte
// (at most 7 bytes).
ShownBytes MakeShownBytes(std::string (*shown)(unsigned char byte));

// Writes each byte of `text` as `table` shows it at `out`, which has room
// for the texts and a word of 8 after the last; returns the end of what it
// wrote.
char* PutShownBytes(const ShownBytes& table, std::string_view text, char* out);

// An anchor for an area that stays the same from run to run: its directory
// in lower-case letters and digits, every other run of characters one "-"
// ("C:\Files\Util\" gives "c-files-util"). A second area with the same
// anchor gets "-2", a third "-3", and so on; `taken` holds the anchors given
// so far.
std::string AreaAnchor(const std::string& directory, std::unordered_set<std::string>* taken);
