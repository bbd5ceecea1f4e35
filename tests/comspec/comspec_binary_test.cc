// The vellumex-comspec program as Vellumex starts it: one argument
// "/c COMMAND", the drive mapping from VELLUMEX_DRIVES, the archiver's exit
// status as its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "comspec/unpacked_archive.h"
#include "support/run_binary.h"
#include "support/temp_tree.h"

namespace {

// Drive C: is the tree's bbs directory, while the program is started one level above it, in the
// tree's root. C:\Lists\Allfiles.Lst is therefore bbs/lists/Allfiles.Lst, and a file made under a
// bare name would appear beside bbs.
class ComspecBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override { tree.Write("bbs/lists/Allfiles.Lst", "Master list\r\n"); }

  // Hands the whole command over as a single argument, so the program itself has to split it into
  // words. PATH is set only when a test wants to decide which archivers can be found.
  RunResult Run(const std::string& argument, const std::string& path = "") {
    RunOptions options;
    options.Program = VELLUMEX_COMSPEC_BINARY;
    options.WorkingDirectory = tree.Root();
    options.Env["VELLUMEX_DRIVES"] = "C=" + tree.Path("bbs");
    if (!path.empty()) options.Env["PATH"] = path;
    return RunProgram({argument}, options);
  }

  // A stand-in archiver named `name` in its own directory: writes its last
  // but one argument (the archive) and exits with `status`.
  std::string FakeArchiver(const std::string& name, int status) {
    const std::string script = "fake/" + name;
    // The loop shifts its arguments through two variables: for "a X.Arc X.Lst" it ends with prev
    // as X.Lst and last2 as X.Arc. The script needs nothing but the shell's own commands, so it
    // still runs when PATH holds only its directory.
    tree.Write(script, "#!/bin/sh\nfor a; do last2=$prev; prev=$a; done\necho made > \"$last2\"\nexit " +
                           std::to_string(status) + "\n");
    chmod(tree.Path(script).c_str(), 0755);
    return tree.Path("fake");
  }

  TempTree tree;
};

// The list is named in another case and with forward slashes, yet its member carries the spelling
// found on disk, Allfiles.Lst.
TEST_F(ComspecBinaryTest, PacksTheListNamedWithDosPaths) {
  const RunResult result = Run("/c PKZIP -a -ex C:\\Lists\\Allfiles.Zip c:/LISTS/allfiles.lst >Nul");
  EXPECT_EQ(result.ExitCode, 0) << result.Errors;
  EXPECT_EQ(result.Output, "");
  EXPECT_EQ(UnpackedArchive(HostArchiver::Zip, tree.Path("bbs/lists/Allfiles.Zip")),
            (std::map<std::string, std::string>{{"Allfiles.Lst", "Master list\r\n"}}));
}

TEST_F(ComspecBinaryTest, WithoutNulTheArchiverSpeaksOnStandardOutput) {
  const RunResult result = Run("/c PKZIP -a -ex C:\\Lists\\Allfiles.Zip C:\\Lists\\Allfiles.Lst");
  EXPECT_EQ(result.ExitCode, 0) << result.Errors;
  EXPECT_NE(result.Output.find("Allfiles.Lst"), std::string::npos) << result.Output;
}

// The last command has a good PKZIP line followed by shell text. If a shell ever read it, touch
// would leave Shell.Ran in the working directory, which is why the tree's root is searched for it
// at the end.
TEST_F(ComspecBinaryTest, CommandsWithoutAHostArchiverExitWith127) {
  const char* commands[] = {
      "/c ZOO a: C:\\Lists\\Allfiles.Zoo C:\\Lists\\Allfiles.Lst >Nul",
      "/c DWC a C:\\Lists\\Allfiles.Dwc C:\\Lists\\Allfiles.Lst >Nul",
      "/c DEL C:\\Lists\\Allfiles.Lst",
      "/c PKZIP -a -ex C:\\Lists\\Allfiles.Zip C:\\Lists\\Allfiles.Lst ; touch Shell.Ran",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    const RunResult result = Run(command);
    EXPECT_EQ(result.ExitCode, 127);
    // A result of 0 from rfind with start 0 means that the text begins with the prefix, not merely
    // that it contains it.
    EXPECT_EQ(result.Errors.rfind("vellumex-comspec: ", 0), 0u) << result.Errors;
    EXPECT_EQ(tree.Read("bbs/lists/Allfiles.Lst"), "Master list\r\n");
  }
  EXPECT_NE(Run("/c ZOO a: C:\\Lists\\Allfiles.Zoo C:\\Lists\\Allfiles.Lst").Errors.find("ZOO"),
            std::string::npos);
  EXPECT_FALSE(tree.Exists("bbs/lists/Allfiles.Zoo"));
  EXPECT_FALSE(tree.Exists("bbs/lists/Allfiles.Dwc"));
  EXPECT_FALSE(tree.Exists("bbs/lists/Allfiles.Zip"));
  EXPECT_FALSE(tree.Exists("Shell.Ran"));
}

// What a failed archiver left stays for Vellumex to clear under its lock:
// the companion deletes no archive.
TEST_F(ComspecBinaryTest, TheExitStatusIsTheArchiversAndNoArchiveIsDeleted) {
  const RunResult ok = Run("/c ARC a C:\\Lists\\Allfiles.Arc C:\\Lists\\Allfiles.Lst >Nul",
                           FakeArchiver("arc", 0));
  EXPECT_EQ(ok.ExitCode, 0) << ok.Errors;
  EXPECT_EQ(tree.Read("bbs/lists/Allfiles.Arc"), "made\n");

  const RunResult failed = Run("/c PAK a C:\\Lists\\Allfiles.Pak C:\\Lists\\Allfiles.Lst >Nul",
                               FakeArchiver("arc", 9));
  EXPECT_EQ(failed.ExitCode, 9);
  EXPECT_EQ(tree.Read("bbs/lists/Allfiles.Pak"), "made\n");
}

// PATH names an empty directory, so the outcome does not depend on whether the host has lha
// installed.
TEST_F(ComspecBinaryTest, AMissingArchiverNamesItsPackage) {
  tree.MakeDir("empty");
  const RunResult result =
      Run("/c LHARC a /m C:\\Lists\\Allfiles.Lzh C:\\Lists\\Allfiles.Lst >Nul", tree.Path("empty"));
  EXPECT_EQ(result.ExitCode, 127);
  EXPECT_NE(result.Errors.find("jlha-utils"), std::string::npos) << result.Errors;
  EXPECT_FALSE(tree.Exists("bbs/lists/Allfiles.Lzh"));
}

// Does without Run, which would put a good mapping in place. The command itself is well formed, so
// the refusal can only come from the mapping, which has a colon where the equals sign belongs.
TEST_F(ComspecBinaryTest, AMalformedDriveMappingIsRefused) {
  RunOptions options;
  options.Program = VELLUMEX_COMSPEC_BINARY;
  options.Env["VELLUMEX_DRIVES"] = "C:/x";
  const RunResult result =
      RunProgram({"/c PKZIP -a -ex C:\\Lists\\Allfiles.Zip C:\\Lists\\Allfiles.Lst"}, options);
  EXPECT_EQ(result.ExitCode, 127);
  EXPECT_NE(result.Errors.find("Invalid VELLUMEX_DRIVES setting 'C:/x'."), std::string::npos)
      << result.Errors;
}

}  // namespace
