// listing_bench: how fast vellumex lists a large BBS, against the floor of
// reading every file's metadata once with find.
//
// It builds a synthetic BBS (by default 200 areas of 500 files and one of
// 50,000, each with a Files.Bbs of comments, exact names, wildcards and
// offline names, and some orphans; beside it lone areas of 5,000, 50,000
// and 500,000 files, and one of 300,000 files listed once with a plain
// Files.Bbs and once with 20,000 more lines of wildcards that begin with
// "?"), then reports in one run, as ratios:
//   - warm: vellumex on the whole BBS (both lists, FLAGNEW, SHOWORPHAN)
//     against find TREE -type f -printf '%s %T@ %p\n' over the same areas,
//     best of several runs taken in turns;
//   - cold: the same with the page cache dropped before every run (only as
//     root; otherwise it says that it skipped it);
//   - vellumex's peak memory on the whole BBS;
//   - the cost of one area of 5,000, 50,000 and 500,000 files;
//   - the "?" wildcards against the plain run of the 300,000-file area;
//   - 20 areas of 500 files of which one in ten is an orphan ZIP (deflated,
//     with a FILE_ID.DIZ), with USEDIZ and without it;
//   - the whole-BBS run with HTMLFILE, which writes the web page too, in
//     turns with the run without it;
//   - with --chromium PATH (or chromium found on PATH), headless Chromium
//     opening that page and filtering it: the time until the page is laid
//     out, and the time of one filtering and of "new files only", each with
//     the layout that follows.
// The figures depend on the cores it may use: taskset -c 0,1 listing_bench
// measures two.
//
// Usage: listing_bench [--dir DIR] [--keep] [--areas N] [--files N]
//                      [--big N] [--mid N] [--huge N] [--wild N] [--wild-lines N]
//                      [--diz-areas N] [--runs N] [--cold-runs N] [--vellumex PATH]
//                      [--chromium PATH | --no-chromium]
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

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
  int Runs = 5;
  int ColdRuns = 3;
  std::string Vellumex = VELLUMEX_BINARY;
};

struct Timing {
  double Seconds = 0;
  long PeakKilobytes = 0;
  int Status = -1;
};

// A fixed time base (1 June 1994, 12:00 UTC) so the new-file flags do not
// depend on the day the benchmark runs: the run's clock is frozen at it.
constexpr long long kNow = 770472000;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "listing_bench: cannot write " << path << "\n";
    std::exit(1);
  }
}

// An empty file of `size` bytes (sparse) dated `time`.
void MakeFile(const fs::path& path, long long size, long long time) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ftruncate(fd, size) != 0) {
    std::cerr << "listing_bench: cannot create " << path << "\n";
    std::exit(1);
  }
  close(fd);
  struct timeval times[2];
  times[0].tv_sec = static_cast<time_t>(time);
  times[0].tv_usec = 0;
  times[1] = times[0];
  utimes(path.c_str(), times);
}

std::string Numbered(char letter, int width, long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%c%0*ld", letter, width, value);
  return buffer;
}

// One area of `count` files named F0000000.ZIP upwards. Its Files.Bbs has
// one line per file: every 20th a comment instead, every 25th (offset 1) an
// offline name, every 100th (offset 2) a wildcard naming ten files, the rest
// the file's own name, some in lower case. Every 50th file is left unnamed
// and becomes an orphan.
void MakeArea(const fs::path& dir, int count) {
  fs::create_directories(dir);
  std::string files_bbs;
  files_bbs.reserve(static_cast<std::size_t>(count) * 48);
  files_bbs += "--- Synthetic area of " + std::to_string(count) + " files ---\r\n";
  for (int i = 0; i < count; ++i) {
    const std::string name = Numbered('F', 7, i) + ".ZIP";
    const long long age_days = i % 30;
    MakeFile(dir / name, 1000 + (i % 977) * 37, kNow - age_days * 86400 - 3600);
    if (i % 50 == 49) continue;  // an orphan
    if (i % 20 == 0) {
      files_bbs += "                              | continued description\r\n";
    } else if (i % 25 == 1) {
      files_bbs += Numbered('G', 7, i) + ".ZIP  No longer on the disk\r\n";
    } else if (i % 100 == 2 && i / 10 * 10 + 9 < count) {
      files_bbs += Numbered('F', 6, i / 10) + "?.ZIP Ten files of a set\r\n";
    } else if (i % 7 == 0) {
      files_bbs += Numbered('f', 7, i) + ".zip\tA file in lower case, number " + std::to_string(i) + "\r\n";
    } else {
      files_bbs += name + " Synthetic file number " + std::to_string(i) + " of the area\r\n";
    }
  }
  WriteFile(dir / "FILES.BBS", files_bbs);
}

std::string Config(const std::vector<std::string>& areas) {
  std::string text =
      "OUTFILE C:\\LISTS\\ALLFILES.LST\r\n"
      "NEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
      "FLAGNEW 14\r\n"
      "SHOWORPHAN\r\n"
      "NOSPACECHECK\r\n";
  for (const std::string& area : areas) text += "AREA C:\\FILES\\" + area + "\r\n";
  return text;
}

// Runs argv with its standard output sent to /dev/null; wall time and the
// child's peak resident memory.
Timing RunTimed(const std::vector<std::string>& argv, const std::string& cwd,
                const std::vector<std::string>& env) {
  Timing timing;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return timing;
  if (pid == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) {
      dup2(null_fd, 1);
      close(null_fd);
    }
    for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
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
  timing.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return timing;
}

// The best of `runs` timed runs of each command after one warm-up run of
// each, taken in turns so that a load on the machine weighs on all alike.
std::vector<Timing> BestInTurns(int runs, const std::vector<std::vector<std::string>>& commands,
                                const std::string& cwd, const std::vector<std::string>& env) {
  std::vector<Timing> best;
  for (const auto& argv : commands) best.push_back(RunTimed(argv, cwd, env));
  for (int i = 0; i < runs; ++i) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      if (best[c].Status != 0) continue;
      const Timing t = RunTimed(commands[c], cwd, env);
      if (t.Status != 0) best[c].Status = t.Status;
      best[c].Seconds = std::min(best[c].Seconds, t.Seconds);
      best[c].PeakKilobytes = std::max(best[c].PeakKilobytes, t.PeakKilobytes);
    }
  }
  return best;
}

// Empties the page cache (and the dentry and inode caches): root only.
bool DropCaches(std::string* why) {
  sync();
  std::ofstream drop("/proc/sys/vm/drop_caches");
  drop << "3\n";
  drop.flush();
  if (drop) return true;
  *why = geteuid() == 0 ? "cannot write /proc/sys/vm/drop_caches" : "not root";
  return false;
}

// The best of `runs` cold runs of each command, taken in turns.
std::vector<Timing> BestCold(int runs, const std::vector<std::vector<std::string>>& commands,
                             const std::string& cwd, const std::vector<std::string>& env, std::string* why) {
  std::vector<Timing> best(commands.size());
  for (int i = 0; i < runs; ++i) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      if (!DropCaches(why)) return {};
      const Timing t = RunTimed(commands[c], cwd, env);
      if (i == 0 || t.Seconds < best[c].Seconds) best[c].Seconds = t.Seconds;
      best[c].Status = t.Status != 0 ? t.Status : best[c].Status == -1 ? 0 : best[c].Status;
      best[c].PeakKilobytes = std::max(best[c].PeakKilobytes, t.PeakKilobytes);
    }
  }
  return best;
}

// A Files.Bbs of `lines` wildcard names that begin with "?": half of them
// name one file each (?0001234.Z?P), half name none (?Q1234*.Z?P).
std::string WildcardLines(int lines, int files) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    char line[64];
    if (i % 2 == 0)
      std::snprintf(line, sizeof line, "?%07ld.Z?P Any file of number %d\r\n",
                    files > 0 ? (static_cast<long>(i) * 7919) % files : 0L, i);
    else
      std::snprintf(line, sizeof line, "?Q%04d*.Z?P A name that is not there\r\n", i % 10000);
    text += line;
  }
  return text;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One real ZIP (deflated) holding a FILE_ID.DIZ of eight lines and a text,
// made with zip in `dir`; its bytes.
std::string TemplateZip(const fs::path& dir) {
  fs::create_directories(dir);
  std::string diz;
  for (int i = 1; i <= 8; ++i) diz += "Line " + std::to_string(i) + " of the uploader's own description\r\n";
  WriteFile(dir / "FILE_ID.DIZ", diz);
  WriteFile(dir / "README.TXT", std::string(4000, 'r'));
  const Timing made = RunTimed({"zip", "-q", "-9", "T.ZIP", "FILE_ID.DIZ", "README.TXT"}, dir.string(), {});
  std::ifstream in(dir / "T.ZIP", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (made.Status != 0 || bytes.empty()) {
    std::cerr << "listing_bench: cannot make a ZIP with zip\n";
    std::exit(1);
  }
  return bytes;
}

// An area of `count` files of which every tenth is an orphan: a copy of the
// ZIP. The others are named in Files.Bbs with a description.
void MakeDizArea(const fs::path& dir, int count, const std::string& zip) {
  fs::create_directories(dir);
  std::string files_bbs;
  for (int i = 0; i < count; ++i) {
    const std::string name = Numbered('D', 7, i) + ".ZIP";
    const long long time = kNow - (i % 30) * 86400 - 3600;
    if (i % 10 == 9) {
      WriteFile(dir / name, zip);
      struct timeval times[2] = {{static_cast<time_t>(time), 0}, {static_cast<time_t>(time), 0}};
      utimes((dir / name).c_str(), times);
      continue;
    }
    MakeFile(dir / name, 1000 + (i % 977) * 37, time);
    files_bbs += name + " Synthetic file number " + std::to_string(i) + " of the area\r\n";
  }
  WriteFile(dir / "FILES.BBS", files_bbs);
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Measured inside the page, at the end of its body: the time from the
// start of navigation until the page is laid out, then one filtering
// (typed words) and "new files only", each with the layout that follows.
// The figures land in <pre id="timing">.
const char kTimingProbe[] = R"js(<script>
(function () {
  var loaded = document.body.offsetHeight, t0 = performance.now();
  var filter = document.getElementById("filter"), only = document.getElementById("newonly");
  filter.value = "number 17";
  only.dispatchEvent(new Event("change"));
  var filtered = document.body.offsetHeight, t1 = performance.now();
  filter.value = "";
  only.checked = true;
  only.dispatchEvent(new Event("change"));
  var fresh = document.body.offsetHeight, t2 = performance.now();
  var pre = document.createElement("pre");
  pre.id = "timing";
  pre.textContent = t0.toFixed(0) + " " + (t1 - t0).toFixed(0) + " " + (t2 - t1).toFixed(0) + " " +
                    (loaded + filtered + fresh > 0 ? "laid-out" : "");
  document.body.appendChild(pre);
})();
</script>
)js";

// Loads a copy of the page with the timing probe in headless Chromium; the
// three figures in milliseconds, or "" when Chromium did not report them.
std::string TimePageInChromium(const std::string& chromium, const std::string& root) {
  std::ifstream in(fs::path(root) / "LISTS" / "Allfiles.Htm", std::ios::binary);
  std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t end = page.rfind("</body>");
  if (end == std::string::npos) return "";
  page.insert(end, kTimingProbe);
  const fs::path copy = fs::path(root) / "timing.html";
  WriteFile(copy, page);
  const fs::path profile = fs::path(root) / "chromium-profile";
  fs::create_directories(profile);
  const fs::path dom = fs::path(root) / "timing.dom";
  const pid_t pid = fork();
  if (pid < 0) return "";
  if (pid == 0) {
    const int out = open(dom.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (out < 0 || null_fd < 0) _exit(126);
    dup2(out, 1);
    dup2(null_fd, 2);
    const std::string user_data = "--user-data-dir=" + profile.string();
    const std::string url = "file://" + copy.string();
    std::vector<const char*> args = {chromium.c_str(), "--headless", "--disable-gpu", "--disable-quic",
                                     "--no-first-run", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", user_data.c_str()};
    if (geteuid() == 0) args.push_back("--no-sandbox");
    args.push_back("--dump-dom");
    args.push_back(url.c_str());
    args.push_back(nullptr);
    execv(chromium.c_str(), const_cast<char* const*>(args.data()));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream dom_in(dom, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(dom_in)), std::istreambuf_iterator<char>());
  const std::size_t at = text.find("<pre id=\"timing\">");
  if (at == std::string::npos) return "";
  const std::size_t from = at + std::strlen("<pre id=\"timing\">");
  return text.substr(from, text.find("</pre>", from) - from);
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](int* target) {
      if (i + 1 >= argc) return false;
      *target = std::atoi(argv[++i]);
      return *target >= 0;
    };
    if (arg == "--keep") {
      options->Keep = true;
    } else if (arg == "--dir" && i + 1 < argc) {
      options->Dir = argv[++i];
    } else if (arg == "--vellumex" && i + 1 < argc) {
      options->Vellumex = argv[++i];
    } else if (arg == "--areas") {
      if (!value(&options->Areas)) return false;
    } else if (arg == "--files") {
      if (!value(&options->FilesPerArea)) return false;
    } else if (arg == "--big") {
      if (!value(&options->BigFiles)) return false;
    } else if (arg == "--mid") {
      if (!value(&options->MidFiles)) return false;
    } else if (arg == "--huge") {
      if (!value(&options->HugeFiles)) return false;
    } else if (arg == "--wild") {
      if (!value(&options->WildFiles)) return false;
    } else if (arg == "--wild-lines") {
      if (!value(&options->WildLines)) return false;
    } else if (arg == "--diz-areas") {
      if (!value(&options->DizAreas)) return false;
    } else if (arg == "--chromium" && i + 1 < argc) {
      options->Chromium = argv[++i];
    } else if (arg == "--no-chromium") {
      options->NoChromium = true;
    } else if (arg == "--cold-runs") {
      if (!value(&options->ColdRuns)) return false;
    } else if (arg == "--runs") {
      if (!value(&options->Runs)) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::cerr << "usage: listing_bench [--dir DIR] [--keep] [--areas N] [--files N] [--big N] [--mid N]"
                 " [--huge N] [--wild N] [--wild-lines N] [--diz-areas N] [--runs N] [--cold-runs N]"
                 " [--vellumex PATH] [--chromium PATH | --no-chromium]\n";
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
  auto make = [&files](const std::string& name, int count) {
    if (!fs::exists(files / name / "FILES.BBS")) MakeArea(files / name, count);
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
    MakeDizArea(fs::path(root) / "FILES" / diz_areas.back(), 500, zip);
  }
  // The two Files.Bbs of the 300,000-file area, copied in turn; none is
  // held in memory.
  const fs::path plain_bbs = files / "WILD" / "PLAIN.TXT";
  const fs::path wild_bbs = files / "WILD" / "WILDCARD.TXT";
  if (!fs::exists(plain_bbs)) fs::copy_file(files / "WILD" / "FILES.BBS", plain_bbs);
  WriteFile(wild_bbs, ReadWhole(plain_bbs) + WildcardLines(options.WildLines, options.WildFiles));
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
  WriteFile(fs::path(root) / "DIZ.CFG", "USEDIZ\r\n" + Config(diz_areas));
  WriteFile(fs::path(root) / "PAGE.CFG", Config(full_areas) + "HTMLFILE C:\\LISTS\\ALLFILES.HTM\r\n");
  const std::vector<std::string> env = {"VELLUMEX_DRIVES=C=" + root, "SOURCE_DATE_EPOCH=" + std::to_string(kNow),
                                        "TZ=UTC"};
  auto vellumex = [&options](const char* config) {
    return std::vector<std::string>{options.Vellumex, std::string("-C") + config};
  };

  // The floor: every entry's metadata read once, over the same areas.
  std::vector<std::string> find_argv = {"find"};
  for (const std::string& area : full_areas) find_argv.push_back(root + "/FILES/" + area);
  for (const char* a : {"-type", "f", "-printf", "%s %T@ %p\\n"}) find_argv.push_back(a);

  cpu_set_t cpus;
  const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
  const long total_files = static_cast<long>(options.Areas) * options.FilesPerArea + options.BigFiles;
  std::printf("BBS: %d areas of %d files and one of %d (%ld files); %d cores\n", options.Areas,
              options.FilesPerArea, options.BigFiles, total_files, cores);

  const std::vector<Timing> warm = BestInTurns(options.Runs, {find_argv, vellumex("FULL.CFG")}, root, env);
  std::string why;
  const std::vector<Timing> cold =
      BestCold(options.ColdRuns, {find_argv, vellumex("FULL.CFG")}, root, env, &why);
  const std::vector<Timing> sizes =
      BestInTurns(options.Runs, {vellumex("MID.CFG"), vellumex("BIG.CFG"), vellumex("HUGE.CFG")}, root, env);
  const auto overwrite = fs::copy_options::overwrite_existing;
  fs::copy_file(plain_bbs, files / "WILD" / "FILES.BBS", overwrite);
  const Timing plain = BestInTurns(options.Runs, {vellumex("WILD.CFG")}, root, env)[0];
  fs::copy_file(wild_bbs, files / "WILD" / "FILES.BBS", overwrite);
  const Timing wild = BestInTurns(options.Runs, {vellumex("WILD.CFG")}, root, env)[0];
  fs::copy_file(plain_bbs, files / "WILD" / "FILES.BBS", overwrite);
  const std::vector<Timing> diz =
      BestInTurns(options.Runs, {vellumex("NODIZ.CFG"), vellumex("DIZ.CFG")}, root, env);
  const std::vector<Timing> page = BestInTurns(options.Runs, {vellumex("FULL.CFG"), vellumex("PAGE.CFG")}, root, env);

  std::vector<const Timing*> all = {&warm[0], &warm[1], &sizes[0], &sizes[1], &sizes[2], &plain, &wild,
                                    &diz[0], &diz[1], &page[0], &page[1]};
  for (const Timing& t : cold) all.push_back(&t);
  for (const Timing* t : all) {
    if (t->Status != 0) {
      std::cerr << "listing_bench: a run ended with status " << t->Status << "\n";
      return 1;
    }
  }

  std::printf("warm:  find %7.3f s   vellumex %7.3f s   %.2fx find\n", warm[0].Seconds, warm[1].Seconds,
              warm[1].Seconds / warm[0].Seconds);
  if (cold.empty())
    std::printf("cold:  skipped (%s)\n", why.c_str());
  else
    std::printf("cold:  find %7.3f s   vellumex %7.3f s   %.2fx find\n", cold[0].Seconds, cold[1].Seconds,
                cold[1].Seconds / cold[0].Seconds);
  std::printf("peak memory: vellumex %.1f MB, find %.1f MB\n", warm[1].PeakKilobytes / 1024.0,
              warm[0].PeakKilobytes / 1024.0);
  const int counts[3] = {options.MidFiles, options.BigFiles, options.HugeFiles};
  for (int i = 0; i < 3; ++i)
    std::printf("one area of %7d files: %7.3f s   (%.2f us a file, peak %.1f MB)\n", counts[i], sizes[i].Seconds,
                sizes[i].Seconds * 1e6 / std::max(counts[i], 1), sizes[i].PeakKilobytes / 1024.0);
  std::printf("cost of %d files against %d: %.2fx (linear: %.2fx)\n", options.HugeFiles, options.BigFiles,
              sizes[2].Seconds / sizes[1].Seconds, static_cast<double>(options.HugeFiles) / options.BigFiles);
  std::printf("%d '?' wildcard lines in %d files: %7.3f s against %7.3f s plain: %.2fx\n", options.WildLines,
              options.WildFiles, wild.Seconds, plain.Seconds, wild.Seconds / plain.Seconds);

  std::printf("%d areas of 500, 10%% orphan ZIPs: %.3f s without USEDIZ, %.3f s with it (%.2fx)\n",
              options.DizAreas, diz[0].Seconds, diz[1].Seconds, diz[0].Seconds > 0 ? diz[1].Seconds / diz[0].Seconds : 0.0);

  std::error_code size_error;
  const double page_mb =
      static_cast<double>(fs::file_size(fs::path(root) / "LISTS" / "Allfiles.Htm", size_error)) / (1024.0 * 1024.0);
  std::printf("with HTMLFILE: %.3f s   (+%.1f%% over the same run without; page %.1f MB, peak %.1f MB)\n",
              page[1].Seconds, (page[1].Seconds / page[0].Seconds - 1) * 100, page_mb, page[1].PeakKilobytes / 1024.0);
  const std::string chromium =
      options.NoChromium ? "" : (options.Chromium.empty() ? FindOnPath("chromium") : options.Chromium);
  if (!chromium.empty()) {
    const std::string figures = TimePageInChromium(chromium, root);
    long opened = 0, filtered = 0, fresh = 0;
    if (std::sscanf(figures.c_str(), "%ld %ld %ld", &opened, &filtered, &fresh) == 3)
      std::printf("chromium, the page:  laid out after %ld ms; filter %ld ms; new files only %ld ms\n", opened,
                  filtered, fresh);
    else
      std::printf("chromium, the page:  no figures (%s)\n", figures.c_str());
  }

  if (!options.Keep && options.Dir.empty()) fs::remove_all(root);
  return 0;
}
