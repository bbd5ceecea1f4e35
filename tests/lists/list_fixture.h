// A run whose lists are real files on drive C, mapped to a fresh temporary
// tree, under a fixed clock in UTC; the console is captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/host.h"
#include "run/run_state.h"
#include "support/temp_tree.h"

class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root(), true, tree.Root(), &bad)) << bad;
    tree.MakeDir("lists");
    host::SetConsoleCapture(&console);
    host::SetConsoleTerminal(false);
    SetClock(1989, 5, 5, 9, 30, 0);
    // As the driver leaves them: expanded and proper-cased.
    run.Settings.OutFile = "C:\\Lists\\Allfiles.Lst";
    run.Settings.NewFileName = "C:\\Lists\\Newfiles.Lst";
    run.Settings.HeaderFile = "C:\\Vellumex.Hdr";
    run.Settings.ExtraFile = "C:\\Vellumex.Exi";
  }

  void TearDown() override {
    host::CloseTextWrite(&run.Lists.Master);
    host::CloseTextWrite(&run.Lists.NewFiles);
    host::SetConsoleCapture(nullptr);
    host::SetConsoleTerminal(std::nullopt);
    host::SetFixedClock(std::nullopt);
  }

  static void SetClock(int year, int month, int day, int hour, int minute, int second) {
    host::SetFixedClock(UtcSeconds(year, month, day, hour, minute, second));
  }

  // Opens both lists directly, as WriteListHeaders leaves them.
  void OpenLists() {
    ASSERT_TRUE(host::CreateText(run.Settings.OutFile, &run.Lists.Master));
    ASSERT_TRUE(host::CreateText(run.Settings.NewFileName, &run.Lists.NewFiles));
  }

  // Closes both lists and reads them back.
  std::string Master() {
    host::CloseTextWrite(&run.Lists.Master);
    return tree.Read("lists/Allfiles.Lst");
  }
  std::string NewFiles() {
    host::CloseTextWrite(&run.Lists.NewFiles);
    return tree.Read("lists/Newfiles.Lst");
  }

  TempTree tree;
  RunState run;
  std::string console;
};

// Each line followed by CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
