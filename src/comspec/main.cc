// vellumex-comspec: the command interpreter Vellumex starts (COMSPEC) on a
// host without DOS. It understands the archiver commands Vellumex builds,
// maps their DOS paths with the same drive mapping as Vellumex and runs
// the host archiver, never a shell. Its exit status is the archiver's; 127
// for a command it cannot carry out.
#include <string>

#include "comspec/host_archivers.h"
#include "comspec/interpreter_command.h"
#include "platform/host.h"

namespace {

int Fail(const std::string& message, int status) {
  host::WriteErrorLine("vellumex-comspec: " + message);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A signal (Vellumex ending on one) ends the archiver too and waits for
  // it, so that nothing writes beside the outputs Vellumex puts back.
  if (const int refused = host::PrepareProcess(); refused != 0) {
    return Fail("no thread could be started: " + host::HostErrorText(refused) + ".", 127);
  }
  std::string bad_value;
  if (!host::InitDrives(&bad_value)) {
    return Fail("Invalid VELLUMEX_DRIVES setting '" + bad_value + "'.", 127);
  }
  ArchiveRequest request;
  std::string message;
  if (!ParseInterpreterWords(host::CommandLineWords(argc, argv), &request, &message)) {
    return Fail(message, 127);
  }
  const int status = RunArchiveRequest(request, &message);
  if (!message.empty()) Fail(message, status);
  return status;
}
