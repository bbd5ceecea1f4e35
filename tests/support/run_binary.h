// Running the real binaries from end-to-end tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct RunResult {
  int ExitCode = -1;   // exit status, or 128 + signal
  std::string Output;  // standard output (and standard error when merged)
  std::string Errors;  // standard error
};

struct RunOptions {
  std::string WorkingDirectory;             // host cwd of the run ("" = unchanged)
  std::map<std::string, std::string> Env;   // added to a clean environment
  std::vector<std::string> Unset;           // names removed from the environment
  std::string Program = VELLUMEX_BINARY;
  bool CloseOutput = false;                 // start with standard output closed (>&-)
  bool CloseErrors = false;                 // and standard error (2>&-)
  bool OutputToClosedPipe = false;          // standard output a pipe nobody reads (| head -n 0)
  int User = -1;                            // run as this user and group id (root only); -1 unchanged
  std::map<int, long> Limits;               // resource limits (RLIMIT_*), soft and hard, set before the program
};

// Runs the program with `args` (argv[1...]) and a clean environment holding
// PATH, TZ=UTC, LANG=C and Options.Env. Standard input is /dev/null.
RunResult RunProgram(const std::vector<std::string>& args, const RunOptions& options = {});

// The same with standard output and standard error on a pseudo-terminal in
// raw mode (every byte arrives as written), read into Output.
RunResult RunProgramOnTerminal(const std::vector<std::string>& args, const RunOptions& options = {});

// Starts the program as RunProgram does, without waiting, in a process
// group of its own (so a test can kill it with everything it started).
// Standard output and error go to the host file `output_path`.
int StartProgram(const std::vector<std::string>& args, const RunOptions& options,
                 const std::string& output_path);

// Waits for a started program: its exit status, or 128 + the signal.
int WaitForProgram(int pid);

// A run under strace with the host's `call` on one path failing as a disk
// error would (EIO), at every such call or only at the `when`-th one
// ("" for every one). Traced is false, with Why, where strace is not
// installed or cannot trace here.
struct DiskErrorRun {
  bool Traced = false;
  std::string Why;
  RunResult Result;
};
DiskErrorRun RunWithDiskError(const std::string& host_path, const std::string& call, const std::string& when,
                              RunOptions options);

// Asks `done` every 10 ms until it holds, for at most 30 seconds: whether
// it came to hold (a started program got to where the test waits for it).
bool WaitUntil(const std::function<bool()>& done);

// The host path of a program found on PATH; "" when there is none.
std::string FindOnPath(const std::string& name);

// The CR LF joined lines, each followed by CR LF (the lists, the log).
std::string CrLfLines(const std::vector<std::string>& lines);

// The lines, each followed by LF (the console).
std::string LfLines(const std::vector<std::string>& lines);
