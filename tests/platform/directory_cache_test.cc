// The directory cache and the metadata pool change how often and by whom a
// directory is read, never what a search returns: the same tree searched
// with the cache on and off, with one thread and with several, read ahead
// or not, gives the same entries; what the program itself creates,
// renames or deletes, and what an outside program wrote, is seen by the
// next search.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

namespace {

constexpr std::uint8_t kListing = host::kAttrReadOnly | host::kAttrArchive;
constexpr std::uint8_t kWithDirs = kListing | host::kAttrDirectory;

struct Setting {
  bool Cache;
  int Threads;
};

const Setting kSettings[] = {{false, 1}, {true, 1}, {false, 4}, {true, 4}, {true, 15}};

class DirectoryCacheTest : public HostTest {
 protected:
  void TearDown() override {
    Use({false, 1});
    HostTest::TearDown();
  }

  static void Use(const Setting& setting) {
    host::SetSearchThreads(setting.Threads);
    host::SetDirectoryCache(setting.Cache);
  }

  // Every field of every entry a search returns, one line each, and the code.
  static std::string Listing(const std::string& pattern, std::uint8_t mask) {
    std::vector<host::DirEntry> found;
    const int code = host::SearchDirectory(pattern, mask, &found);
    std::string text;
    for (const host::DirEntry& entry : found)
      text += entry.Name + " " + std::to_string(entry.Size) + " " + std::to_string(entry.Time) + " " +
              std::to_string(entry.Attr) + "\n";
    return text + "code " + std::to_string(code);
  }

  // A directory of `count` files (over several chunks of the pool's work),
  // with case twins, long names, a fifo, links to a file, to a directory and
  // to nothing, a read-only file and a sub-directory.
  void MakeHostileArea(const std::string& dir, int count) {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "%s/F%05d.%s", dir.c_str(), i, i % 3 == 0 ? "zip" : "TXT");
      tree.Write(name, std::string(static_cast<std::size_t>(i % 97), 'x'));
      tree.SetTime(name, UtcSeconds(1994, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60));
    }
    tree.Write(dir + "/twin.txt", "the last of the twins by host bytes");
    tree.Write(dir + "/TWIN.TXT", "12345");
    tree.Write(dir + "/Twin.txt", "1234567");
    tree.Write(dir + "/A Long File Name.text", "long");
    tree.Write(dir + "/LONGFILENAME.ZIP", "long");
    tree.Write(dir + "/.hidden", "dot");
    tree.MakeDir(dir + "/SUBDIR");
    tree.Write(dir + "/LOCKED.TXT", "ro");
    chmod(tree.Path(dir + "/LOCKED.TXT").c_str(), 0444);
    ASSERT_EQ(mkfifo(tree.Path(dir + "/PIPE.DAT").c_str(), 0644), 0);
    ASSERT_EQ(symlink("F00001.TXT", tree.Path(dir + "/TOFILE.LNK").c_str()), 0);
    ASSERT_EQ(symlink("SUBDIR", tree.Path(dir + "/TODIR").c_str()), 0);
    ASSERT_EQ(symlink("NOWHERE", tree.Path(dir + "/DANGLING.LNK").c_str()), 0);
  }

};

TEST_F(DirectoryCacheTest, EverySettingReturnsTheSameEntries) {
  MakeHostileArea("AREA1", 1500);
  MakeHostileArea("Area2", 40);
  MakeHostileArea("AREA3", 700);
  const char* const patterns[] = {"*.*", "*.ZIP", "F000??.TXT", "?0001*.*", "TWIN.TXT", "*", "NOSUCH.*"};

  Use({false, 1});
  std::vector<std::string> expected;
  for (const char* area : {"C:\\AREA1\\", "C:\\AREA2\\", "C:\\AREA3\\"}) {
    for (const char* pattern : patterns) {
      expected.push_back(Listing(std::string(area) + pattern, kListing));
      expected.push_back(Listing(std::string(area) + pattern, kWithDirs));
    }
  }
  // The twins: the first by host bytes is seen, with its own size.
  EXPECT_NE(expected[0].find("TWIN.TXT 5 "), std::string::npos);
  EXPECT_EQ(expected[0].find("PIPE.DAT"), std::string::npos);
  EXPECT_EQ(expected[0].find("DANGLING.LNK"), std::string::npos);
  EXPECT_NE(expected[0].find("TOFILE.LNK 1 "), std::string::npos);
  EXPECT_NE(expected[1].find("TODIR 0 "), std::string::npos);

  for (const Setting& setting : kSettings) {
    Use(setting);
    // Read ahead as the listing does: the areas planned, then searched in turn.
    host::PlanDirectorySearches({"C:\\AREA1\\", "C:\\AREA2\\", "C:\\AREA3\\"}, {});
    std::size_t at = 0;
    for (const char* area : {"C:\\AREA1\\", "C:\\AREA2\\", "C:\\AREA3\\"}) {
      for (const char* pattern : patterns) {
        EXPECT_EQ(Listing(std::string(area) + pattern, kListing), expected[at++])
            << "cache " << setting.Cache << ", " << setting.Threads << " threads, " << area << pattern;
        EXPECT_EQ(Listing(std::string(area) + pattern, kWithDirs), expected[at++])
            << "cache " << setting.Cache << ", " << setting.Threads << " threads, " << area << pattern;
      }
    }
  }
}

TEST_F(DirectoryCacheTest, ALargeAreaReadOutOfTurnGivesWhatItsSearchGives) {
  // Small areas, then one whose directory is large (long host names fill
  // it), read ahead before the areas in front of it; then the plan is
  // searched in turn, one area left out.
  std::vector<std::string> areas;
  for (int i = 0; i < 40; ++i) {
    const std::string dir = "S" + std::to_string(i);
    for (int k = 0; k < 3; ++k) tree.Write(dir + "/F" + std::to_string(k) + ".ZIP", std::string(i + k, 'x'));
    areas.push_back("C:\\" + dir + "\\");
  }
  for (int i = 0; i < 1500; ++i) tree.Write("LARGE/" + std::string(200, 'n') + std::to_string(i), "");
  MakeHostileArea("LARGE", 300);
  struct stat st;
  ASSERT_EQ(stat(tree.Path("LARGE").c_str(), &st), 0);
  ASSERT_GE(st.st_size, 256 << 10);
  areas.push_back("C:\\LARGE\\");
  areas.push_back("C:\\S0\\");

  Use({false, 1});
  std::vector<std::string> expected;
  for (const std::string& area : areas) expected.push_back(Listing(area + "*.*", kListing));
  for (const Setting& setting : kSettings) {
    Use(setting);
    host::PlanDirectorySearches(areas, {});
    for (std::size_t i = 0; i < areas.size(); ++i) {
      if (i == 7) continue;
      EXPECT_EQ(Listing(areas[i] + "*.*", kListing), expected[i])
          << "cache " << setting.Cache << ", " << setting.Threads << " threads, " << areas[i];
    }
  }
}

TEST_F(DirectoryCacheTest, WhatTheProgramCreatesRenamesOrDeletesIsSeenNext) {
  for (const Setting& setting : kSettings) {
    Use(setting);
    tree.Write("LISTS/OLD.LST", "old");
    host::PlanDirectorySearches({"C:\\LISTS\\"}, {});
    EXPECT_EQ(Listing("C:\\LISTS\\*.*", kListing).substr(0, 8), "OLD.LST ");

    host::TextWriter list;
    ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &list));
    host::WriteText(&list, "12345");
    ASSERT_TRUE(host::CloseTextWrite(&list));
    EXPECT_NE(Listing("C:\\LISTS\\*.*", kListing).find("ALLFILES.LST 5 "), std::string::npos);
    EXPECT_TRUE(host::DirectoryOrFileExists("C:\\LISTS\\ALLFILES.LST"));

    ASSERT_TRUE(host::DeleteFile("C:\\LISTS\\OLD.LST"));
    EXPECT_EQ(Listing("C:\\LISTS\\OLD.LST", kListing), "code 18");
    EXPECT_FALSE(host::DirectoryOrFileExists("C:\\LISTS\\OLD.LST"));

    // A rename tells the cache of both names.
    ASSERT_EQ(std::rename(tree.Path("LISTS/ALLFILES.LST").c_str(), tree.Path("LISTS/RENAMED.LST").c_str()), 0);
    host::internal::EntryChanged(tree.Path("LISTS/ALLFILES.LST"));
    host::internal::EntryChanged(tree.Path("LISTS/RENAMED.LST"));
    EXPECT_EQ(Listing("C:\\LISTS\\*.*", kListing).substr(0, 13), "RENAMED.LST 5");
    std::remove(tree.Path("LISTS/RENAMED.LST").c_str());
    host::internal::EntryChanged(tree.Path("LISTS/RENAMED.LST"));
  }
}

TEST_F(DirectoryCacheTest, WhatAnInterpreterWroteIsSeenAfterIt) {
  tree.Write("interpreter", "#!/bin/sh\nprintf 123 > '" + tree.Path("OUT/NEW.ARC") + "'\n");
  chmod(tree.Path("interpreter").c_str(), 0755);
  tree.MakeDir("OUT");
  for (const Setting& setting : kSettings) {
    Use(setting);
    std::remove(tree.Path("OUT/NEW.ARC").c_str());
    EXPECT_EQ(Listing("C:\\OUT\\*.*", kListing), "code 18");
    EXPECT_FALSE(host::DirectoryOrFileExists("C:\\OUT\\NEW.ARC"));
    ASSERT_EQ(host::RunCommandInterpreter(tree.Path("interpreter"), "/c anything"), host::kStartOk);
    EXPECT_EQ(Listing("C:\\OUT\\*.*", kListing).substr(0, 10), "NEW.ARC 3 ");
    EXPECT_TRUE(host::DirectoryOrFileExists("C:\\OUT\\NEW.ARC"));
  }
}

TEST_F(DirectoryCacheTest, AnOutputDirectoryIsReadWhenSearchedNeverAhead) {
  for (int i = 0; i < 600; ++i) tree.Write("BIG/F" + std::to_string(i) + ".ZIP", "x");
  tree.Write("LOGS/VELLUMEX.LOG", "one line\r\n");
  for (const Setting& setting : kSettings) {
    Use(setting);
    tree.Write("LOGS/VELLUMEX.LOG", "one line\r\n");
    host::PlanDirectorySearches({"C:\\BIG\\", "C:\\LOGS\\"}, {"C:\\LOGS\\VELLUMEX.LOG"});
    // The log grows while the areas before it are listed.
    host::TextWriter log;
    ASSERT_TRUE(host::AppendText("C:\\LOGS\\VELLUMEX.LOG", &log));
    host::WriteText(&log, "and one more\r\n");
    ASSERT_TRUE(host::CloseTextWrite(&log));
    EXPECT_NE(Listing("C:\\BIG\\*.*", kListing).find("code 0"), std::string::npos);
    EXPECT_EQ(Listing("C:\\LOGS\\*.*", kListing).substr(0, 16), "VELLUMEX.LOG 24 ");
  }
}

// The local date of a time stamp is worked out once per hour and thread;
// it must be what the zone library says for every second, across daylight
// saving changes and in zones whose offset is not whole hours.
TEST(PackTimeTest, EqualsTheZoneLibraryEverywhere) {
  const char* const zones[] = {"UTC", "Europe/Berlin", "Asia/Kolkata", "Australia/Lord_Howe",
                               "America/St_Johns", "Europe/Amsterdam", "right/UTC"};
  for (const char* zone : zones) {
    const std::string file = std::string("/usr/share/zoneinfo/") + zone;
    if (access(file.c_str(), R_OK) != 0 && std::string(zone) != "UTC") continue;
    setenv("TZ", zone, 1);
    tzset();
    // Around the spring and autumn changes of 2024 (and the years near 1980
    // and 2107), in steps that hit every minute and both halves of an hour.
    const std::int64_t starts[] = {UtcSeconds(2024, 3, 29), UtcSeconds(2024, 10, 25), UtcSeconds(2024, 4, 5),
                                   UtcSeconds(1979, 12, 31), UtcSeconds(2107, 12, 30), UtcSeconds(1937, 6, 30)};
    for (const std::int64_t start : starts) {
      for (std::int64_t t = start; t < start + 4 * 86400; t += 317) {
        time_t when = static_cast<time_t>(t);
        struct tm local {};
        ASSERT_NE(localtime_r(&when, &local), nullptr);
        const int year = local.tm_year + 1900;
        std::uint32_t expected;
        if (year < 1980) {
          expected = (1u << 21) | (1u << 16);
        } else if (year > 2107) {
          expected = (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
        } else {
          expected = (static_cast<std::uint32_t>(year - 1980) << 25) |
                     (static_cast<std::uint32_t>(local.tm_mon + 1) << 21) |
                     (static_cast<std::uint32_t>(local.tm_mday) << 16) |
                     (static_cast<std::uint32_t>(local.tm_hour) << 11) |
                     (static_cast<std::uint32_t>(local.tm_min) << 5) |
                     static_cast<std::uint32_t>((local.tm_sec > 59 ? 59 : local.tm_sec) / 2);
        }
        ASSERT_EQ(host::PackTime(t), expected) << zone << " at " << t;
      }
    }
    // The clock's date and time too.
    host::SetFixedClock(UtcSeconds(2024, 3, 31, 0, 59, 59));
    for (std::int64_t t = UtcSeconds(2024, 3, 30, 22); t < UtcSeconds(2024, 3, 31, 3); t += 599) {
      host::SetFixedClock(t);
      time_t when = static_cast<time_t>(t);
      struct tm local {};
      localtime_r(&when, &local);
      const host::DosDate date = host::GetDate();
      const host::DosTime now = host::GetTime();
      ASSERT_EQ(date.Year, local.tm_year + 1900) << zone << " at " << t;
      ASSERT_EQ(date.Month, local.tm_mon + 1) << zone << " at " << t;
      ASSERT_EQ(date.Day, local.tm_mday) << zone << " at " << t;
      ASSERT_EQ(date.DayOfWeek, local.tm_wday) << zone << " at " << t;
      ASSERT_EQ(now.Hour, local.tm_hour) << zone << " at " << t;
      ASSERT_EQ(now.Minute, local.tm_min) << zone << " at " << t;
      ASSERT_EQ(now.Second, local.tm_sec > 59 ? 59 : local.tm_sec) << zone << " at " << t;
    }
    host::SetFixedClock(std::nullopt);
  }
  setenv("TZ", "UTC", 1);
  tzset();
}

}  // namespace
