#include "lists/archive.h"

#include <cstdint>
#include <string>
#include <vector>

#include "lists/list_files.h"
#include "platform/host.h"
#include "run/console_log.h"
#include "run/dos_path.h"
#include "run/hints.h"
#include "run/output_names.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

// The archiver command line keeps at most this many characters.
constexpr std::size_t kCommandLimit = 127;

// The program an ARCHIVE setting runs: ZIP is run as PKZIP, every other
// archiver under its own name.
std::string ArchiverProgram(const std::string& archiver) { return archiver == "ZIP" ? "PKZIP" : archiver; }

// The verb that stands between the archiver and the archive path.
std::string ArchiverVerb(const std::string& archiver) {
  if (archiver == "ARCA") return "";
  if (archiver == "LHARC") return "a /m ";
  if (archiver == "ZIP") return "-a -ex ";
  if (archiver == "ZOO") return "a: ";
  return "a ";
}

// True when the archive is an ordinary file that the interpreter wrote:
// there was none before it started, or its modification time is not older
// than `start_second` of the host clock. (ARC dates an archive by its
// newest member, so a new archive may carry an earlier time.)
bool WrittenByTheRun(const std::string& archive, bool existed_before, std::int64_t start_second) {
  if (!host::CanOpenForReading(archive)) return false;
  if (!existed_before) return true;
  std::int64_t modified = 0;
  return host::FileModifiedAt(archive, &modified) && modified >= start_second;
}

// True when the interpreter is the project's own companion, which builds
// an archive in the directory it is given.
bool IsCompanion(const std::string& comspec) {
  const std::size_t slash = comspec.rfind('/');
  return comspec.substr(slash == std::string::npos ? 0 : slash + 1) == "vellumex-comspec";
}

// True when an earlier archive of the run named the file `archive` names
// and packed another list than `list` (a later schedule that writes the
// same list again replaces its archive too).
bool NamedBefore(const std::vector<ArchiveNamed>& named, const std::string& archive, const std::string& list) {
  for (const ArchiveNamed& earlier : named)
    if (host::SameFile(archive, earlier.Archive) && !host::SameFile(list, earlier.List)) return true;
  return false;
}

// The archive of a list: list directory + archive name.
std::string ArchivePath(const std::string& list_path, const std::string& archive_name) {
  return ProperCase(CutToTextLimit(SplitPath(list_path).Directory + archive_name));
}

// Packs one list into list directory + archive name and, under MOVE,
// deletes the list once its archive is there. The previous archive stays
// (or waits aside) meanwhile and is what remains when no new one passed.
// `list_file` wrote the list: the companion packs that very file.
// `archive_field` holds the archive's file name on entry and its full path
// on return.
void ArchiveOneList(RunState& run, const std::string& list_path, const host::TextWriter& list_file,
                    PathText& archive_field) {
  const RunSettings& settings = run.Settings;
  const std::string program = ArchiverProgram(settings.Archiver);
  const PathParts list_parts = SplitPath(list_path);
  const PathText archive = ArchivePath(list_path, archive_field);
  archive_field = archive;

  ShowAndLog(run, 0, program + ": " + list_parts.Name + list_parts.Extension + " -=> " +
                         archive + "  (");
  ShowAndLog(run, 1, settings.Move ? "MOVE)" : "ADD)");

  std::string whole = CutToTextLimit(program + " " + ArchiverVerb(settings.Archiver) + archive + " " + list_path);
  Text<kCommandLimit> command = whole;
  if (settings.DebugInfo) {
    host::ConsoleWriteLine("");
    host::ConsoleWriteLine(">" + command);
    host::ConsoleWriteLine("");
  } else {
    whole = command + " >Nul";
    command = whole;
  }

  // A command cut at its limit would name other files; an archive that is
  // one of the lists, the web page or the log would be written over it; an
  // archive an earlier one of this run made of another list would replace
  // that one (whose list MOVE may have deleted); a name no DOS name can
  // hold, or a link that leads to no file, is not made. None of them is
  // run.
  const bool cut = whole.size() > kCommandLimit;
  const bool is_a_list = host::SameFile(archive, settings.OutFile) ||
                         (settings.NewFile && host::SameFile(archive, settings.NewFileName)) ||
                         (settings.HtmlPage && host::SameFile(archive, settings.HtmlFile)) ||
                         IsTheActivityLog(run, archive);
  const bool named_before = NamedBefore(run.ArchivesNamed, archive, list_path);
  run.ArchivesNamed.push_back({archive, list_path});
  if (cut || is_a_list || named_before || OutputNameRefused(archive) || host::LinkLeadsToNoFile(archive)) {
    WarnWithBell(run, "!Archive was not Created.");
    ShowRefusedNameHint(archive);
    return;
  }

  // With the companion the previous archive stays at its name: the new
  // one is built in a private directory beside it. Any other interpreter
  // writes at the name, so the previous one waits aside meanwhile.
  host::SetAsideOutput previous;
  const bool staged = IsCompanion(settings.ComSpec) && host::StageNewOutput(archive, &previous);
  if (!staged) host::SetAsidePrevious(archive, &previous);
  // The companion packs the list from there: the list this run wrote,
  // linked in where nobody else can put another file in its place. (When
  // it cannot be, the companion finds no list and no archive is made.)
  if (staged) host::StageInput(list_path, list_file, &previous);
  const bool existed_before = !staged && host::DirectoryOrFileExists(archive);
  // The host clock, not the program's (which SOURCE_DATE_EPOCH may freeze):
  // file times are stamped from it.
  const std::int64_t start_second = host::HostClockNow();
  int exit_status = 0;
  const int start_code =
      host::RunCommandInterpreter(settings.ComSpec, "/c " + command, &exit_status, staged ? &previous : nullptr);
  const bool created = start_code == host::kStartOk && exit_status == 0 &&
                       (staged || WrittenByTheRun(archive, existed_before, start_second)) &&
                       host::KeepNewOutput(archive, &previous);
  if (!created) host::PutBackPrevious(archive, &previous);
  if (start_code == host::kStartOk) {
    if (!created) {
      WarnWithBell(run, "!Archive was not Created.");
      // Why, when the interpreter said so; the console only.
      if (exit_status != 0)
        host::ConsoleWriteLine("  the command interpreter ended with exit code " + NumberText(exit_status) + ".");
    } else if (settings.Move) {
      // Only the list that was packed goes.
      if (staged) {
        host::DeleteStagedInput(list_path, previous);
      } else {
        host::DeleteFile(list_path);
      }
    }
  } else if (start_code == host::kStartNoMemory) {
    WarnWithBell(run, "!Not Enough Memory to Load Archiver.");
  } else if (start_code == host::kStartNotFound) {
    WarnWithBell(run, "!Unable to Run the Command Interpreter '" + settings.ComSpec + "'.");
    if (settings.ComSpec.empty()) ShowComSpecHint(run.Hints);
  }
}

}  // namespace

std::string ArchiveName(const std::string& base_name, const std::string& archiver) {
  std::string name = CutToTextLimit(base_name + "." + archiver);
  if (archiver == "ARCA" || archiver == "PKARC" || archiver == "PKPAK") name = CutToTextLimit(base_name + ".ARC");
  if (archiver == "LHARC") name = CutToTextLimit(base_name + ".LZH");
  return Text<79>(ProperCase(name));
}

void ClearArchiveLeftovers(const RunSettings& settings) {
  host::ClearLeftovers(ArchivePath(settings.OutFile, settings.MasterArchive));
  if (settings.NewFile) host::ClearLeftovers(ArchivePath(settings.NewFileName, settings.NewArchive));
}

void ArchiveLists(RunState& run) {
  RunSettings& settings = run.Settings;
  ShowAndLog(run, 1, "");
  ArchiveOneList(run, settings.OutFile, ListFile(run.Lists, ListKind::Master), settings.MasterArchive);
  if (settings.NewFile)
    ArchiveOneList(run, settings.NewFileName, ListFile(run.Lists, ListKind::NewFiles), settings.NewArchive);
}
