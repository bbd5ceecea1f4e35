#include "settings/switches.h"

#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/run_state.h"

namespace {

constexpr std::size_t kMostArguments = 8;

// One argument taken apart: its option letter (0 when the
// argument is the prefix alone) and the value written after the letter.
struct Switch {
  char Letter = 0;
  std::string Value;
};

// Upper-cases the argument and takes it apart; an argument that does not
// start with "-" or "/" ends the run. Arguments are texts of the usual
// 255-byte limit, so a file name given with a switch is never cut.
Switch TakeApart(const std::string& argument) {
  const std::string text = UpperText(CutToTextLimit(argument));
  Switch result;
  if (text.empty() || (text[0] != '-' && text[0] != '/'))
    FatalError("Command Line Options MUST be preceded with / or -.", 1);
  if (text.size() >= 2) {
    result.Letter = text[1];
    result.Value = text.substr(2);
  }
  return result;
}

void CheckArgumentCount(const RunState& run) {
  if (run.Arguments.size() > kMostArguments) FatalError("Too Many Command Line Options were used.", 1);
}

const char kNoConfigFile[] = "You MUST provide a Config FileName following the -R switch.";

// The switches that both passes apply: -? (the usage screen), -C and -S.
// False for any other letter.
bool ApplyRunWideSwitch(RunSettings& s, const Switch& option) {
  switch (option.Letter) {
    case '?':
      ShowUsage();
    case 'C':
      s.ConfigFile = option.Value;
      return true;
    case 'S':
      s.ScheduleTag = option.Value;
      return true;
    default:
      return false;
  }
}

}  // namespace

LongOption FindLongOption(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return LongOption::None;
  if (arguments[0] == "--help") return LongOption::Help;
  if (arguments[0] == "--version") return LongOption::Version;
  return LongOption::None;
}

void PreScanSwitches(RunState& run) {
  CheckArgumentCount(run);
  if (run.Arguments.empty()) return;

  RunSettings& s = run.Settings;
  for (const std::string& argument : run.Arguments) ApplyRunWideSwitch(s, TakeApart(argument));

  if (s.ConfigFile.empty()) NoteError(run, kNoConfigFile);
  if (s.ScheduleTag.empty()) NoteError(run, "You MUST provide a Schedule Tag following the -S switch.");
}

void ParseSwitches(RunState& run) {
  CheckArgumentCount(run);
  if (run.Arguments.empty()) return;

  RunSettings& s = run.Settings;
  for (const std::string& argument : run.Arguments) {
    const Switch option = TakeApart(argument);
    if (ApplyRunWideSwitch(s, option)) continue;
    switch (option.Letter) {
      case '!':
        s.DebugInfo = true;
        break;
      case 'E':
        s.ExtraFile = option.Value;
        break;
      case 'H':
        s.HeaderFile = option.Value;
        break;
      case 'L':
        s.LogActivity = true;
        s.LogFile = option.Value;
        break;
      case 'N':
        s.NewFile = true;
        s.NewFileName = option.Value;
        break;
      case 'O':
        s.OutFile = option.Value;
        break;
      case 'V':
        s.Verbose = true;
        break;
      default: {
        // The prefix alone has no letter and shows as "'-'".
        const std::string letter = option.Letter ? std::string(1, option.Letter) : std::string();
        NoteError(run, "'-" + letter + "' is an invalid Command Line Option.");
        break;
      }
    }
  }

  if (s.ConfigFile.empty()) NoteError(run, kNoConfigFile);
  if (s.OutFile.empty()) NoteError(run, "The -O switch MUST be followed by a Legal FileName.");
  if (s.LogFile.empty()) NoteError(run, "The -L switch MUST be followed by a Legal FileName.");
  if (s.ExtraFile.empty()) NoteError(run, "You MUST Provide an Input FileName following the -E switch.");
  if (s.HeaderFile.empty()) NoteError(run, "You MUST Provide an Input FileName following the -H switch.");
  if (s.NewFile && !s.FlagNew)
    NoteError(run, "The -N Parameter was selected without the presence of the FLAGNEW keyword.");
  if (s.NewFile && s.NewFileName.empty())
    NoteError(run, "You MUST Provide an Output FileName following the -N Switch.");
}

namespace {

void ShowUsageLines() {
  static const char* const kUsageLines[] = {
      "Syntax/Usage: Vellumex <Switches>",
      "",
      "Switches:",
      "",
      " -?         Display this Syntax Screen, then Exit with nothing done.",
      " -Cconfig   Use this Configuration File instead of VELLUMEX.CFG.",
      " -Efilespec Use this 'Extra Info' file instead of VELLUMEX.EXI.",
      " -Hfilespec Use this 'Header' file instead of VELLUMEX.HDR.",
      " -Llogfile  Log Activity to this LogFile. Overrides Config File.",
      " -Noutfile  Override NewFile list from the Configuration File.",
      " -Ooutfile  Override Master list from the Configuration File.",
      " -Stag      Schedule Tag to execute.  If not specified, all Tags execute.",
      " -V         Causes Vellumex to run off at the mouth, display settings.",
  };
  for (const char* line : kUsageLines) host::ConsoleWriteLine(line);
}

// The settings a new sysop must make, and what their absence means: each
// name padded to 20 columns, then the value in quotes or the default.
void ShowEnvironmentLines() {
  struct Variable {
    const char* Name;
    const char* WhenNotSet;
    bool (*Ignored)();  // a value that is not taken, and why (nullptr: every value is)
    const char* WhenIgnored;
  };
  static const Variable kVariables[] = {
      {"VELLUMEX_DRIVES", "not set: drive C is /", nullptr, ""},
      {"COMSPEC", "not set: the lists are not archived", nullptr, ""},
      {"VELLUMEX_LOCK_WAIT", "not set: 600 seconds", [] { return !host::LockWaitIsSet(); },
       " is not a number: 600 seconds"},
      {"SOURCE_DATE_EPOCH", "not set: the system clock", [] { return !host::ClockSettingIsNumber(); },
       " is not a number: the system clock"},
  };
  host::ConsoleWriteLine("");
  host::ConsoleWriteLine("Environment:");
  for (const Variable& variable : kVariables) {
    const std::string value = host::GetEnvironment(variable.Name);
    const std::string name = variable.Name;
    std::string shown = value.empty() ? variable.WhenNotSet : "'" + value + "'";
    if (!value.empty() && variable.Ignored != nullptr && variable.Ignored()) shown += variable.WhenIgnored;
    host::ConsoleWriteHostLine("  " + name + std::string(20 - name.size(), ' ') + shown);
  }
  host::ConsoleWriteLine("See vellumex(1).");
}

}  // namespace

void ShowUsage() {
  ShowUsageLines();
  throw RunStop{0};
}

void ShowHelp() {
  ShowUsageLines();
  ShowEnvironmentLines();
  throw RunStop{0};
}
