// The console: lines ending in LF, CP437 shown as UTF-8 with a UTF-8 locale
// on a terminal or not, cursor codes and the bell on a terminal only.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "support/host_test.h"

namespace {

class ConsoleTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    host::SetConsoleTerminal(std::nullopt);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("LANG", "en_US.UTF-8", 1);
  }
  void TearDown() override {
    unsetenv("LANG");
    HostTest::TearDown();
  }

  // The code point `byte` is shown as on a terminal with a UTF-8 locale; 0
  // when what was written is not one character of two or three bytes.
  unsigned ShownCodePoint(int byte) {
    setenv("LANG", "C.UTF-8", 1);
    host::SetConsoleTerminal(true);
    console.clear();
    host::ConsoleWrite(std::string(1, static_cast<char>(byte)));
    const unsigned char lead = static_cast<unsigned char>(console[0]);
    if (console.size() == 2 && (lead & 0xE0) == 0xC0)
      return ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(console[1]) & 0x3Fu);
    if (console.size() == 3 && (lead & 0xF0) == 0xE0)
      return ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(console[1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(console[2]) & 0x3Fu);
    return 0;
  }
};

TEST_F(ConsoleTest, RedirectedOutputGetsNoCursorCodesAndNoBell) {
  EXPECT_FALSE(host::ConsoleIsTerminal());
  setenv("LANG", "C", 1);
  host::ConsoleWrite("PROCESSING: ");
  host::ConsoleGoToColumn(13);
  host::ConsoleClearToEndOfLine();
  host::ConsoleWriteLine("\xC9\xCD\xBB \x84");
  host::ConsoleBell();
  EXPECT_EQ(console, "PROCESSING: \xC9\xCD\xBB \x84\n");
}

// Standard output redirected to a file (cron's, the journal's socket):
// each line is there as soon as it is complete, so a run killed outright
// leaves what it showed; a line begun in pieces goes whole.
TEST_F(ConsoleTest, RedirectedOutputGetsEachLineAsItEnds) {
  const std::string path = tree.Path("console.out");
  EXPECT_EXIT(
      {
        host::SetConsoleCapture(nullptr);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || dup2(file, 1) != 1) std::_Exit(9);
        host::SetConsoleTerminal(false);
        auto written = [&path] {
          const int in = open(path.c_str(), O_RDONLY);
          char bytes[256];
          const ssize_t size = read(in, bytes, sizeof bytes);
          close(in);
          return std::string(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
        };
        host::ConsoleWriteLine("* BEGIN");
        if (written() != "* BEGIN\n") std::_Exit(1);
        host::ConsoleWrite("PROCESSING: ");
        if (written() != "* BEGIN\n") std::_Exit(2);
        host::ConsoleWriteLine("C:\\A\\");
        if (written() != "* BEGIN\nPROCESSING: C:\\A\\\n") std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ConsoleTest, ATerminalGetsTheCursorCodes) {
  host::SetConsoleTerminal(true);
  host::ConsoleGoToColumn(13);
  host::ConsoleClearToEndOfLine();
  host::ConsoleGoToColumn(1);
  host::ConsoleBell();
  EXPECT_EQ(console, "\r\x1B[12C\x1B[K\r\x07");
}

TEST_F(ConsoleTest, AUtf8TerminalShowsTheCp437Characters) {
  host::SetConsoleTerminal(true);
  // Box corners and lines, a umlaut, a Greek alpha, the no-break space.
  host::ConsoleWrite("\xC9\xCD\xBB\x84\xE0\xFF" "A\xB0");
  EXPECT_EQ(console,
            "\xE2\x95\x94"   // U+2554
            "\xE2\x95\x90"   // U+2550
            "\xE2\x95\x97"   // U+2557
            "\xC3\xA4"       // U+00E4
            "\xCE\xB1"       // U+03B1
            "\xC2\xA0"       // U+00A0
            "A"
            "\xE2\x96\x91");  // U+2591
}

TEST_F(ConsoleTest, TheLocaleDecidesTheCharacterSet) {
  host::SetConsoleTerminal(true);
  struct LocaleCase {
    const char* All;
    const char* Ctype;
    const char* Lang;
    bool Utf8;
  };
  const LocaleCase cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "de_DE.utf8", true},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, "C.UTF-8", "C", true},
      {"C", "C.UTF-8", "en_US.UTF-8", false},  // LC_ALL comes first
      {"", "POSIX", "en_US.UTF-8", false},     // an empty one does not count
  };
  for (const LocaleCase& c : cases) {
    auto set = [](const char* name, const char* value) {
      if (value != nullptr) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    };
    set("LC_ALL", c.All);
    set("LC_CTYPE", c.Ctype);
    set("LANG", c.Lang);
    console.clear();
    host::ConsoleWrite("\x84");
    EXPECT_EQ(console, c.Utf8 ? "\xC3\xA4" : "\x84") << (c.Lang ? c.Lang : "-");
  }
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
}

TEST_F(ConsoleTest, RedirectedOutputIsShownAsOnATerminal) {
  host::SetConsoleTerminal(false);
  host::ConsoleWrite("\xC4\xC4\x1B[2J\x7F");
  host::ConsoleWriteLine("\x07");
  EXPECT_EQ(console,
            "\xE2\x94\x80\xE2\x94\x80"  // U+2500 twice
            "\xE2\x86\x90[2J"          // U+2190 for ESC
            "\xE2\x8C\x82"             // U+2302 for DEL
            "\xE2\x80\xA2\n");         // U+2022 for BEL, then the line end

  setenv("LANG", "C", 1);
  console.clear();
  host::ConsoleWrite("\xC4\xC4\x1B[2J\x7F");
  host::ConsoleWriteLine("\x07");
  EXPECT_EQ(console, "\xC4\xC4?[2J?" "?\n");
}

TEST_F(ConsoleTest, HostTextKeepsItsBytesButNotItsControlBytes) {
  // A host path in UTF-8 is no CP437 text: its bytes go out as they are,
  // in any locale and on a terminal too.
  for (const bool terminal : {false, true}) {
    host::SetConsoleTerminal(terminal);
    console.clear();
    host::ConsoleWriteHostLine(std::string("/srv/caf\xC3\xA9/\x1B[2J\x7F\0.lst", 21));
    EXPECT_EQ(console, "/srv/caf\xC3\xA9/?[2J??.lst\n") << terminal;
  }
}

TEST_F(ConsoleTest, ControlBytesInTextNeverReachATerminalAsCodes) {
  host::SetConsoleTerminal(true);
  // A title with a screen clear, an OSC window title ended by BEL, a
  // carriage return and a DEL; then the program's own codes.
  const std::string title = "\x1B[2JNew\x1B]0;owned\x07\r\x7F";
  host::ConsoleWrite(title);
  host::ConsoleWriteLine(std::string("\x01\x1F\0", 3));
  host::ConsoleGoToColumn(13);
  host::ConsoleClearToEndOfLine();
  host::ConsoleBell();
  EXPECT_EQ(console,
            "\xE2\x86\x90[2JNew"   // U+2190 for ESC
            "\xE2\x86\x90]0;owned"
            "\xE2\x80\xA2"         // U+2022 for BEL
            "\xE2\x99\xAA"         // U+266A for CR
            "\xE2\x8C\x82"         // U+2302 for DEL
            "\xE2\x98\xBA"         // U+263A for byte 1
            "\xE2\x96\xBC"         // U+25BC for byte 31
            "\xE2\x90\x80"         // U+2400 for byte 0 (a NUL makes a journal's line binary)
            "\n\r\x1B[12C\x1B[K\x07");

  setenv("LANG", "C", 1);
  console.clear();
  host::ConsoleWrite(title + "\x84");
  host::ConsoleWriteLine(std::string("\t\0", 2));
  EXPECT_EQ(console, "?[2JNew?]0;owned???\x84??\n");
}

TEST_F(ConsoleTest, EveryControlByteHasItsPicture) {
  // CP437's pictures for bytes 1 to 31, as code points.
  const unsigned expected[32] = {
      0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0xB6,   0xA7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
  };
  for (int byte = 1; byte < 32; ++byte) EXPECT_EQ(ShownCodePoint(byte), expected[byte]) << byte;
}

TEST_F(ConsoleTest, EveryHighByteHasItsCharacter) {
  // The 128 CP437 characters from byte 128 on, as code points.
  const unsigned expected[128] = {
      0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,
      0xEF,   0xEE,   0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,
      0xFB,   0xF9,   0xFF,   0xD6,   0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,
      0xED,   0xF3,   0xFA,   0xF1,   0xD1,   0xAA,   0xBA,   0xBF,   0x2310, 0xAC,   0xBD,
      0xBC,   0xA1,   0xAB,   0xBB,   0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
      0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
      0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
      0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x3B1,  0xDF,   0x393,
      0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,  0x3A6,  0x398,  0x3A9,  0x3B4,  0x221E, 0x3C6,
      0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320, 0x2321, 0xF7,   0x2248, 0xB0,
      0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0,
  };
  for (int byte = 128; byte < 256; ++byte) EXPECT_EQ(ShownCodePoint(byte), expected[byte - 128]) << "byte " << byte;
}

}  // namespace
