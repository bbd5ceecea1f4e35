/*
 * Times a generated web page by running it in a headless browser with a measuring script added. A
 * caller can look up the browser's full path with one function and hand it to the other, which
 * writes an instrumented copy of the page, runs the browser as a child process and picks the
 * figures out of the DOM it prints. Parent and child share nothing but files under the root
 * directory, which stay there afterwards. Every failure that is detected comes back as an empty
 * string.
 */
#include "page_timing.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench_tree.h"

namespace fs = std::filesystem;

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // Walks the colon-separated entries in order, so the first match wins. With "/usr/bin:/bin", 13
  // characters long, the colon is at 8, the second entry starts at 9, and start then becomes 14,
  // which ends the loop.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

namespace {

// Measured inside the page, at the end of its body: the time from the
// start of navigation until the page is laid out, then one filtering
// (typed words), "new files only" and the sort of the largest area by size,
// each with the layout that follows.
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
  only.checked = false;
  only.dispatchEvent(new Event("change"));
  var big = document.getElementById("c-files-big");
  var size = big === null ? null : big.querySelector("thead button.sort[data-key=size]");
  var shown = document.body.offsetHeight, t3 = performance.now();
  if (size !== null) size.click();
  var sorted = document.body.offsetHeight, t4 = performance.now();
  var pre = document.createElement("pre");
  pre.id = "timing";
  pre.textContent = t0.toFixed(0) + " " + (t1 - t0).toFixed(0) + " " + (t2 - t1).toFixed(0) + " " +
                    (size === null ? "-1" : (t4 - t3).toFixed(0)) + " " +
                    (loaded + filtered + fresh + shown + sorted > 0 ? "laid-out" : "");
  document.body.appendChild(pre);
})();
</script>
)js";

}  // namespace

std::string TimePageInChromium(const std::string& chromium, const std::string& root) {
  std::ifstream in(fs::path(root) / "LISTS" / "Allfiles.Htm", std::ios::binary);
  std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t end = page.rfind("</body>");
  // A page file that cannot be opened reads as empty text, so it ends here too.
  if (end == std::string::npos) return "";
  // Placed before the last closing body tag, the script runs once the elements it looks up have
  // been parsed.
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
    // _exit leaves the child without running the exit handlers or flushing the stdio buffers it
    // inherited from the parent.
    if (out < 0 || null_fd < 0) _exit(126);
    // --dump-dom prints the finished DOM on standard output, so that goes to the file; standard
    // error is discarded to keep browser messages off the terminal.
    dup2(out, 1);
    dup2(null_fd, 2);
    const std::string user_data = "--user-data-dir=" + profile.string();
    const std::string url = "file://" + copy.string();
    std::vector<const char*> args = {chromium.c_str(), "--headless", "--disable-gpu", "--disable-quic",
                                     "--no-first-run", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", user_data.c_str()};
    // Chromium refuses to start as root with its sandbox on.
    if (geteuid() == 0) args.push_back("--no-sandbox");
    args.push_back("--dump-dom");
    args.push_back(url.c_str());
    args.push_back(nullptr);
    execv(chromium.c_str(), const_cast<char* const*>(args.data()));
    _exit(127);
  }
  int status = 0;
  // The dump is complete only once the child has ended. The exit status is not examined: a failed
  // start shows as a dump without the timing element.
  waitpid(pid, &status, 0);
  std::ifstream dom_in(dom, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(dom_in)), std::istreambuf_iterator<char>());
  // The script's source never spells out this tag, so its own text in the dump cannot match; only
  // the element it creates does.
  const std::size_t at = text.find("<pre id=\"timing\">");
  if (at == std::string::npos) return "";
  const std::size_t from = at + std::strlen("<pre id=\"timing\">");
  return text.substr(from, text.find("</pre>", from) - from);
}
