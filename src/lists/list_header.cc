#include "lists/list_header.h"

#include <cmath>
#include <vector>

#include "run/clock_texts.h"
#include "run/run_state.h"

namespace {

constexpr std::size_t kCopiedLineLength = 80;

// "Master List of ALL files in system on Friday, May 5, 1989 at 09:30", with
// the full weekday and month names and the 24-hour clock.
std::string ListTitle(const char* opening, const ClockTexts& clock) {
  return CutToTextLimit(opening + clock.WeekdayName + ", " + clock.MonthName + " " + clock.DayText + ", " +
                clock.YearText + " at " + clock.HourText + ":" + clock.MinuteText);
}

// Both titles have the same length, so one centring serves both. With an
// odd spare width the extra blank goes to the left.
void CentreTitles(TitleCentring& titles) {
  titles.TitleLength = static_cast<int>(titles.MasterTitle.size());
  titles.SpareWidth = kBoxInnerWidth - titles.TitleLength;
  titles.HalfSpare = titles.SpareWidth / 2.0;
  titles.LeftLength = static_cast<int>(std::round(titles.HalfSpare));  // halves away from zero
  titles.RightLength = titles.SpareWidth - titles.LeftLength;
  titles.LeftPad = Repeated(' ', titles.LeftLength);
  titles.RightPad = Repeated(' ', titles.RightLength);
}

std::string DaysText(const RunSettings& settings) {
  return RightAligned(NumberText(settings.FlagNewDays), 2);
}

// The master list's title box, with the legend of the new-file flag under
// FLAGNEW.
void WriteMasterBox(host::TextWriter* list, const BoxStyle& box, const TitleCentring& titles,
                    const RunSettings& settings) {
  host::WriteLine(list, Framed(box.TopLeft, box.Rule, box.TopRight));
  host::WriteLine(list, Framed(box.Vertical, titles.LeftPad + titles.MasterTitle + titles.RightPad,
                         box.Vertical));
  if (settings.FlagNew) {
    // Without dates the flag follows the size column.
    const char* column = settings.NoDate ? " following the FileSize " : " following the FileDate ";
    host::WriteLine(list, Framed(box.Vertical, std::string(kBoxInnerWidth, ' '), box.Vertical));
    host::WriteLine(list, Framed(box.Vertical,
                           "    Files marked with " + settings.FlagChar + column + "are less than " +
                               DaysText(settings) + " days old.    ",
                           box.Vertical));
  }
  host::WriteLine(list, Framed(box.BottomLeft, box.Rule, box.BottomRight));
}

// The new-files list's title box and what it holds.
void WriteNewFilesBox(host::TextWriter* list, const BoxStyle& box, const TitleCentring& titles,
                      const RunSettings& settings) {
  host::WriteLine(list, Framed(box.TopLeft, box.Rule, box.TopRight));
  host::WriteLine(list,
            Framed(box.Vertical, titles.LeftPad + titles.NewTitle + titles.RightPad, box.Vertical));
  host::WriteLine(list, Framed(box.Vertical, std::string(kBoxInnerWidth, ' '), box.Vertical));
  host::WriteLine(list, Framed(box.Vertical,
                         "     This listing only contains the files that are less than " +
                             DaysText(settings) + " days old.    ",
                         box.Vertical));
  host::WriteLine(list, Framed(box.BottomLeft, box.Rule, box.BottomRight));
}

}  // namespace

void WriteListHeaders(RunState& run) {
  RunSettings& settings = run.Settings;
  ClockTexts& clock = run.Clock;
  RefreshTimeTexts(clock);
  RefreshDateTexts(clock);
  clock.DayText = NumberText(clock.Day);
  clock.YearText = NumberText(clock.Year);

  run.Titles.MasterTitle = ListTitle("Master List of ALL files in system on ", clock);
  run.Titles.NewTitle = ListTitle("Master List of NEW files in system on ", clock);
  CentreTitles(run.Titles);

  CopyTextFile(settings.HeaderFile, &run.Lists.Master);
  WriteMasterBox(&run.Lists.Master, run.Box, run.Titles, settings);
  CopyTextFile(settings.ExtraFile, &run.Lists.Master);

  if (settings.NewFile) {
    CopyTextFile(settings.HeaderFile, &run.Lists.NewFiles);
    WriteNewFilesBox(&run.Lists.NewFiles, run.Box, run.Titles, settings);
  }
}

bool ReadCopiedLines(const std::string& source, std::vector<std::string>* lines) {
  lines->clear();
  host::TextReader reader;
  if (!host::OpenTextRead(source, &reader)) return false;
  // The read comes before the end test: an empty source still gives one
  // empty line.
  do {
    lines->emplace_back();
    host::ReadTextLine(&reader, kCopiedLineLength, &lines->back());
  } while (!host::TextAtEnd(&reader));
  host::CloseTextRead(&reader);
  return true;
}

void CopyTextFile(const std::string& source, host::TextWriter* list) {
  // The whole source is read before the first line is written, so a source
  // that is the list itself (EXTRA naming OUTFILE) is copied once instead of
  // feeding on its own output until the disk is full.
  std::vector<std::string> lines;
  if (!ReadCopiedLines(source, &lines)) return;
  for (const std::string& line : lines) host::WriteLine(list, line);
}
