// A run listing one area: drive C mapped to a fresh temporary tree, the two
// lists real files on it, a fixed clock in UTC, the console captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "run/run_state.h"
#include "support/host_test.h"
#include "support/run_binary.h"
#include "support/temp_tree.h"

class ListingTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    tree.MakeDir("lists");
    SetToday(1989, 6, 10);
    ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &run.Lists.Master));
    ASSERT_TRUE(host::CreateText("C:\\LISTS\\NEWFILES.LST", &run.Lists.NewFiles));
    run.Settings.NewFile = true;
    run.Settings.FlagNew = true;
    run.Settings.FlagNewDays = 7;
    run.Settings.FlagChar = "*";
    run.Settings.ShowOrphan = true;
    UseArea("bbs/util", "C:\\Bbs\\Util\\");
  }

  // Today at noon.
  static void SetToday(int year, int month, int day) { SetClock(year, month, day, 12); }

  // The area the next ListFilesBbs lists, as the driver prepares it: the
  // directory (created) and its Files.Bbs path; the area counters preset.
  void UseArea(const std::string& host_dir, const std::string& dos_dir) {
    area = host_dir;
    tree.MakeDir(host_dir);
    run.Area.AreaDirectory = dos_dir;
    run.Area.FilesBbsPath = dos_dir + "Files.Bbs";
    run.Counts.AreaFiles = 0;
    run.Counts.AreaBytes = 0;
    run.Counts.AreaNewFiles = -1;
    run.Counts.AreaNewBytes = 0;
  }

  // A file of `size` bytes in the area, dated at noon of the day given.
  void AddFile(const std::string& name, std::int64_t size, int year, int month, int day) const {
    const std::string relative = area + "/" + name;
    tree.Write(relative, "");
    std::filesystem::resize_file(tree.Path(relative), static_cast<std::uintmax_t>(size));
    tree.SetTime(relative, UtcSeconds(year, month, day, 12, 0, 0));
  }

  void WriteFilesBbs(const std::string& bytes) const { tree.Write(area + "/files.bbs", bytes); }

  // Closes the lists and reads them back.
  std::string Master() {
    host::CloseTextWrite(&run.Lists.Master);
    return tree.Read("lists/ALLFILES.LST");
  }
  std::string NewFiles() {
    host::CloseTextWrite(&run.Lists.NewFiles);
    return tree.Read("lists/NEWFILES.LST");
  }

  std::string area;
};

// The lines of a list, split at CR LF (a last line without CR LF included).
inline std::vector<std::string> ListLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}
