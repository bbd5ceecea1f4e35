// The switch parser on arbitrary argument words: the input, split at NUL
// bytes, is argv[1...]; the words go through the command-tail split, the
// pre-scan and the full parse, and then through the expansions the driver
// makes of the names they set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lists/archive.h"
#include "platform/host.h"
#include "run/dos_path.h"
#include "run/run_state.h"
#include "settings/switches.h"

namespace {

std::vector<std::string> SplitAtNul(const std::string& bytes) {
  std::vector<std::string> words;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = bytes.find('\0', at);
    words.push_back(bytes.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return words;
}

void ExpandName(PathText& name) {
  name = ProperCase(ExpandPath(name));
  const PathParts parts = SplitPath(name);
  fuzz::Expect(parts.Name.size() <= 8 && parts.Extension.size() <= 4, "a name part longer than its field");
  (void)ArchiveName(parts.Name, "ZIP");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string console;
  fuzz::PrepareHost(&console);
  // Very many words only hit the argument count at once.
  if (size > 4096) return 0;

  std::vector<std::string> args = SplitAtNul(fuzz::Bytes(data, size));
  std::vector<char*> argv;
  static char program[] = "vellumex";
  argv.push_back(program);
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);

  auto run = fuzz::FreshRun();
  run->Arguments = host::CommandLineWords(static_cast<int>(argv.size() - 1), argv.data());
  for (const std::string& word : run->Arguments) {
    fuzz::Expect(!word.empty(), "an empty argument word");
    for (const char c : word)
      fuzz::Expect(static_cast<unsigned char>(c) > 32, "a separator byte inside a word");
  }
  try {
    PreScanSwitches(*run);
    run->Settings.ConfigFile = ProperCase(ExpandPath(run->Settings.ConfigFile));
    ResetScheduleSettings(run->Settings);
    run->Settings.OutFile = "C:\\LISTS\\ALLFILES.LST";
    ParseSwitches(*run);
    fuzz::Expect(run->Arguments.size() <= 8, "more than eight arguments accepted");
    fuzz::Expect(run->Settings.ScheduleTag.size() <= 12, "a schedule tag of more than 12 characters");
    RunSettings& s = run->Settings;
    ExpandName(s.HeaderFile);
    ExpandName(s.ExtraFile);
    ExpandName(s.OutFile);
    ExpandName(s.LogFile);
    if (s.NewFile) ExpandName(s.NewFileName);
  } catch (const RunStop& stop) {
    fuzz::Expect(stop.ExitCode == 0 || stop.ExitCode == 1, "a switch error with an exit code other than 0 or 1");
  }
  host::SetConsoleCapture(nullptr);
  return 0;
}
