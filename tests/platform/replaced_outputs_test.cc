// Outputs replaced whole: a file written through CreateText appears only
// when closed, keeps the host name, mode and group of the one it replaces,
// never writes through a link; an archive's previous version waits aside;
// signals and killed runs leave no hidden file behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/end_to_end.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

namespace {

class ReplacedOutputsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    tree.MakeDir("LISTS");
  }

  bool Replace(const std::string& dos_path, const std::string& text) {
    host::TextWriter writer;
    if (!host::CreateText(dos_path, &writer)) return false;
    host::WriteText(&writer, text);
    return host::CloseTextWrite(&writer);
  }

  struct stat Stat(const std::string& relative) {
    struct stat st {};
    EXPECT_EQ(lstat(tree.Path(relative).c_str(), &st), 0) << relative;
    return st;
  }

};

TEST_F(ReplacedOutputsTest, TheFileChangesOnlyWhenItsReplacementIsClosed) {
  tree.Write("LISTS/allfiles.lst", "previous");
  host::TextWriter writer;
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &writer));
  host::WriteText(&writer, std::string(200000, 'n'));
  EXPECT_EQ(tree.Read("LISTS/allfiles.lst"), "previous");
  // The stand-in is a dot-file beside it, which no directory search shows.
  ASSERT_EQ(tree.Entries("LISTS").size(), 2u);
  EXPECT_EQ(tree.Entries("LISTS")[0].rfind(".allfiles.lst.", 0), 0u);
  EXPECT_TRUE(host::CloseTextWrite(&writer));
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>({"allfiles.lst"}));
  EXPECT_EQ(tree.Read("LISTS/allfiles.lst"), std::string(200000, 'n'));
}

TEST_F(ReplacedOutputsTest, AReplacementGivenUpLeavesThePreviousFile) {
  tree.Write("LISTS/Allfiles.Lst", "previous");
  {
    host::TextWriter writer;
    ASSERT_TRUE(host::CreateText("C:\\LISTS\\ALLFILES.LST", &writer));
    host::WriteText(&writer, "half a list");
  }  // a fatal error: the writer goes without being closed
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>({"Allfiles.Lst"}));
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), "previous");

  host::TextWriter writer;
  ASSERT_TRUE(host::CreateText("C:\\LISTS\\NEW.LST", &writer));
  host::DiscardTextWrite(&writer);
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>({"Allfiles.Lst"}));
}

TEST_F(ReplacedOutputsTest, AnExistingFileKeepsItsNameModeAndGroupANewOneTheUmasksMode) {
  tree.Write("LISTS/ALLFILES.LST", "previous");
  ASSERT_EQ(chmod(tree.Path("LISTS/ALLFILES.LST").c_str(), 0664), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(tree.Path("LISTS/ALLFILES.LST").c_str(), static_cast<uid_t>(-1), 4321), 0);
  }
  const gid_t group = Stat("LISTS/ALLFILES.LST").st_gid;
  const mode_t saved = umask(027);
  EXPECT_TRUE(Replace("C:\\LISTS\\Allfiles.Lst", "new"));
  EXPECT_TRUE(Replace("C:\\LISTS\\Newfiles.Lst", "new"));
  umask(saved);
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>({"ALLFILES.LST", "Newfiles.Lst"}));
  EXPECT_EQ(Stat("LISTS/ALLFILES.LST").st_mode & 07777, 0664u);
  EXPECT_EQ(Stat("LISTS/ALLFILES.LST").st_gid, group);
  if (root) {
    EXPECT_EQ(group, 4321u);
  }
  EXPECT_EQ(Stat("LISTS/Newfiles.Lst").st_mode & 07777, 0640u);
}

TEST_F(ReplacedOutputsTest, ALinkIsReplacedNeverWrittenThrough) {
  tree.Write("outside/target.txt", "outside");
  ASSERT_EQ(symlink(tree.Path("outside/target.txt").c_str(), tree.Path("LISTS/SYM.LST").c_str()), 0);
  ASSERT_EQ(link(tree.Path("outside/target.txt").c_str(), tree.Path("LISTS/HARD.LST").c_str()), 0);
  EXPECT_TRUE(Replace("C:\\LISTS\\SYM.LST", "symbolic"));
  EXPECT_TRUE(Replace("C:\\LISTS\\HARD.LST", "hard"));
  EXPECT_EQ(tree.Read("outside/target.txt"), "outside");
  EXPECT_TRUE(S_ISREG(Stat("LISTS/SYM.LST").st_mode));
  EXPECT_EQ(tree.Read("LISTS/SYM.LST"), "symbolic");
  EXPECT_EQ(tree.Read("LISTS/HARD.LST"), "hard");

  // A dangling link, a link to a directory and a read-only file are no
  // list that can be made; nothing changes.
  ASSERT_EQ(symlink(tree.Path("nowhere").c_str(), tree.Path("LISTS/DANGLING.LST").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("outside").c_str(), tree.Path("LISTS/DIR.LST").c_str()), 0);
  tree.Write("LISTS/READONLY.LST", "kept");
  ASSERT_EQ(chmod(tree.Path("LISTS/READONLY.LST").c_str(), 0444), 0);
  host::TextWriter writer;
  for (const char* name : {"C:\\LISTS\\DANGLING.LST", "C:\\LISTS\\DIR.LST", "C:\\LISTS\\READONLY.LST"}) {
    EXPECT_FALSE(host::CreateText(name, &writer)) << name;
  }
  EXPECT_FALSE(tree.Exists("nowhere"));
  EXPECT_EQ(tree.Read("LISTS/READONLY.LST"), "kept");
  EXPECT_EQ(tree.Entries("LISTS"),
            std::vector<std::string>({"DANGLING.LST", "DIR.LST", "HARD.LST", "READONLY.LST", "SYM.LST"}));
}

TEST_F(ReplacedOutputsTest, WhatAKilledRunLeftIsClearedByTheNextReplacement) {
  tree.Write("LISTS/Allfiles.Lst", "previous");
  tree.Write("LISTS/.ALLFILES.LST.99999.vellumex-new", "a killed run's half list");
  tree.Write("LISTS/.Newfiles.Lst.99999.vellumex-new", "another list's: stays for its own run");
  tree.Write("LISTS/.Allfiles.Lst.notapid.vellumex-new", "not one of ours");
  EXPECT_TRUE(Replace("C:\\LISTS\\ALLFILES.LST", "new"));
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>({".Allfiles.Lst.notapid.vellumex-new",
                                                        ".Newfiles.Lst.99999.vellumex-new", "Allfiles.Lst"}));
}

// The private directories a killed archiver left: removed with what is in
// them, never through a link, and only when they are still the run's own
// (its user's, mode 0700); a planted tree is left alone.
TEST_F(ReplacedOutputsTest, WhatAKilledArchiverLeftInItsPrivateDirectoryGoesAPlantedTreeStays) {
  tree.Write("outside/keep.txt", "outside");
  const std::string own = "LISTS/.Allfiles.Zip.0123456789abc.vellumex-dir";
  tree.Write(own + "/ziAbCdEf", "zip's temporary file");
  tree.Write(own + "/deeper/Allfiles.Zip", "half an archive");
  ASSERT_EQ(symlink(tree.Path("outside").c_str(), tree.Path(own + "/away").c_str()), 0);
  ASSERT_EQ(chmod(tree.Path(own).c_str(), 0700), 0);
  const std::string open_mode = "LISTS/.ALLFILES.ZIP.1.vellumex-dir";
  tree.Write(open_mode + "/planted", "not ours to clear");
  ASSERT_EQ(chmod(tree.Path(open_mode).c_str(), 0755), 0);
  std::vector<std::string> left = {".ALLFILES.ZIP.1.vellumex-dir"};
  if (geteuid() == 0) {
    const std::string others = "LISTS/.Allfiles.Zip.2.vellumex-dir";
    tree.Write(others + "/planted", "another user's");
    ASSERT_EQ(chmod(tree.Path(others).c_str(), 0700), 0);
    ASSERT_EQ(chown(tree.Path(others).c_str(), 65534, 65534), 0);
    left.push_back(".Allfiles.Zip.2.vellumex-dir");
  }
  host::ClearLeftovers("C:\\LISTS\\ALLFILES.ZIP");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(tree.Entries("LISTS"), left);
  EXPECT_EQ(tree.Read("outside/keep.txt"), "outside");
  EXPECT_EQ(tree.Read(open_mode + "/planted"), "not ours to clear");
}

TEST_F(ReplacedOutputsTest, APreviousOutputWaitsAsideUntilTheNewOnePassed) {
  const std::string archive = "C:\\LISTS\\ALLFILES.ZIP";
  // Passed: the new archive takes the previous one's name and mode.
  tree.Write("LISTS/allfiles.zip", "old");
  ASSERT_EQ(chmod(tree.Path("LISTS/allfiles.zip").c_str(), 0640), 0);
  host::SetAsideOutput aside;
  host::SetAsidePrevious(archive, &aside);
  EXPECT_TRUE(aside.Moved);
  EXPECT_FALSE(host::DirectoryOrFileExists(archive));
  tree.Write("LISTS/Allfiles.Zip", "new");  // as the archiver spells it
  ASSERT_EQ(chmod(tree.Path("LISTS/Allfiles.Zip").c_str(), 0600), 0);
  host::KeepNewOutput(archive, &aside);
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>({"allfiles.zip"}));
  EXPECT_EQ(tree.Read("LISTS/allfiles.zip"), "new");
  EXPECT_EQ(Stat("LISTS/allfiles.zip").st_mode & 07777, 0640u);

  // Failed: what the archiver left goes, the previous one comes back.
  host::SetAsidePrevious(archive, &aside);
  tree.Write("LISTS/Allfiles.Zip", "broken");
  host::PutBackPrevious(archive, &aside);
  EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>({"allfiles.zip"}));
  EXPECT_EQ(tree.Read("LISTS/allfiles.zip"), "new");

  // No previous one: a new archive gets the umask's mode, whatever the
  // archiver gave it (arc makes 0600 files).
  std::filesystem::remove(tree.Path("LISTS/allfiles.zip"));
  const mode_t saved = umask(022);
  host::SetAsidePrevious(archive, &aside);
  EXPECT_FALSE(aside.Moved);
  tree.Write("LISTS/Allfiles.Zip", "first");
  ASSERT_EQ(chmod(tree.Path("LISTS/Allfiles.Zip").c_str(), 0600), 0);
  host::KeepNewOutput(archive, &aside);
  umask(saved);
  EXPECT_EQ(Stat("LISTS/Allfiles.Zip").st_mode & 07777, 0644u);

  // A read-only previous archive is not moved, and not removed on failure.
  ASSERT_EQ(chmod(tree.Path("LISTS/Allfiles.Zip").c_str(), 0444), 0);
  host::SetAsidePrevious(archive, &aside);
  EXPECT_FALSE(aside.Moved);
  host::PutBackPrevious(archive, &aside);
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Zip"), "first");
}

// A signal ends the run with exit code 1 after the clean-up: the lists
// being written go, an archive set aside comes back.
TEST_F(ReplacedOutputsTest, ASignalRemovesTheTemporaryOutputsAndEndsWithCodeOne) {
  tree.Write("LISTS/Allfiles.Lst", "previous list");
  tree.Write("LISTS/Allfiles.Zip", "previous archive");
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    EXPECT_EXIT(
        {
          host::PrepareProcess();
          static host::TextWriter list;
          static host::SetAsideOutput aside;
          if (!host::CreateText("C:\\LISTS\\ALLFILES.LST", &list)) std::_Exit(9);
          host::WriteText(&list, std::string(100000, 'x'));
          host::SetAsidePrevious("C:\\LISTS\\ALLFILES.ZIP", &aside);
          if (!aside.Moved) std::_Exit(9);
          // Sent to the process, as from outside: one thread of its own
          // takes it, while this one goes on waiting.
          kill(getpid(), signal_number);
          for (;;) pause();
        },
        ::testing::ExitedWithCode(kStoppedRunExitCode), "");
    EXPECT_EQ(tree.Entries("LISTS"), std::vector<std::string>({"Allfiles.Lst", "Allfiles.Zip"}));
    EXPECT_EQ(tree.Read("LISTS/Allfiles.Lst"), "previous list");
    EXPECT_EQ(tree.Read("LISTS/Allfiles.Zip"), "previous archive");
  }
}

TEST_F(ReplacedOutputsTest, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  EXPECT_EXIT(
      {
        close(0);
        close(1);
        close(2);
        host::PrepareProcess();
        struct stat null_device;
        struct stat st;
        if (stat("/dev/null", &null_device) != 0) std::_Exit(9);
        for (int descriptor = 0; descriptor <= 2; ++descriptor) {
          if (fstat(descriptor, &st) != 0 || st.st_rdev != null_device.st_rdev) std::_Exit(10 + descriptor);
        }
        // The next file opened gets a descriptor of its own.
        const int handle = open(".", O_RDONLY);
        std::_Exit(handle > 2 ? 0 : 20);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
