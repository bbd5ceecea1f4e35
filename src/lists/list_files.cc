#include "lists/list_files.h"

#include "platform/host.h"
#include "run/console_log.h"
#include "run/run_state.h"

host::TextWriter& ListFile(RunState& run, ListKind kind) {
  return kind == ListKind::Master ? run.Lists.Master : run.Lists.NewFiles;
}

namespace {

const std::string& ListPath(const RunState& run, ListKind kind) {
  return kind == ListKind::Master ? run.Settings.OutFile.str() : run.Settings.NewFileName.str();
}

void CreateList(RunState& run, ListKind kind) {
  if (!host::CreateText(ListPath(run, kind), &ListFile(run, kind))) FatalError(UnableToWriteMessage(run, kind), 1);
}

}  // namespace

std::string UnableToWriteMessage(const RunState& run, ListKind kind) {
  const char* list = kind == ListKind::Master ? "Master File List" : "New File List";
  return std::string("Unable to Write to selected ") + list + " '" + ListPath(run, kind) + "'.";
}

void CreateLists(RunState& run) {
  CreateList(run, ListKind::Master);
  if (run.Settings.NewFile) CreateList(run, ListKind::NewFiles);
}

void FinishList(RunState& run, ListKind kind) {
  if (!host::FinishTextWrite(&ListFile(run, kind))) FatalError(UnableToWriteMessage(run, kind), 1);
}
