// A run whose lists are real files on drive C, mapped to a fresh temporary
// tree, under a fixed clock in UTC; the console is captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/host.h"
#include "run/run_state.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

class ListFixture : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    tree.MakeDir("lists");
    SetClock(1989, 5, 5, 9, 30, 0);
    // As the driver leaves them: expanded and proper-cased.
    run.Settings.OutFile = "C:\\Lists\\Allfiles.Lst";
    run.Settings.NewFileName = "C:\\Lists\\Newfiles.Lst";
    run.Settings.HeaderFile = "C:\\Vellumex.Hdr";
    run.Settings.ExtraFile = "C:\\Vellumex.Exi";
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

};

// Each line followed by CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
