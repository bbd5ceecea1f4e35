// listing_bench: how fast, and in how much memory, vellumex lists a large
// BBS, against reading every file's metadata once with find and against
// the floor program (metadata_floor: getdents64 and stat in parallel).
//
// It builds a synthetic BBS shaped like a real one (bench_tree.cc: names of
// every shape, dates spread over ten years, each Files.Bbs in upload order):
// by default 200 areas of 500 files and one of 50,000; beside it lone areas
// of 5,000, 50,000 and 500,000 files, one of 300,000 listed with a plain
// Files.Bbs and with 20,000 more lines of wildcards that begin with "?", and
// areas of orphan ZIPs with a FILE_ID.DIZ. Then it reports, in one run:
//   - warm: vellumex on the whole BBS (both lists, FLAGNEW, SHOWORPHAN)
//     against find TREE -type f -printf '%s %T@ %p\n' over the same areas
//     and against the floor program;
//   - cold: the same with the page cache dropped before every run (only as
//     root; otherwise it says that it skipped it);
//   - peak memory as a ratio to find's, on the whole BBS and on each area;
//   - one area of 5,000, 50,000 and 500,000 files against find on that
//     area, and the 500,000 against the 50,000;
//   - the "?" wildcards against the plain run of the 300,000-file area;
//   - USEDIZ against the run without it;
//   - the whole-BBS run with HTMLFILE against the run without it, and with
//     HTMLFILE, HTMLLINK and MULTILINE (the trees' indented lines become
//     further lines) against the run without any and the run with
//     MULTILINE alone;
//   - with --chromium PATH (or chromium found on PATH), headless Chromium
//     opening each of the two pages three times, filtering and sorting it
//     (the median of the three loads).
// Every figure is the median of ratios taken per round, each round running
// both sides in turns (the order alternating), with the lowest and the
// highest: on a shared machine a load weighs on both sides of a ratio
// alike. The figures depend on the cores it may use: taskset -c 0,1
// listing_bench measures two.
//
// Usage: listing_bench [--dir DIR] [--keep] [--areas N] [--files N]
//                      [--big N] [--mid N] [--huge N] [--wild N] [--wild-lines N]
//                      [--diz-areas N] [--runs N] [--cold-runs N] [--floor-threads N]
//                      [--vellumex PATH] [--floor PATH] [--chromium PATH | --no-chromium]
#include <malloc.h>
#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench_runs.h"
#include "bench_tree.h"
#include "page_timing.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string Dir;
  bool Keep = false;
  int Areas = 200;
  int FilesPerArea = 500;
  int BigFiles = 50000;
  int MidFiles = 5000;
  int HugeFiles = 500000;
  int WildFiles = 300000;
  int WildLines = 20000;
  int DizAreas = 20;
  std::string Chromium;  // "" to look for chromium on PATH
  bool NoChromium = false;
  int Runs = 9;
  int ColdRuns = 5;
  int FloorThreads = 0;  // 0: vellumex's default, the cores at most 8
  std::string Vellumex = VELLUMEX_BINARY;
  std::string Floor = METADATA_FLOOR_BINARY;
};

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](int* target) {
      if (i + 1 >= argc) return false;
      *target = std::atoi(argv[++i]);
      return *target >= 0;
    };
    auto text = [&](std::string* target) {
      if (i + 1 >= argc) return false;
      *target = argv[++i];
      return true;
    };
    bool good = true;
    if (arg == "--keep") {
      options->Keep = true;
    } else if (arg == "--no-chromium") {
      options->NoChromium = true;
    } else if (arg == "--dir") {
      good = text(&options->Dir);
    } else if (arg == "--vellumex") {
      good = text(&options->Vellumex);
    } else if (arg == "--floor") {
      good = text(&options->Floor);
    } else if (arg == "--chromium") {
      good = text(&options->Chromium);
    } else if (arg == "--areas") {
      good = value(&options->Areas);
    } else if (arg == "--files") {
      good = value(&options->FilesPerArea);
    } else if (arg == "--big") {
      good = value(&options->BigFiles);
    } else if (arg == "--mid") {
      good = value(&options->MidFiles);
    } else if (arg == "--huge") {
      good = value(&options->HugeFiles);
    } else if (arg == "--wild") {
      good = value(&options->WildFiles);
    } else if (arg == "--wild-lines") {
      good = value(&options->WildLines);
    } else if (arg == "--diz-areas") {
      good = value(&options->DizAreas);
    } else if (arg == "--runs") {
      good = value(&options->Runs) && options->Runs > 0;
    } else if (arg == "--cold-runs") {
      good = value(&options->ColdRuns);
    } else if (arg == "--floor-threads") {
      good = value(&options->FloorThreads);
    } else {
      good = false;
    }
    if (!good) return false;
  }
  return true;
}

std::string Numbered(char letter, int width, long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%c%0*ld", letter, width, value);
  return buffer;
}

// Stops the bench when a run failed: its figures would mean nothing.
void MustHaveRun(const std::vector<std::vector<Timing>>& timings, const char* what) {
  const int status = FailedStatus(timings);
  if (status == 0) return;
  std::cerr << "listing_bench: a run of " << what << " ended with status " << status << "\n";
  std::exit(1);
}

std::string Ratio(const std::vector<double>& ratios) { return Described(SpreadOf(ratios)); }

std::string Median(const std::vector<double>& figures, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, SpreadOf(figures).Median);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::cerr << "usage: listing_bench [--dir DIR] [--keep] [--areas N] [--files N] [--big N] [--mid N]"
                 " [--huge N] [--wild N] [--wild-lines N] [--diz-areas N] [--runs N] [--cold-runs N]"
                 " [--floor-threads N] [--vellumex PATH] [--floor PATH] [--chromium PATH | --no-chromium]\n";
    return 2;
  }
  std::string root = options.Dir;
  if (root.empty()) {
    std::string pattern = (fs::temp_directory_path() / "vellumex-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::cerr << "listing_bench: cannot make a temporary directory\n";
      return 1;
    }
    root = pattern;
  }
  root = fs::absolute(root).lexically_normal().string();
  const fs::path files = fs::path(root) / "FILES";
  fs::create_directories(fs::path(root) / "LISTS");

  // A tree kept with --keep is built once: an area whose Files.Bbs exists is
  // taken as it is.
  std::cout << "Building the BBS in " << root << " ..." << std::flush;
  const auto build_start = std::chrono::steady_clock::now();
  unsigned seed = 1;
  auto make = [&files, &seed](const std::string& name, int count) {
    ++seed;
    if (!fs::exists(files / name / "FILES.BBS")) MakeArea(files / name, count, seed);
  };
  std::vector<std::string> full_areas;
  for (int a = 1; a <= options.Areas; ++a) {
    const std::string name = Numbered('A', 3, a);
    make(name, options.FilesPerArea);
    full_areas.push_back(name);
  }
  make("BIG", options.BigFiles);
  full_areas.push_back("BIG");
  make("MID", options.MidFiles);
  make("HUGE", options.HugeFiles);
  make("WILD", options.WildFiles);
  const std::string zip = TemplateZip(fs::path(root) / "ZIPSRC");
  std::vector<std::string> diz_areas;
  for (int a = 1; a <= options.DizAreas; ++a) {
    diz_areas.push_back(Numbered('Z', 3, a));
    if (!fs::exists(files / diz_areas.back() / "FILES.BBS")) MakeDizArea(files / diz_areas.back(), 500, zip);
  }
  // The two Files.Bbs of the 300,000-file area, copied into place before
  // each run; none is held in memory.
  const fs::path plain_bbs = files / "WILD" / "PLAIN.TXT";
  const fs::path wild_bbs = files / "WILD" / "WILDCARD.TXT";
  if (!fs::exists(plain_bbs)) fs::copy_file(files / "WILD" / "FILES.BBS", plain_bbs);
  if (!fs::exists(wild_bbs))
    WriteFile(wild_bbs, ReadWhole(plain_bbs) + WildcardLines(files / "WILD", options.WildLines));
  std::cout << " "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - build_start).count()
            << " s\n";
  // A child's peak memory counts the benchmark's own until it runs the
  // program: what building the tree took is given back first.
  malloc_trim(0);

  for (const auto& [config, areas] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"FULL.CFG", full_areas}, {"BIG.CFG", {"BIG"}}, {"MID.CFG", {"MID"}}, {"HUGE.CFG", {"HUGE"}},
           {"WILD.CFG", {"WILD"}}})
    WriteFile(fs::path(root) / config, Config(areas));
  WriteFile(fs::path(root) / "NODIZ.CFG", Config(diz_areas));
  WriteFile(fs::path(root) / "DIZ.CFG", Config(diz_areas, "USEDIZ\r\n"));
  WriteFile(fs::path(root) / "PAGE.CFG", Config(full_areas, "HTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n"));
  WriteFile(fs::path(root) / "MULTI.CFG", Config(full_areas, "MULTILINE\r\n"));
  WriteFile(fs::path(root) / "LINKS.CFG",
            Config(full_areas, "HTMLFILE C:\\LISTS\\ALLFILES.HTM\r\nHTMLLINK C:\\FILES https://bbs.example/files\r\n"
                               "MULTILINE\r\n"));

  cpu_set_t cpus;
  const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  const int floor_threads = options.FloorThreads > 0 ? options.FloorThreads : std::min(std::max(cores, 1), 8);

  const std::vector<std::string> env = {"VELLUMEX_DRIVES=C=" + root, "SOURCE_DATE_EPOCH=" + std::to_string(kNow),
                                        "TZ=UTC"};
  auto vellumex = [&](const char* config) {
    Command command;
    command.Argv = {options.Vellumex, std::string("-C") + config};
    command.Env = env;
    command.Cwd = root;
    return command;
  };
  auto find = [&](const std::vector<std::string>& areas) {
    Command command;
    command.Argv = {"find"};
    for (const std::string& area : areas) command.Argv.push_back(root + "/FILES/" + area);
    for (const char* a : {"-type", "f", "-printf", "%s %T@ %p\\n"}) command.Argv.push_back(a);
    return command;
  };
  auto floor = [&](const std::vector<std::string>& areas) {
    Command command;
    command.Argv = {options.Floor, std::to_string(floor_threads)};
    for (const std::string& area : areas) command.Argv.push_back(root + "/FILES/" + area);
    return command;
  };

  const long total_files = static_cast<long>(options.Areas) * options.FilesPerArea + options.BigFiles;
  std::printf("BBS: %d areas of %d files and one of %d (%ld files), Files.Bbs in upload order, dates over ten years\n",
              options.Areas, options.FilesPerArea, options.BigFiles, total_files);
  std::printf("%d cores; the floor program with %d threads; each figure the median of per-round ratios\n"
              "(lowest to highest), %d rounds (cold: %d), each round running both sides in turns\n\n",
              cores, floor_threads, options.Runs, options.ColdRuns);

  std::string why;
  std::vector<std::vector<Timing>> whole;
  RunRounds(options.Runs, {find(full_areas), vellumex("FULL.CFG"), floor(full_areas)}, false, &whole, &why);
  MustHaveRun(whole, "the whole BBS");
  std::printf("warm, whole BBS:    %s find   %s the floor   (find %s, floor %s find)\n",
              Ratio(TimeRatios(whole, 1, 0)).c_str(), Ratio(TimeRatios(whole, 1, 2)).c_str(),
              Median(Seconds(whole, 0), "%.3f s").c_str(), Ratio(TimeRatios(whole, 2, 0)).c_str());

  std::vector<std::vector<Timing>> cold;
  if (options.ColdRuns > 0 &&
      RunRounds(options.ColdRuns, {find(full_areas), vellumex("FULL.CFG"), floor(full_areas)}, true, &cold, &why)) {
    MustHaveRun(cold, "the whole BBS, cold");
    std::printf("cold, whole BBS:    %s find   %s the floor   (find %s)\n", Ratio(TimeRatios(cold, 1, 0)).c_str(),
                Ratio(TimeRatios(cold, 1, 2)).c_str(), Median(Seconds(cold, 0), "%.3f s").c_str());
  } else {
    std::printf("cold, whole BBS:    skipped (%s)\n", options.ColdRuns > 0 ? why.c_str() : "--cold-runs 0");
  }
  std::printf("memory, whole BBS:  %s find's peak   (vellumex %s, find %s)\n",
              Ratio(MemoryRatios(whole, 1, 0)).c_str(), Median(Megabytes(whole, 1), "%.1f MB").c_str(),
              Median(Megabytes(whole, 0), "%.1f MB").c_str());

  // Each lone area against find on it; the largest against the floor too.
  std::vector<std::vector<Timing>> sizes;
  RunRounds(options.Runs,
            {find({"MID"}), vellumex("MID.CFG"), find({"BIG"}), vellumex("BIG.CFG"), find({"HUGE"}),
             vellumex("HUGE.CFG"), floor({"HUGE"})},
            false, &sizes, &why);
  MustHaveRun(sizes, "the lone areas");
  const int counts[3] = {options.MidFiles, options.BigFiles, options.HugeFiles};
  for (std::size_t i = 0; i < 3; ++i)
    std::printf("one area of %7d: %s find   memory %s find's   (%s, peak %s)\n", counts[i],
                Ratio(TimeRatios(sizes, 2 * i + 1, 2 * i)).c_str(),
                Ratio(MemoryRatios(sizes, 2 * i + 1, 2 * i)).c_str(),
                Median(Seconds(sizes, 2 * i + 1), "%.3f s").c_str(),
                Median(Megabytes(sizes, 2 * i + 1), "%.1f MB").c_str());
  std::printf("one area of %7d: %s the floor\n", options.HugeFiles, Ratio(TimeRatios(sizes, 5, 6)).c_str());
  std::printf("%d files against %d: %s (linear: %.2fx)\n", options.HugeFiles, options.BigFiles,
              Ratio(TimeRatios(sizes, 5, 3)).c_str(), static_cast<double>(options.HugeFiles) / options.BigFiles);

  Command plain = vellumex("WILD.CFG");
  plain.PutFrom = plain_bbs.string();
  plain.PutTo = (files / "WILD" / "FILES.BBS").string();
  Command wild = plain;
  wild.PutFrom = wild_bbs.string();
  std::vector<std::vector<Timing>> wildcards;
  RunRounds(options.Runs, {plain, wild}, false, &wildcards, &why);
  fs::copy_file(plain_bbs, files / "WILD" / "FILES.BBS", fs::copy_options::overwrite_existing);
  MustHaveRun(wildcards, "the wildcard area");
  std::printf("%d '?' wildcard lines in %d files: %s the plain run (%s)\n", options.WildLines, options.WildFiles,
              Ratio(TimeRatios(wildcards, 1, 0)).c_str(), Median(Seconds(wildcards, 0), "%.3f s").c_str());

  if (options.DizAreas > 0) {
    std::vector<std::vector<Timing>> diz;
    RunRounds(options.Runs, {vellumex("NODIZ.CFG"), vellumex("DIZ.CFG")}, false, &diz, &why);
    MustHaveRun(diz, "the orphan ZIP areas");
    std::printf("%d areas of 500, 10%% orphan ZIPs: USEDIZ %s the run without (%s)\n", options.DizAreas,
                Ratio(TimeRatios(diz, 1, 0)).c_str(), Median(Seconds(diz, 0), "%.3f s").c_str());
  }

  const std::string chromium =
      options.NoChromium ? "" : (options.Chromium.empty() ? FindOnPath("chromium") : options.Chromium);
  // The page of the last run in headless Chromium, loaded three times: each
  // figure is the median of the three (one load can take twice as long).
  auto time_page = [&chromium, &root](const char* which) {
    if (chromium.empty()) return;
    std::vector<long> figure[4];
    std::string failed;
    for (int load = 0; load < 3; ++load) {
      const std::string figures = TimePageInChromium(chromium, root);
      long value[4];  // laid out, filtered, new files only, sorted
      if (std::sscanf(figures.c_str(), "%ld %ld %ld %ld", &value[0], &value[1], &value[2], &value[3]) != 4) {
        failed = figures;
        break;
      }
      for (int f = 0; f < 4; ++f) figure[f].push_back(value[f]);
    }
    if (figure[0].size() < 3) {
      std::printf("chromium, %s: no figures (%s)\n", which, failed.c_str());
      return;
    }
    long median[4];
    for (int f = 0; f < 4; ++f) {
      std::sort(figure[f].begin(), figure[f].end());
      median[f] = figure[f][1];
    }
    std::printf("chromium, %s (median of 3 loads): laid out after %ld ms; filter %ld ms; new files only %ld ms; "
                "the biggest area sorted by size %ld ms\n",
                which, median[0], median[1], median[2], median[3]);
  };
  auto page_size = [&root]() {
    std::error_code size_error;
    return static_cast<double>(fs::file_size(fs::path(root) / "LISTS" / "Allfiles.Htm", size_error)) /
           (1024.0 * 1024.0);
  };

  std::vector<std::vector<Timing>> page;
  RunRounds(options.Runs, {vellumex("FULL.CFG"), vellumex("PAGE.CFG"), find(full_areas)}, false, &page, &why);
  MustHaveRun(page, "the whole BBS with HTMLFILE");
  std::printf("with HTMLFILE:      %s the run without   memory %s find's   (page %.1f MB, peak %s)\n",
              Ratio(TimeRatios(page, 1, 0)).c_str(), Ratio(MemoryRatios(page, 1, 2)).c_str(), page_size(),
              Median(Megabytes(page, 1), "%.1f MB").c_str());
  time_page("the page");

  std::vector<std::vector<Timing>> links;
  RunRounds(options.Runs, {vellumex("FULL.CFG"), vellumex("MULTI.CFG"), vellumex("LINKS.CFG"), find(full_areas)},
            false, &links, &why);
  MustHaveRun(links, "the whole BBS with HTMLFILE, HTMLLINK and MULTILINE");
  std::printf("+HTMLLINK MULTILINE: %s the run without   %s the run with MULTILINE alone   memory %s find's"
              "   (page %.1f MB, peak %s)\n",
              Ratio(TimeRatios(links, 2, 0)).c_str(), Ratio(TimeRatios(links, 2, 1)).c_str(),
              Ratio(MemoryRatios(links, 2, 3)).c_str(), page_size(), Median(Megabytes(links, 2), "%.1f MB").c_str());
  time_page("the linked page");

  if (!options.Keep && options.Dir.empty()) fs::remove_all(root);
  return 0;
}
