// The console: standard output, buffered, CP437 shown as Unicode on a UTF-8
// terminal, cursor codes on a terminal only.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

// The pictures that CP437 shows for the control bytes 1 to 31 (byte 0 is a
// blank) and for byte 127.
constexpr std::uint16_t kCp437Low[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr std::uint16_t kCp437House = 0x2302;

// The characters that CP437 bytes 128 to 255 stand for.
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

constexpr std::size_t kBufferLimit = 64 * 1024;

std::string* g_capture = nullptr;
std::optional<bool> g_terminal_seam;
int g_is_tty = -1;

// Bytes waiting for standard output; flushed at exit too.
std::string& Pending() {
  static std::string* pending = [] {
    std::atexit(ConsoleFlush);
    return new std::string;
  }();
  return *pending;
}

bool ContainsUtf8(const char* value) {
  std::string text = internal::UpperAscii(value);
  return text.find("UTF-8") != std::string::npos || text.find("UTF8") != std::string::npos;
}

// The locale's character set as LC_ALL, LC_CTYPE or LANG name it, in that
// order of precedence.
bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return ContainsUtf8(value);
  }
  return false;
}

void AppendUtf8(std::uint16_t code, std::string* out) {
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

void Emit(const std::string& bytes) {
  if (g_capture != nullptr) {
    *g_capture += bytes;
    return;
  }
  std::string& pending = Pending();
  pending += bytes;
  // A terminal shows each piece at once; a redirected stream is written in
  // blocks.
  if (pending.size() >= kBufferLimit || ConsoleIsTerminal()) ConsoleFlush();
}

// Text shown on a terminal: bytes 1 to 31 and 127 never reach it as
// control codes (a title may hold an escape sequence). With a UTF-8 locale
// they and bytes 128 to 255 show as their CP437 characters; otherwise the
// control bytes show as "?" and the others are sent as they are.
std::string ShownOnTerminal(const std::string& bytes) {
  const bool utf8 = LocaleIsUtf8();
  std::string shown;
  shown.reserve(utf8 ? bytes.size() * 3 : bytes.size());
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool control = (byte >= 1 && byte <= 31) || byte == 127;
    if (!control && (byte < 128 || !utf8)) {
      shown += c;
    } else if (!utf8) {
      shown += '?';
    } else if (byte < 32) {
      AppendUtf8(kCp437Low[byte], &shown);
    } else if (byte == 127) {
      AppendUtf8(kCp437House, &shown);
    } else {
      AppendUtf8(kCp437High[byte - 128], &shown);
    }
  }
  return shown;
}

}  // namespace

void ConsoleWrite(const std::string& bytes) {
  Emit(ConsoleIsTerminal() ? ShownOnTerminal(bytes) : bytes);
}

// The line end is the program's own code, sent as it is.
void ConsoleWriteLine(const std::string& bytes) {
  if (ConsoleIsTerminal()) {
    Emit(ShownOnTerminal(bytes) + "\r\n");
  } else {
    Emit(bytes + "\r\n");
  }
}

bool ConsoleIsTerminal() {
  if (g_terminal_seam) return *g_terminal_seam;
  if (g_capture != nullptr) return false;
  if (g_is_tty < 0) g_is_tty = isatty(1) ? 1 : 0;
  return g_is_tty == 1;
}

void SetConsoleTerminal(std::optional<bool> is_terminal) { g_terminal_seam = is_terminal; }

void SetConsoleCapture(std::string* capture) {
  if (capture != nullptr) ConsoleFlush();
  g_capture = capture;
}

void ConsoleGoToColumn(int column) {
  if (!ConsoleIsTerminal()) return;
  std::string codes = "\r";
  if (column > 1) codes += "\x1b[" + std::to_string(column - 1) + "C";
  Emit(codes);
}

void ConsoleClearToEndOfLine() {
  if (ConsoleIsTerminal()) Emit("\x1b[K");
}

void ConsoleBell() { Emit("\x07"); }

void ConsoleFlush() {
  std::string& pending = Pending();
  if (pending.empty()) return;
  internal::WriteAll(1, pending.data(), pending.size());
  pending.clear();
}

}  // namespace host
