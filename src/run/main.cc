// vellumex: builds the file lists of a bulletin-board system.
#include "platform/host.h"
#include "run/run_driver.h"
#include "run/run_state.h"

namespace {

// What was written to a list or the log before the run ended stays there.
void CloseWhatIsOpen(RunState& run) {
  for (host::TextWriter* file : {&run.Lists.Master, &run.Lists.NewFiles, &run.Log.File})
    if (host::IsOpen(*file)) host::CloseTextWrite(file);
}

}  // namespace

int main(int argc, char** argv) {
  RunState run;
  int exit_code = 0;
  try {
    exit_code = RunVellumex(run, host::CommandLineWords(argc, argv));
  } catch (const RunStop& stop) {
    exit_code = stop.ExitCode;
  }
  CloseWhatIsOpen(run);
  host::ExitProcess(exit_code);
}
