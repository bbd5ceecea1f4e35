// The private directory an archive is built in lies in the archive's
// directory, which other users may be allowed to write: they may rename it
// away and put anything at its name at any moment. It is made, entered,
// read and removed through descriptors, and what it takes in or gives out
// is checked to be the run's own file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

namespace {

const char kArchive[] = "C:\\LISTS\\ALLFILES.ZIP";
const char kList[] = "C:\\LISTS\\ALLFILES.LST";

class PrivateDirectoriesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    tree.MakeDir("LISTS");
    tree.MakeDir("other");
    tree.Write("other/Allfiles.Zip", "another archive");
    tree.Write("other/secret.txt", "secret");
  }

  void WriteList(const std::string& text) {
    ASSERT_TRUE(host::CreateText(kList, &list));
    host::WriteText(&list, text);
    ASSERT_TRUE(host::CloseTextWrite(&list));
  }

  host::TextWriter list;  // the list the run wrote

  // The private directory renamed away, and a link to another directory
  // put at its name.
  void TakeOverTheName(const host::SetAsideOutput& aside) {
    ASSERT_EQ(rename(aside.Staging.c_str(), tree.Path("LISTS/moved").c_str()), 0);
    ASSERT_EQ(symlink(tree.Path("other").c_str(), aside.Staging.c_str()), 0);
  }

  unsigned ModeOf(const std::string& relative) {
    struct stat st {};
    EXPECT_EQ(lstat(tree.Path(relative).c_str(), &st), 0) << relative;
    return st.st_mode & 07777;
  }
};

// The interpreter starts in the private directory itself and the new
// archive is taken out of it the same way: the directory the name has come
// to name is neither worked in nor taken from.
TEST_F(PrivateDirectoriesTest, TheArchiverWorksInThePrivateDirectoryWhateverItsNameNames) {
  tree.Write("LISTS/Allfiles.Zip", "previous archive");
  tree.Write("interpreter", "#!/bin/sh\nprintf new > Allfiles.Zip\n");
  ASSERT_EQ(chmod(tree.Path("interpreter").c_str(), 0755), 0);
  const std::filesystem::path started_in = std::filesystem::current_path();
  std::filesystem::current_path(tree.Root());
  host::SetAsideOutput aside;
  ASSERT_TRUE(host::StageNewOutput(kArchive, &aside));
  const std::string staging = aside.Staging;
  TakeOverTheName(aside);
  int status = -1;
  EXPECT_EQ(host::RunCommandInterpreter(tree.Path("interpreter"), "/c PKZIP", &status, &aside), host::kStartOk);
  std::filesystem::current_path(started_in);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tree.Read("LISTS/moved/Allfiles.Zip"), "new");
  EXPECT_TRUE(host::KeepNewOutput(kArchive, &aside));
  EXPECT_EQ(tree.Read("LISTS/Allfiles.Zip"), "new");
  EXPECT_EQ(tree.Entries("other"), (std::vector<std::string>{"Allfiles.Zip", "secret.txt"}));
  EXPECT_EQ(tree.Read("other/Allfiles.Zip"), "another archive");
  // Emptied where it went; the link at its name is not its to remove.
  EXPECT_TRUE(tree.Entries("LISTS/moved").empty());
  EXPECT_TRUE(std::filesystem::is_symlink(staging));
}

// Given up, it is emptied through its descriptor too: the other directory
// keeps all it holds.
TEST_F(PrivateDirectoriesTest, AGivenUpArchiveTakesNothingFromWhereTheNameLeads) {
  host::SetAsideOutput aside;
  ASSERT_TRUE(host::StageNewOutput(kArchive, &aside));
  const std::string staging = aside.Staging;
  tree.Write("LISTS/" + staging.substr(staging.rfind('/') + 1) + "/Allfiles.Zip", "broken");
  TakeOverTheName(aside);
  host::PutBackPrevious(kArchive, &aside);
  EXPECT_EQ(tree.Entries("other"), (std::vector<std::string>{"Allfiles.Zip", "secret.txt"}));
  EXPECT_TRUE(tree.Entries("LISTS/moved").empty());
  EXPECT_TRUE(std::filesystem::is_symlink(staging));
}

// The directory just made is set to 0700 through its descriptor, only
// when it is what the name holds: a link, a file or a directory put there
// instead is left as it is.
TEST_F(PrivateDirectoriesTest, OnlyTheDirectoryJustMadeIsHeldAndSetTo0700) {
  ASSERT_EQ(chmod(tree.Path("other/secret.txt").c_str(), 0644), 0);
  ASSERT_EQ(chmod(tree.Path("other").c_str(), 0755), 0);
  ASSERT_EQ(symlink(tree.Path("other/secret.txt").c_str(), tree.Path("LISTS/to-file").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("other").c_str(), tree.Path("LISTS/to-dir").c_str()), 0);
  tree.Write("LISTS/file", "a file");
  ASSERT_EQ(chmod(tree.Path("LISTS/file").c_str(), 0600), 0);
  tree.MakeDir("LISTS/open-dir");
  ASSERT_EQ(chmod(tree.Path("LISTS/open-dir").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(tree.Path("LISTS/made").c_str(), 0500), 0);
  struct Case {
    const char* Name;
    bool Held;
    const char* Changes;  // the entry whose mode is looked at
    unsigned Mode;        // its mode afterwards
  };
  const Case cases[] = {
      {"to-file", false, "other/secret.txt", 0644},
      {"to-dir", false, "other", 0755},
      {"file", false, "LISTS/file", 0600},
      {"open-dir", false, "LISTS/open-dir", 0755},
      {"made", true, "LISTS/made", 0700},
  };
  const int parent = open(tree.Path("LISTS").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(parent, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const int handle = host::internal::HoldNewDirectory(parent, c.Name);
    EXPECT_EQ(handle >= 0, c.Held);
    if (handle >= 0) close(handle);
    EXPECT_EQ(ModeOf(c.Changes), c.Mode);
  }
  close(parent);
}

// The list goes to the archiver as a link in the private directory, and
// only the very list the run wrote: a link to another file, or another
// file of the run's, put at its name is not taken, and MOVE deletes only
// that list.
TEST_F(PrivateDirectoriesTest, OnlyTheListTheRunWroteIsPlacedForTheArchiver) {
  struct Case {
    const char* What;
    bool Placed;
  };
  const Case cases[] = {{"the list", true}, {"a link", false}, {"another file", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    WriteList("the list\r\n");
    const std::string what = c.What;
    if (what == "a link") {
      ASSERT_EQ(symlink(tree.Path("other/secret.txt").c_str(), tree.Path("LISTS/link").c_str()), 0);
      ASSERT_EQ(rename(tree.Path("LISTS/link").c_str(), tree.Path("LISTS/ALLFILES.LST").c_str()), 0);
    } else if (what == "another file") {
      tree.Write("LISTS/Vellumex.Log", "the log");
      ASSERT_EQ(rename(tree.Path("LISTS/Vellumex.Log").c_str(), tree.Path("LISTS/ALLFILES.LST").c_str()), 0);
    }
    host::SetAsideOutput aside;
    ASSERT_TRUE(host::StageNewOutput(kArchive, &aside));
    const std::string staged = tree.Path("LISTS/" + aside.Staging.substr(aside.Staging.rfind('/') + 1));
    EXPECT_EQ(host::StageInput(kList, list, &aside), c.Placed);
    std::vector<std::string> expected;
    if (c.Placed) expected.push_back("ALLFILES.LST");
    EXPECT_EQ(tree.Entries(staged.substr(tree.Root().size() + 1)), expected);
    if (c.Placed) {
      struct stat list {}, link {};
      ASSERT_EQ(stat(tree.Path("LISTS/ALLFILES.LST").c_str(), &list), 0);
      ASSERT_EQ(lstat((staged + "/ALLFILES.LST").c_str(), &link), 0);
      EXPECT_EQ(link.st_ino, list.st_ino);
    }
    EXPECT_EQ(host::DeleteStagedInput(kList, aside), c.Placed);
    EXPECT_EQ(std::filesystem::exists(tree.Path("LISTS/ALLFILES.LST")), !c.Placed);
    host::PutBackPrevious(kArchive, &aside);
    EXPECT_EQ(tree.Read("other/secret.txt"), "secret");
    std::filesystem::remove(tree.Path("LISTS/ALLFILES.LST"));
  }
}

}  // namespace
