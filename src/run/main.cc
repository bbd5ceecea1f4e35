// vellumex: builds the file lists of a bulletin-board system.
#include "platform/host.h"
#include "run/console_log.h"
#include "run/run_driver.h"
#include "run/run_state.h"

// The run's files close themselves when `run` goes: the log keeps what was
// written to it, a list not finished gives way to the previous one, and the
// directory locks end last.
int main(int argc, char** argv) {
  // Without the thread that takes the signals a stopped run could not
  // clear up after itself: nothing is begun.
  if (const int refused = host::PrepareProcess(); refused != 0) {
    host::ConsoleWriteLine("Unable to Start Vellumex: " + host::HostErrorText(refused) + ".");
    host::ConsoleWriteLine("  no thread could be started: the user's process limit (ulimit -u) may be reached");
    return 1;
  }
  host::StartDirectoryServices();
  RunState run;
  host::SetStopHandler([&run](const char* signal_name) { LogRunStopped(run, signal_name); });
  int exit_code = 0;
  try {
    exit_code = RunVellumex(run, host::CommandLineWords(argc, argv));
  } catch (const RunStop& stop) {
    exit_code = stop.ExitCode;
  }
  // A signal from here on only clears up: `run` is about to go.
  host::SetStopHandler(nullptr);
  host::StopDirectoryServices();
  return exit_code;
}
