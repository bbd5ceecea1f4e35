/*
 * Times child processes and reduces the results to printable figures. RunRounds fills a table with
 * one row per round and one column per command; the ratio and figure functions pick columns by
 * index, so the order of the command list gives `of` and `over` their meaning. A failed run stays
 * in the table as a nonzero Status that those functions do not look at, so FailedStatus has to be
 * asked before the figures are used.
 */
#include "bench_runs.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

Timing RunTimed(const Command& command) {
  Timing timing;
  // The clock starts before fork, so Seconds includes making the process and loading the program.
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  // Status keeps its default of -1 here, which FailedStatus reports as a failure.
  if (pid < 0) return timing;
  if (pid == 0) {
    // The child leaves by _exit, which does not flush stdio buffers copied from the parent; 126
    // marks a failed chdir, 127 a failed exec.
    if (!command.Cwd.empty() && chdir(command.Cwd.c_str()) != 0) _exit(126);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
      dup2(null_fd, 1);
      close(null_fd);
    }
    // putenv keeps the pointer, not a copy; the strings in Env last until exec replaces the
    // process.
    for (const std::string& setting : command.Env) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (const std::string& a : command.Argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  std::memset(&usage, 0, sizeof usage);
  wait4(pid, &status, 0, &usage);
  timing.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timing.PeakKilobytes = usage.ru_maxrss;
  // Death by a signal becomes 128 plus its number: signal 9 gives 137.
  timing.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return timing;
}

namespace {

// Empties the page cache (and the dentry and inode caches): root only.
bool DropCaches(std::string* why) {
  // The kernel drops only clean pages, so dirty ones are written out first.
  sync();
  std::ofstream drop("/proc/sys/vm/drop_caches");
  drop << "3\n";
  drop.flush();
  if (drop) return true;
  *why = geteuid() == 0 ? "cannot write /proc/sys/vm/drop_caches" : "not root";
  return false;
}

Timing RunPrepared(const Command& command) {
  if (!command.PutFrom.empty())
    std::filesystem::copy_file(command.PutFrom, command.PutTo, std::filesystem::copy_options::overwrite_existing);
  return RunTimed(command);
}

}  // namespace

bool RunRounds(int rounds, const std::vector<Command>& commands, bool cold,
               std::vector<std::vector<Timing>>* timings, std::string* why) {
  timings->clear();
  if (!cold)
    for (const Command& command : commands) RunPrepared(command);
  for (int round = 0; round < rounds; ++round) {
    std::vector<Timing> these(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
      // With three commands, even rounds run 0, 1, 2 and odd rounds 2, 1, 0. Results are stored by
      // c, so a column stays with its command.
      const std::size_t c = round % 2 == 0 ? i : commands.size() - 1 - i;
      if (!commands[c].PutFrom.empty())
        std::filesystem::copy_file(commands[c].PutFrom, commands[c].PutTo,
                                   std::filesystem::copy_options::overwrite_existing);
      // Dropped after the copy, which would otherwise leave PutTo in the cache. On failure
      // *timings keeps the rounds already finished.
      if (cold && !DropCaches(why)) return false;
      these[c] = RunTimed(commands[c]);
    }
    timings->push_back(these);
  }
  return true;
}

Spread SpreadOf(std::vector<double> figures) {
  Spread spread;
  spread.Count = static_cast<int>(figures.size());
  if (figures.empty()) return spread;
  std::sort(figures.begin(), figures.end());
  const std::size_t n = figures.size();
  // Sorted figures 1, 2, 4, 9 give (2 + 4) / 2 = 3.
  spread.Median = n % 2 == 1 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
  spread.Low = figures.front();
  spread.High = figures.back();
  return spread;
}

// A round whose divisor is zero is left out, so the result can be shorter than `timings`.
std::vector<double> TimeRatios(const std::vector<std::vector<Timing>>& timings, std::size_t of, std::size_t over) {
  std::vector<double> ratios;
  for (const auto& round : timings)
    if (round[over].Seconds > 0) ratios.push_back(round[of].Seconds / round[over].Seconds);
  return ratios;
}

std::vector<double> MemoryRatios(const std::vector<std::vector<Timing>>& timings, std::size_t of, std::size_t over) {
  std::vector<double> ratios;
  for (const auto& round : timings)
    if (round[over].PeakKilobytes > 0)
      ratios.push_back(static_cast<double>(round[of].PeakKilobytes) / static_cast<double>(round[over].PeakKilobytes));
  return ratios;
}

std::vector<double> Seconds(const std::vector<std::vector<Timing>>& timings, std::size_t of) {
  std::vector<double> seconds;
  for (const auto& round : timings) seconds.push_back(round[of].Seconds);
  return seconds;
}

std::vector<double> Megabytes(const std::vector<std::vector<Timing>>& timings, std::size_t of) {
  std::vector<double> megabytes;
  for (const auto& round : timings) megabytes.push_back(static_cast<double>(round[of].PeakKilobytes) / 1024.0);
  return megabytes;
}

std::string Described(const Spread& spread, const char* unit) {
  char text[128];
  std::snprintf(text, sizeof text, "%.2f%s (%.2f-%.2f)", spread.Median, unit, spread.Low, spread.High);
  return text;
}

int FailedStatus(const std::vector<std::vector<Timing>>& timings) {
  for (const auto& round : timings)
    for (const Timing& t : round)
      if (t.Status != 0) return t.Status;
  return 0;
}
