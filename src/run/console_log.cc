#include "run/console_log.h"

#include "platform/host.h"
#include "run/dos_path.h"
#include "run/hints.h"
#include "run/output_names.h"
#include "run/run_state.h"
#include "run/text.h"

namespace {

const std::string kSeparatorLine(79, '-');

// The date and time pieces of the BEGIN and END lines.
std::string DateAndTime(const ClockTexts& clock) {
  return clock.WeekdayName + ", " + clock.MonthName + " " + clock.DayText + ", " + clock.YearText + "  " +
         clock.HourText + ":" + clock.MinuteText + ":" + clock.SecondText;
}

void WriteLogLine(ActivityLog& log, const std::string& text) {
  host::WriteText(&log.File, text);
  host::WriteLineEnd(&log.File);
}

// The clock texts as every progress line refreshes them: the time of day,
// then the date; names cut to 3 letters, day and year without leading
// zeros.
void RefreshLineClock(ClockTexts& clock) {
  RefreshTimeTexts(clock);
  RefreshDateTexts(clock);
  clock.MonthName = clock.MonthName.str().substr(0, 3);
  clock.WeekdayName = clock.WeekdayName.str().substr(0, 3);
  clock.DayText = NumberText(clock.Day);
  clock.YearText = NumberText(clock.Year);
}

}  // namespace

std::string ProgressFigures(std::int64_t files, std::int64_t bytes) {
  return "Files=" + ZeroPadded(files, 5) + " Bytes=" + ZeroPadded(bytes, 9);
}

void ShowAndLog(RunState& run, int mode, const std::string& text) {
  const std::string line = CutToTextLimit(text);
  std::lock_guard<std::mutex> hold(run.Log.Writers);
  RefreshLineClock(run.Clock);
  if (mode == 1)
    host::ConsoleWriteLine(line);
  else
    host::ConsoleWrite(line);
  if (run.Log.State == LogState::Open && run.Settings.LogActivity) {
    host::WriteText(&run.Log.File, line);
    if (mode == 1) host::WriteLineEnd(&run.Log.File);
  }
}

void LogOnly(RunState& run, const std::string& text) {
  std::lock_guard<std::mutex> hold(run.Log.Writers);
  if (run.Log.State == LogState::Open && run.Settings.LogActivity) WriteLogLine(run.Log, CutToTextLimit(text));
}

void WarnWithBell(RunState& run, const std::string& text) {
  run.WarningsSeen = true;
  ShowAndLog(run, 1, text);
  host::ConsoleBell();
}

void NoteError(RunState& run, const std::string& message) {
  host::ConsoleWriteLine(CutToTextLimit(message));
  run.ErrorsSeen = true;
}

void FatalError(const std::string& message, int exit_code) { FatalError(message, exit_code, ""); }

void FatalError(const std::string& message, int exit_code, const std::string& follow_up) {
  host::ConsoleWriteLine(CutToTextLimit(message));
  if (!follow_up.empty()) host::ConsoleWriteLine(follow_up);
  throw RunStop{exit_code};
}

void FatalFileError(const std::string& message, const host::FileError& error) {
  host::ConsoleWriteLine(CutToTextLimit(message));
  ShowFileReason(error);
  throw RunStop{1};
}

void FatalNameError(const std::string& message, const std::string& path) {
  host::ConsoleWriteLine(CutToTextLimit(message));
  ShowRefusedNameHint(path);
  throw RunStop{1};
}

void OpenActivityLog(RunState& run) {
  ActivityLog& log = run.Log;
  if (!run.Settings.LogActivity || log.State != LogState::NotOpened) return;
  run.Settings.LogFile = ProperCase(ExpandPath(run.Settings.LogFile));
  const bool refused = OutputNameRefused(run.Settings.LogFile);
  std::lock_guard<std::mutex> hold(log.Writers);
  bool opened = false;
  if (!refused) {
    const host::NoInputRead not_an_input;
    opened = host::AppendText(run.Settings.LogFile, &log.File);
  }
  if (opened) {
    log.State = LogState::Open;
    log.Path = run.Settings.LogFile;
    WriteLogLine(log, "");
    WriteLogLine(log, kSeparatorLine);
  } else {
    // Logging stays off for the rest of the run; this schedule's settings
    // say so too.
    log.State = LogState::Unavailable;
    run.Settings.LogActivity = false;
    run.WarningsSeen = true;
    host::ConsoleWriteLine("Could not Open LogFile '" + run.Settings.LogFile + "', continuing");
    if (refused) {
      ShowRefusedNameHint(run.Settings.LogFile);
    } else {
      ShowFileReason(log.File.Error);
    }
  }
}

std::string ActivityLogPath(const RunState& run) {
  // Read on the main thread, the one that opens the log: no lock needed.
  const ActivityLog& log = run.Log;
  if (log.State == LogState::Open) return log.Path;
  if (log.State == LogState::NotOpened && run.Settings.LogActivity) return ProperCase(ExpandPath(run.Settings.LogFile));
  return "";
}

bool IsTheActivityLog(const RunState& run, const std::string& path) {
  const std::string log_path = ActivityLogPath(run);
  if (log_path.empty()) return false;
  const host::NoInputRead not_an_input;
  return host::SameFile(path, log_path);
}

void RefuseTheActivityLog(RunState& run, const std::string& path, const std::string& message) {
  if (IsTheActivityLog(run, path)) FatalError(message, 1, "  that file is the LogFile");
}

// The run time is told by the clock's instants, not by its local readings:
// those jump by an hour where summer time begins or ends, and a run across
// the change would get an hour too many or a negative run time.
void NoteProgramStart(RunState& run) { run.Log.RunStartSeconds = host::ClockNow(); }

void LogRunBegin(RunState& run) {
  ActivityLog& log = run.Log;
  if (log.BeginWritten) return;
  ShowAndLog(run, 0, "* BEGIN Vellumex " + run.Settings.VersionText + " - ");
  // The pieces are taken after the call above refreshed the clock texts.
  ShowAndLog(run, 1, DateAndTime(run.Clock) + " - DiskSpace: " + run.DiskSpaceText + "b");
  log.RunStartSeconds = host::ClockNow();
  log.BeginWritten = true;
}

void LogRunEnd(RunState& run) {
  ActivityLog& log = run.Log;
  RefreshDateTexts(run.Clock);
  RefreshTimeTexts(run.Clock);
  const std::int64_t run_time = host::ClockNow() - log.RunStartSeconds;
  // A run of 10000 seconds or more is shown with all its digits.
  const std::string run_time_text = NumberText(run_time);
  ShowAndLog(run, 1, "");
  ShowAndLog(run, 0, "* END Vellumex " + run.Settings.VersionText + " - ");
  ShowAndLog(run, 1, DateAndTime(run.Clock) + " - RunTime: " + run_time_text + " Seconds");
  std::lock_guard<std::mutex> hold(log.Writers);
  if (log.State == LogState::Open) {
    WriteLogLine(log, kSeparatorLine);
    host::CloseTextWrite(&log.File);
  }
}

void LogRunStopped(RunState& run, const std::string& signal_name) {
  ActivityLog& log = run.Log;
  // Taken for good: the run writes no line after these.
  log.Writers.lock();
  // A clock of its own: the run's may be halfway through a refresh.
  ClockTexts clock;
  RefreshLineClock(clock);
  host::ConsoleEndLine();
  if (log.State == LogState::Open) {
    if (!log.File.Buffer.empty()) host::WriteLineEnd(&log.File);
    WriteLogLine(log, "");
    WriteLogLine(log, "* STOPPED by " + signal_name + " - " + DateAndTime(clock));
    WriteLogLine(log, kSeparatorLine);
  }
  host::ConsoleWriteLine("Stopped by " + signal_name + ".");
}
