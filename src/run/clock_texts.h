// ClockTexts: the current date and time as numbers and as the texts that the
// log lines, the list titles and the new-file test use.
#pragma once

#include <cstdint>

#include "run/text.h"

struct ClockTexts {
  int Year = 1980;
  int Month = 1;
  int Day = 1;
  int DayOfWeek = 2;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  Text<2> HourText = "00";
  Text<2> MinuteText = "00";
  Text<2> SecondText = "00";
  Text<9> MonthName = "January";
  Text<9> WeekdayName = "Tuesday";
  Text<7> DayText = "1";
  Text<7> YearText = "1980";
  // The date as RefreshDate last read it and the clock's second it was read
  // at: asked for at every list line, it is read again once the clock has
  // moved on.
  struct ReadDate {
    std::int64_t At = INT64_MIN;
    int Year = 0, Month = 0, Day = 0, DayOfWeek = 0;
  };
  ReadDate LastRead;
};

// Reads the time of day and sets the two-digit texts.
void RefreshTimeTexts(ClockTexts& clock);

// Reads the date and sets the full month and weekday names.
void RefreshDateTexts(ClockTexts& clock);

// Reads the date, the numbers alone (the new-file test at every entry
// line): within one second of the clock, the date read first.
void RefreshDate(ClockTexts& clock);

// Seconds since 1 January 1970, 00:00:00, of the date and time held now.
std::int64_t ClockSeconds(const ClockTexts& clock);

// Days of a common year before the first of `month` (1 to 12); 0 for any
// other month.
int DaysBeforeMonth(int month);

// A number 0 to 99 as two digits ("09").
std::string TwoDigitText(int value);
