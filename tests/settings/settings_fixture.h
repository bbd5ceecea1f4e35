// A run whose drive C is a fresh temporary tree (current directory: its
// root), with the console captured. The helpers run the configuration
// readers the way the driver does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "run/run_state.h"
#include "settings/config_file.h"
#include "support/host_test.h"
#include "support/run_binary.h"
#include "support/temp_tree.h"

class SettingsFixture : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    run.Settings.ConfigFile = "C:\\Vellumex.Cfg";
  }

  void WriteConfig(const std::string& text) { tree.Write("Vellumex.Cfg", text); }

  // CountSchedules and the driver's rule for a file without schedule lines.
  void Count() {
    CountSchedules(run);
    if (run.ScheduleCount == 0) {
      run.ScheduleCount = 1;
      run.NoScheduleSections = true;
    }
  }

  // One schedule's reading of the file, as the driver starts it.
  void ReadSchedule(int number) {
    ResetScheduleSettings(run.Settings);
    run.ScheduleNumber = number;
    if (!run.NoScheduleSections) ReadGlobalPart(run);
    ReadScheduleSection(run);
  }

  // Counts, then reads schedule `number`; the console from the count on is
  // dropped so that a test sees the readers' lines of that schedule alone.
  void CountAndRead(int number = 1) {
    Count();
    console.clear();
    ReadSchedule(number);
  }

  // Exit code of a routine that is expected to end the run.
  template <typename F>
  int StopCode(F routine) {
    try {
      routine();
    } catch (const RunStop& stop) {
      return stop.ExitCode;
    }
    ADD_FAILURE() << "the run did not end";
    return -1;
  }

};
