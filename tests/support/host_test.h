// The base of unit tests that run routines on a real tree: drive C mapped to
// a fresh temporary tree (current directory: its root), TZ=UTC, the C locale,
// the console captured and redirected. Every host seam is given back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/host.h"
#include "run/run_state.h"
#include "support/temp_tree.h"

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    // The console's character set follows the locale: the tests fix it.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("LANG", "C", 1);
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root(), true, tree.Root(), &bad)) << bad;
    host::SetConsoleCapture(&console);
    host::SetConsoleTerminal(false);
  }

  void TearDown() override {
    host::CloseTextWrite(&run.Lists.Master);
    host::CloseTextWrite(&run.Lists.NewFiles);
    host::SetConsoleCapture(nullptr);
    host::SetConsoleTerminal(std::nullopt);
    host::SetFixedClock(std::nullopt);
    host::UnmapAllDrives();
  }

  // Freezes the clock at a UTC date and time.
  static void SetClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    host::SetFixedClock(UtcSeconds(year, month, day, hour, minute, second));
  }

  TempTree tree;
  RunState run;
  std::string console;
};
