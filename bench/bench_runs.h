// The bench's timed runs: a program run with its output thrown away, its
// wall time and peak memory; rounds of runs taken in pairs so that the load
// on a shared machine weighs on both sides of a ratio alike; and the
// median and spread of the ratios.
#pragma once

#include <string>
#include <vector>

struct Timing {
  double Seconds = 0;
  long PeakKilobytes = 0;
  int Status = -1;
};

// One program to run, with its environment and directory. When PutFrom is
// set, that file is copied over PutTo before each run, outside the time.
struct Command {
  std::vector<std::string> Argv;
  std::vector<std::string> Env;
  std::string Cwd;
  std::string PutFrom, PutTo;
};

// Runs the command with standard output sent to /dev/null.
Timing RunTimed(const Command& command);

// The timings of `rounds` rounds of the commands, all run once in every
// round, in turns whose order alternates from round to round; after one
// warm-up round unless `cold`, in which case the page cache is dropped
// before every run (only as root: false with the reason in *why).
bool RunRounds(int rounds, const std::vector<Command>& commands, bool cold,
               std::vector<std::vector<Timing>>* timings, std::string* why);

// The median and the spread (lowest, highest) of some figures.
struct Spread {
  double Median = 0, Low = 0, High = 0;
  int Count = 0;
};
Spread SpreadOf(std::vector<double> figures);

// Per round, the seconds (or the peak memory) of one command over another's.
std::vector<double> TimeRatios(const std::vector<std::vector<Timing>>& timings, std::size_t of, std::size_t over);
std::vector<double> MemoryRatios(const std::vector<std::vector<Timing>>& timings, std::size_t of, std::size_t over);
std::vector<double> Seconds(const std::vector<std::vector<Timing>>& timings, std::size_t of);
std::vector<double> Megabytes(const std::vector<std::vector<Timing>>& timings, std::size_t of);

// "0.62x (0.55-0.71)": the median with `unit`, the lowest and the highest.
std::string Described(const Spread& spread, const char* unit = "x");

// The first status of the timings that is not 0, or 0.
int FailedStatus(const std::vector<std::vector<Timing>>& timings);
