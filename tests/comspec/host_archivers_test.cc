// Packing a list with the real host archivers: the archive holds the list
// alone, under its bare name, built in the directory Vellumex names; an
// archive is never deleted or added to.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "comspec/host_archivers.h"
#include "comspec/interpreter_command.h"
#include "comspec/unpacked_archive.h"
#include "platform/host.h"
#include "support/temp_tree.h"

namespace {

// D: is mapped to the lists directory inside C:, so D:\Allfiles.Lst and C:\Lists\Allfiles.Lst are
// one file under two names. Several tests rely on this to check that paths are compared by the
// file they reach and not by their text.
class HostArchiversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bad;
    // Requests carry no drive mapping of their own, so it has to be in place before a test runs
    // one.
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree.Root() + ";D=" + tree.Path("lists"), true,
                                      tree.Root(), &bad));
    tree.Write("lists/Allfiles.Lst", kList);
  }

  // Fills in the request directly, without the command parser, so that these tests cover the
  // packing alone.
  ArchiveRequest Request(HostArchiver archiver, const std::string& archive,
                         const std::string& list = "C:\\LISTS\\ALLFILES.LST") {
    ArchiveRequest request;
    request.Program = "TEST";
    request.Archiver = archiver;
    request.ArchivePath = archive;
    request.ListPath = list;
    request.DiscardOutput = true;
    return request;
  }

  // Carriage returns and bytes above 127 are in the list so that a text conversion on the way in
  // or out of an archive would make the comparison fail.
  const std::string kList = "Master list\r\n\xC9\xCD\xBB\r\n";
  TempTree tree;
};

struct Kind {
  HostArchiver Archiver;
  const char* ArchiveFile;
};
// One entry for each host archiver the requests can name; tests that loop over it must leave the
// tree fit for the next round.
const Kind kKinds[] = {
    {HostArchiver::Zip, "Allfiles.Zip"},
    {HostArchiver::Lha, "Allfiles.Lzh"},
    {HostArchiver::Arc, "Allfiles.Arc"},
};

TEST_F(HostArchiversTest, TheArchiveHoldsTheListAloneUnderItsBareName) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.ArchiveFile);
    std::string message;
    // The archive in another directory, named through another drive.
    tree.MakeDir("out");
    const int status = RunArchiveRequest(
        Request(kind.Archiver, std::string("C:\\Out\\") + kind.ArchiveFile, "d:\\allfiles.lst"), &message);
    EXPECT_EQ(status, 0) << message;
    EXPECT_EQ(message, "");
    const std::string archive = tree.Path(std::string("out/") + kind.ArchiveFile);
    EXPECT_EQ(UnpackedArchive(kind.Archiver, archive),
              (std::map<std::string, std::string>{{"Allfiles.Lst", kList}}));
    EXPECT_EQ(ArchiveMembers(kind.Archiver, archive), std::vector<std::string>{"Allfiles.Lst"});
    EXPECT_EQ(tree.Read("lists/Allfiles.Lst"), kList);
  }
}

// Vellumex starts it in the private directory it names, with the list
// linked in there: the new archive is built there under the archive's
// name from that link, and the previous one stays as it is. What stands
// at the list's name in its own directory meanwhile is not packed.
TEST_F(HostArchiversTest, TheArchiveIsBuiltInTheDirectoryVellumexNames) {
  const std::filesystem::path started_in = std::filesystem::current_path();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.ArchiveFile);
    tree.Write(std::string("lists/") + kind.ArchiveFile, "previous archive");
    tree.MakeDir("staging");
    // A hard link, so the staging name goes on referring to this file's data whatever later
    // happens to the name in lists. The assertion comes before the process changes directory, so a
    // failure here leaves nothing to undo.
    ASSERT_EQ(link(tree.Path("lists/Allfiles.Lst").c_str(), tree.Path("staging/Allfiles.Lst").c_str()), 0);
    // The other text is written under its own name and then renamed over the list. Writing
    // straight to Allfiles.Lst could change the very file the staging link shares, and the test
    // could no longer tell which of the two was packed.
    tree.Write("lists/Other.Lst", "not the list\r\n");
    std::filesystem::rename(tree.Path("lists/Other.Lst"), tree.Path("lists/Allfiles.Lst"));
    // Both are needed: the variable names the directory and the process must already be in it.
    std::filesystem::current_path(tree.Path("staging"));
    setenv("VELLUMEX_ARCHIVE_DIRECTORY", tree.Path("staging").c_str(), 1);
    std::string message;
    const int status =
        RunArchiveRequest(Request(kind.Archiver, std::string("C:\\LISTS\\") + kind.ArchiveFile), &message);
    // The variable and the present directory belong to the whole process, so they are put back
    // before the checks, ahead of the next round and of other tests.
    unsetenv("VELLUMEX_ARCHIVE_DIRECTORY");
    std::filesystem::current_path(started_in);
    EXPECT_EQ(status, 0) << message;
    EXPECT_EQ(tree.Read(std::string("lists/") + kind.ArchiveFile), "previous archive");
    EXPECT_EQ(UnpackedArchive(kind.Archiver, tree.Path(std::string("staging/") + kind.ArchiveFile)),
              (std::map<std::string, std::string>{{"Allfiles.Lst", kList}}));
    // The staging link goes first, then the list gets its own text back for the next archiver.
    std::filesystem::remove_all(tree.Path("staging"));
    tree.Write("lists/Allfiles.Lst", kList);
  }
}

// Only there: a directory named that is not the present one (its name
// taken over since it was entered) or one without the list builds nothing.
TEST_F(HostArchiversTest, NothingIsBuiltOutsideTheDirectoryVellumexStartedItIn) {
  const std::filesystem::path started_in = std::filesystem::current_path();
  struct Case {
    const char* Present;
    const char* Named;
    const char* Message;
  };
  // In the first case the named directory does hold the list, but the process stands in another
  // one. In the second the two agree, but the list was not linked in, and the copy that still
  // exists in lists must not be used instead.
  const Case cases[] = {
      {"elsewhere", "staging", "is not the present directory"},
      {"staging", "staging", "cannot read the file 'C:\\LISTS\\ALLFILES.LST'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Present);
    tree.MakeDir("staging");
    tree.MakeDir("elsewhere");
    if (std::string(c.Present) != "staging") {
      ASSERT_EQ(link(tree.Path("lists/Allfiles.Lst").c_str(), tree.Path("staging/Allfiles.Lst").c_str()), 0);
    }
    std::filesystem::current_path(tree.Path(c.Present));
    setenv("VELLUMEX_ARCHIVE_DIRECTORY", tree.Path(c.Named).c_str(), 1);
    std::string message;
    const int status = RunArchiveRequest(Request(HostArchiver::Zip, "C:\\LISTS\\Allfiles.Zip"), &message);
    unsetenv("VELLUMEX_ARCHIVE_DIRECTORY");
    std::filesystem::current_path(started_in);
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    // Looks in the named directory, the present one and the archive's own, as a wrong fallback
    // could have built it in any of the three.
    EXPECT_FALSE(std::filesystem::exists(tree.Path("staging/Allfiles.Zip")));
    EXPECT_FALSE(std::filesystem::exists(tree.Path("elsewhere/Allfiles.Zip")));
    EXPECT_FALSE(std::filesystem::exists(tree.Path("lists/Allfiles.Zip")));
    std::filesystem::remove_all(tree.Path("staging"));
    std::filesystem::remove_all(tree.Path("elsewhere"));
  }
}

// Without one, an archive in the way is neither added to nor deleted.
TEST_F(HostArchiversTest, AnArchiveInTheWayIsLeftAloneAndRefused) {
  tree.Write("lists/Other.Txt", "another file\r\n");
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.ArchiveFile);
    std::string message;
    const std::string dos_archive = std::string("C:\\Lists\\") + kind.ArchiveFile;
    // The first archive is a real one holding another file, the kind these archivers would readily
    // add a member to. The second request packs a different list, so an addition would change the
    // bytes compared below.
    ASSERT_EQ(RunArchiveRequest(Request(kind.Archiver, dos_archive, "C:\\Lists\\Other.Txt"), &message), 0)
        << message;
    const std::string archive = tree.Path(std::string("lists/") + kind.ArchiveFile);
    const std::string before = tree.Read(std::string("lists/") + kind.ArchiveFile);
    EXPECT_EQ(RunArchiveRequest(Request(kind.Archiver, dos_archive), &message), 1);
    EXPECT_NE(message.find("exists already"), std::string::npos) << message;
    EXPECT_EQ(tree.Read(std::string("lists/") + kind.ArchiveFile), before);
  }
  // A directory under the archive's name counts as being in the way, just as a file does.
  tree.MakeDir("lists/Dir.Zip");
  std::string message;
  EXPECT_EQ(RunArchiveRequest(Request(HostArchiver::Zip, "C:\\Lists\\Dir.Zip"), &message), 1);
  EXPECT_NE(message.find("exists already"), std::string::npos) << message;
}

TEST_F(HostArchiversTest, PathsThatDoNotServeAreRefusedAndTheListKept) {
  struct Case {
    const char* Archive;
    const char* List;
  };
  // The last two cases would have the archive written over the list it is made from. The second of
  // them is caught only if both paths are resolved first: D:\Allfiles.Lst and
  // C:\Lists\Allfiles.Lst differ as text.
  const Case cases[] = {
      {"C:\\Lists\\Allfiles.Zip", "C:\\Lists\\Missing.Lst"},  // no such list
      {"C:\\Lists\\Allfiles.Zip", "C:\\Lists"},               // a directory
      {"C:\\Nowhere\\Allfiles.Zip", "C:\\Lists\\Allfiles.Lst"},
      {"Q:\\Allfiles.Zip", "C:\\Lists\\Allfiles.Lst"},        // unmapped drive
      {"C:\\LISTS\\ALLFILES.LST", "C:\\Lists\\Allfiles.Lst"},  // the list itself
      {"D:\\Allfiles.Lst", "C:\\Lists\\Allfiles.Lst"},         // the same, by another drive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Archive) + " " + c.List);
    std::string message;
    EXPECT_EQ(RunArchiveRequest(Request(HostArchiver::Zip, c.Archive, c.List), &message), 1);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(tree.Read("lists/Allfiles.Lst"), kList);
  }
  EXPECT_FALSE(tree.Exists("lists/Allfiles.Zip"));
}

// arc would ask on its standard input whether to cut the name, forever.
TEST_F(HostArchiversTest, ANameTooLongForArcIsRefusedAtOnce) {
  // Allfiles.List has 8 + 1 + 4 = 13 characters, one more than arc takes; Abcdefgh.Lst has 8 + 1 +
  // 3 = 12 and is packed below.
  tree.Write("lists/Allfiles.List", kList);
  tree.Write("lists/Abcdefgh.Lst", kList);
  std::string message;
  EXPECT_EQ(RunArchiveRequest(Request(HostArchiver::Arc, "C:\\Lists\\Allfiles.Arc", "C:\\Lists\\Allfiles.List"),
                              &message),
            1);
  EXPECT_NE(message.find("Allfiles.List"), std::string::npos) << message;
  EXPECT_FALSE(tree.Exists("lists/Allfiles.Arc"));
  // Twelve characters fit.
  message.clear();
  EXPECT_EQ(RunArchiveRequest(Request(HostArchiver::Arc, "C:\\Lists\\Abcdefgh.Arc", "C:\\Lists\\Abcdefgh.Lst"),
                              &message),
            0)
      << message;
  EXPECT_EQ(ArchiveMembers(HostArchiver::Arc, tree.Path("lists/Abcdefgh.Arc")),
            std::vector<std::string>{"Abcdefgh.Lst"});
}

// The archivers reach the bare name in different ways. zip gets the full path and drops the
// directories through -j, with -nw turning its own wildcard matching off; arc gets the full path
// with no option. lha gets the bare name only, so it must be started in the list's directory, /b/c
// here, and needs the archive's path to be absolute.
TEST(HostArchiverArguments, KeepTheListsBareNameInTheArchive) {
  EXPECT_EQ(HostArchiverArguments(HostArchiver::Zip, "/a/L.Zip", "/b/L.Lst", "L.Lst"),
            (std::vector<std::string>{"zip", "-j", "-nw", "/a/L.Zip", "/b/L.Lst"}));
  EXPECT_EQ(HostArchiverArguments(HostArchiver::Lha, "/a/L.Lzh", "/b/c/L.Lst", "L.Lst"),
            (std::vector<std::string>{"lha", "a", "/a/L.Lzh", "L.Lst"}));
  EXPECT_EQ(HostArchiverArguments(HostArchiver::Arc, "/a/L.Arc", "/b/L.Lst", "L.Lst"),
            (std::vector<std::string>{"arc", "a", "/a/L.Arc", "/b/L.Lst"}));
}

}  // namespace
