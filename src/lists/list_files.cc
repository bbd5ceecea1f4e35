/*
 * Opens a schedule's text lists and later starts their sync, with the writer, the path and the
 * error text all picked by the same ListKind. A failure in either step goes to a fatal call that
 * carries that list's own message. CreateLists has to come before FinishList, which works on the
 * writers opened there.
 */
#include "lists/list_files.h"

#include "platform/host.h"
#include "run/console_log.h"
#include "run/output_names.h"
#include "run/run_state.h"

host::TextWriter& ListFile(ListOutputs& outputs, ListKind kind) {
  return kind == ListKind::Master ? outputs.Master : outputs.NewFiles;
}

namespace {

const std::string& ListPath(const RunSettings& settings, ListKind kind) {
  return kind == ListKind::Master ? settings.OutFile.str() : settings.NewFileName.str();
}

void CreateList(RunState& run, ListKind kind) {
  const std::string& path = ListPath(run.Settings, kind);
  // Both checks of the name come before CreateText, so a refused path is reported before its list
  // is created.
  if (OutputNameRefused(path)) FatalNameError(UnableToWriteMessage(run.Settings, kind), path);
  RefuseTheActivityLog(run, path, UnableToWriteMessage(run.Settings, kind));
  host::TextWriter& list = ListFile(run.Lists, kind);
  if (!host::CreateText(path, &list)) FatalFileError(UnableToWriteMessage(run.Settings, kind), list.Error);
}

}  // namespace

std::string UnableToWriteMessage(const RunSettings& settings, ListKind kind) {
  const char* list = kind == ListKind::Master ? "Master File List" : "New File List";
  return std::string("Unable to Write to selected ") + list + " '" + ListPath(settings, kind) + "'.";
}

void CreateLists(RunState& run) {
  CreateList(run, ListKind::Master);
  // Without NewFile this writer stays unopened, so code that writes to it tests the same setting
  // first.
  if (run.Settings.NewFile) CreateList(run, ListKind::NewFiles);
}

void FinishList(RunState& run, ListKind kind) {
  host::TextWriter& list = ListFile(run.Lists, kind);
  if (!host::StartTextSync(&list)) FatalFileError(UnableToWriteMessage(run.Settings, kind), list.Error);
}
