// The command-line switches: the pre-scan before the configuration file is
// opened, and the full parse that overrides the configuration in every
// schedule.
#pragma once

#include <string>
#include <vector>

struct RunState;

// The two spellings every Linux user tries first, each taken only when it is
// the whole command line: "--help" shows the usage screen as -? does,
// "--version" the version line. Any other "--" argument is a switch like
// any other.
enum class LongOption { None, Help, Version };
LongOption FindLongOption(const std::vector<std::string>& arguments);

// Looks only at -?, -C and -S.
void PreScanSwitches(RunState& run);

// Applies every switch to the current schedule and checks the result.
void ParseSwitches(RunState& run);

// The usage screen; ends the run with exit code 0.
[[noreturn]] void ShowUsage();

// "--help": the usage screen, then the environment variables the run reads
// with their values (or what their absence means); ends the run with exit
// code 0.
[[noreturn]] void ShowHelp();
