/*
 * Prints the hints from what run.ConfigLines holds at that moment, so the reader must have set
 * Line and LastLineOf before a check reports.
 */
#include "settings/line_hints.h"

#include "platform/host.h"
#include "run/console_log.h"
#include "run/run_state.h"
#include "run/text.h"

void ShowLineHint(const std::string& config_file, std::size_t line) {
  if (line == 0) return;
  host::ConsoleWriteLine(CutToTextLimit("  (line " + std::to_string(line) + " of " + config_file + ")"));
}

std::string HintFileName(const RunState& run) {
  if (!run.ConfigLines.FileShown.empty()) return run.ConfigLines.FileShown;
  return run.Settings.ConfigFile;
}

void NoteLineError(RunState& run, const std::string& message) {
  NoteError(run, message);
  ShowLineHint(HintFileName(run), run.ConfigLines.Line);
}

// Uses find, since operator[] would add an entry for a keyword that no line has set.
void NoteKeywordError(RunState& run, const std::string& message, const std::string& keyword) {
  NoteError(run, message);
  const auto found = run.ConfigLines.LastLineOf.find(keyword);
  if (found != run.ConfigLines.LastLineOf.end()) ShowLineHint(HintFileName(run), found->second);
}
