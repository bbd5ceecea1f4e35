// The console: standard output, written a line at a time, lines ending in
// LF, CP437 shown as Unicode with a UTF-8 locale, cursor codes and the bell
// on a terminal only.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {
namespace {

constexpr std::size_t kBufferLimit = 64 * 1024;

std::string* g_capture = nullptr;
std::optional<bool> g_terminal_seam;
std::atomic<int> g_is_tty{-1};

// Every write to the console, from the run or from the thread that takes
// the signals, holds this lock; the state it guards is below.
std::mutex& ConsoleLock() {
  static std::mutex lock;
  return lock;
}
bool g_line_open = false;  // the last byte written is no line end

// Bytes waiting for standard output; flushed at exit too.
std::string& Pending() {
  static std::string* pending = [] {
    std::atexit(ConsoleFlush);
    return new std::string;
  }();
  return *pending;
}

bool ContainsUtf8(const char* value) {
  std::string text = UpperText(value);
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

// A write that fails (a closed pipe) is dropped: the run goes on.
void FlushLocked() {
  std::string& pending = Pending();
  if (pending.empty()) return;
  internal::WriteAll(1, pending.data(), pending.size());
  pending.clear();
}

void EmitLocked(const std::string& bytes) {
  if (!bytes.empty()) g_line_open = bytes.back() != '\n';
  if (g_capture != nullptr) {
    *g_capture += bytes;
    return;
  }
  std::string& pending = Pending();
  pending += bytes;
  // A terminal shows each piece at once; a redirected stream (the journal,
  // cron's file) each line as soon as it is complete, so that it follows
  // the run as the log does and a run killed outright (SIGKILL, the OOM
  // killer) leaves what it showed. A line built from pieces goes whole.
  if (pending.size() >= kBufferLimit || ConsoleIsTerminal() || !g_line_open) FlushLocked();
}

void Emit(const std::string& bytes) {
  std::lock_guard<std::mutex> hold(ConsoleLock());
  EmitLocked(bytes);
}

// Text as the console shows it, on a terminal or not: bytes 0 to 31 and 127
// never reach it as control codes (a title may hold an escape sequence, and
// a journal takes a line holding one, or a NUL, for binary data). With a UTF-8 locale
// they and bytes 128 to 255 show as their CP437 characters; otherwise the
// control bytes show as "?" and the others are sent as they are.
std::string Shown(const std::string& bytes) {
  const bool utf8 = LocaleIsUtf8();
  std::string shown;
  shown.reserve(utf8 ? bytes.size() * 3 : bytes.size());
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool control = byte <= 31 || byte == 127;
    if (!control && (byte < 128 || !utf8)) {
      shown += c;
    } else if (!utf8) {
      shown += '?';
    } else {
      AppendCp437AsUtf8(byte, &shown);
    }
  }
  return shown;
}

}  // namespace

void ConsoleWrite(const std::string& bytes) { Emit(Shown(bytes)); }

// The line end is the program's own code, sent as it is.
void ConsoleWriteLine(const std::string& bytes) { Emit(Shown(bytes) + "\n"); }

void ConsoleWriteHostLine(const std::string& bytes) {
  std::string shown;
  shown.reserve(bytes.size() + 1);
  for (char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    shown += byte <= 31 || byte == 127 ? '?' : c;
  }
  Emit(shown + "\n");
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

void ConsoleBell() {
  if (ConsoleIsTerminal()) Emit("\x07");
}

void ConsoleFlush() {
  std::lock_guard<std::mutex> hold(ConsoleLock());
  FlushLocked();
}

void ConsoleHold() {
  // Never given back: nothing more reaches the console once the last
  // lines are out.
  ConsoleLock().lock();
  FlushLocked();
}

void ConsoleEndLine() {
  std::lock_guard<std::mutex> hold(ConsoleLock());
  if (g_line_open) EmitLocked("\n");
}

}  // namespace host
