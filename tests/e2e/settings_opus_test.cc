// Areas from the Opus area files, read by the real program.
#include <filesystem>

#include "e2e/settings_run_fixture.h"
#include "support/opus_area_file.h"

namespace {

std::string OpusFile(const std::string& path) { return OpusAreaFile(path, 300, '\x01', '\x02'); }

// Adds an Opus directory to the tree and a configuration that takes its areas from there. Tests
// supply just the numbered area files.
class SettingsOpus : public SettingsRun {
 protected:
  // The base SetUp has to run too: it makes LISTS and the FILES\A and FILES\B directories that the
  // area files point to.
  void SetUp() override {
    SettingsRun::SetUp();
    tree.Write("OPUS/SYSTEM.BBS", std::string(200, '\0'));
    // The AREA line is there to be displaced. SYSTEMBBS puts the Opus areas in its place, even
    // when it finds none, as NoFirstAreaFileLeavesNoArea shows.
    Config(
        "OUTFILE C:\\LISTS\\ALL.LST\r\n"
        "NOSPACECHECK\r\n"
        "AREA C:\\FILES\\B Replaced by the Opus areas\r\n"
        "SYSTEMBBS c:\\opus\r\n");
  }
  void Opus(int n, const std::string& bytes) { tree.Write("OPUS/SYSTEM" + std::to_string(n) + ".BBS", bytes); }

  // Returns each progress line without its line end. If the last one has no LF, the length becomes
  // huge and substr simply takes the rest.
  static std::vector<std::string> ProgressLines(const std::string& output) {
    std::vector<std::string> lines;
    for (std::size_t pos = output.find("PROCESSING: "); pos != std::string::npos;
         pos = output.find("PROCESSING: ", pos + 1))
      lines.push_back(output.substr(pos, output.find('\n', pos) - pos));
    return lines;
  }
};

TEST_F(SettingsOpus, GapInTheNumberingEndsTheScanAndShortFilesArePassedOver) {
  // Numbers 2 and 3 are unusable but present, so the scan goes on to 4. Number 5 is absent and
  // ends it. Had 6 been read, its missing directory would have stopped the run with code 1.
  Opus(1, OpusFile("C:\\FILES\\A\\"));
  Opus(2, std::string(180, '\x01'));  // too short to hold the path field
  Opus(3, OpusFile("\\FILES\\B"));    // no drive letter
  Opus(4, OpusFile("c:\\files\\b"));
  Opus(6, OpusFile("C:\\FILES\\GONE"));  // after the gap: never read
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // Area A holds the five-byte ONE.TXT; its FILES.BBS is not counted. B is empty but still listed,
  // and its path gains the closing backslash it lacked.
  const std::vector<std::string> expected = {
      "PROCESSING: C:\\Files\\A\\ ........................... Files=00001 Bytes=000000005",
      "PROCESSING: C:\\Files\\B\\ ........................... Files=00000 Bytes=000000000",
  };
  EXPECT_EQ(ProgressLines(result.Output), expected);
}

TEST_F(SettingsOpus, InvalidOpusDirectoryStopsTheRunBeforeAnyList) {
  Opus(1, OpusFile("C:\\FILES\\A\\"));
  Opus(2, OpusFile("C:\\FILES\\GONE\\"));
  Opus(3, OpusFile("C:\\"));
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  // The comparison of the whole output also proves that the valid first area was not processed:
  // areas are all checked before work on them starts.
  EXPECT_EQ(result.Output, Console({kReading, "", "Invalid Directory 'C:\\Files\\Gone' in SYSTEM2.BBS File.",
                                    "Drive C: is the host directory '" + tree.Root() + "'."}));
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
}

TEST_F(SettingsOpus, MissingSystemBbs) {
  std::filesystem::remove(tree.Path("OPUS/SYSTEM.BBS"));
  // A usable SYSTEM1.BBS does not help when SYSTEM.BBS itself is gone.
  Opus(1, OpusFile("C:\\FILES\\A\\"));
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, Console({kReading, "", "Unable to Find or Read from Opus System.Bbs files."}));
  EXPECT_FALSE(tree.Exists("LISTS/All.Lst"));
}

TEST_F(SettingsOpus, NoFirstAreaFileLeavesNoArea) {
  // The scan starts at 1, so the missing first file is already the gap and SYSTEM2.BBS is not
  // reached.
  Opus(2, OpusFile("C:\\FILES\\A\\"));
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 1);
  const std::string tail = "No File Area Directories were specified.\n";
  ASSERT_GE(result.Output.size(), tail.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - tail.size()), tail);
  EXPECT_TRUE(ProgressLines(result.Output).empty());
}

}  // namespace
