// The console and the activity log: progress lines go to both, errors to the
// console only.
#pragma once

#include <cstdint>
#include <string>

struct RunState;

namespace host {
struct FileError;
}

// The figures that end an area's progress line and an ORGANIZING line:
// "Files=" and 5 digits, " Bytes=" and 9 digits, zero-padded (a longer
// number is written whole).
std::string ProgressFigures(std::int64_t files, std::int64_t bytes);

// Mode 0 leaves the line open, mode 1 ends it. Refreshes the clock texts
// (names cut to 3 letters) and copies the text into the log when it is open
// and LogActivity is set.
void ShowAndLog(RunState& run, int mode, const std::string& text);

// A whole line into the log alone, when it is open and LogActivity is set:
// for what the console showed earlier, while the configuration was read.
void LogOnly(RunState& run, const std::string& text);

// ShowAndLog in mode 1, then the bell on the console only (a terminal).
void WarnWithBell(RunState& run, const std::string& text);

// Reports a problem on the console and remembers it in ErrorsSeen.
void NoteError(RunState& run, const std::string& message);

// Reports a problem on the console and ends the run with `exit_code`.
[[noreturn]] void FatalError(const std::string& message, int exit_code);

// The same with a second console line after the message (none when empty).
[[noreturn]] void FatalError(const std::string& message, int exit_code, const std::string& follow_up);

// FatalError with exit code 1 about an output the host refused: the
// message, then the reason line of `error`.
[[noreturn]] void FatalFileError(const std::string& message, const host::FileError& error);

// The same for an output whose name no DOS name can hold (it is not
// created): the message, then the remark hint when that is why.
[[noreturn]] void FatalNameError(const std::string& message, const std::string& path);

// Opens the log once per run, in the first schedule with LogActivity set.
void OpenActivityLog(RunState& run);

// The log's file: the one it is open on, or, before it is opened, the one
// this schedule opens it on; "" when there is none.
// The main thread only.
std::string ActivityLogPath(const RunState& run);

// True when `path` names the log's file (ActivityLogPath).
bool IsTheActivityLog(const RunState& run, const std::string& path);

// A list or the page made over the log's file would take the log's place:
// ends the run with `message` (exit code 1) and a line saying why when
// `path` is the log's file, before anything is written.
void RefuseTheActivityLog(RunState& run, const std::string& path, const std::string& message);

// The clock reading the run time counts from until a BEGIN line is written.
void NoteProgramStart(RunState& run);

// The BEGIN line and the start clock reading, once per run.
void LogRunBegin(RunState& run);

// The END line with the run time and the closing separator; closes the log.
void LogRunEnd(RunState& run);

// A signal stops the run (on the thread that takes the signals): ends the
// console and log lines left open, writes into an open log an empty line,
// "* STOPPED by " + the signal's name + " - " + the date and time as the END
// line gives them, and the separator, then "Stopped by SIGTERM." (with its
// name) on the console. Keeps the log's writers out from then on: the
// process is about to end.
void LogRunStopped(RunState& run, const std::string& signal_name);
