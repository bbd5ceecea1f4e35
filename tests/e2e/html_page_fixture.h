// The web page of HTMLFILE in end-to-end tests: reading its parts, checking
// it with tidy, and loading it in headless Chromium with a probe script that
// reports what the page shows before and after filtering.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/browser.h"
#include "support/end_to_end.h"

// The text between the first `open` and the next `close` after it, both
// left out; "" when either is missing.
inline std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return "";
  const std::size_t end = text.find(close, start + open.size());
  if (end == std::string::npos) return "";
  return text.substr(start + open.size(), end - start - open.size());
}

// tidy's report on the page: exit code 0 and no output mean no error and no
// warning.
inline RunResult TidyPage(const std::string& page_path) {
  RunOptions options;
  options.Program = FindOnPath("tidy");
  return RunProgram({"-q", "-e", "-utf8", page_path}, options);
}

// What the page shows in one state: for each area section, in page order,
// its anchor, its rows, its file rows and new-file rows, and the positions
// (from 0) of the rows that are displayed.
struct PageView {
  struct Area {
    std::string Id;
    int Rows = 0;
    int Files = 0;
    int NewFiles = 0;
    std::vector<int> Shown;  // empty when the section itself is hidden
  };
  std::vector<Area> Areas;
};

struct PageProbe {
  bool ToolsShown = false;
  int Images = 0;       // <img> elements
  int Scripts = 0;      // <script> elements, the probe's own included
  int EventAttributes = 0;  // attributes whose name begins with "on"
  PageView All;         // as loaded
  PageView Filtered;    // after typing the filter words
  PageView NewOnly;     // filter cleared, "new files only" on
};

// The probe: appended to a copy of the page, it types `filter` into the
// filter box, waits for the page's own handler, then switches to new files
// only, and writes what it saw into <pre id="probe">.
inline std::string ProbeScript(const std::string& filter) {
  return R"js(<script>
(function () {
  var log = [];
  function view(name) {
    log.push("[" + name + "]");
    var sections = document.querySelectorAll("section.area");
    for (var s = 0; s < sections.length; s++) {
      var section = sections[s], rows = section.querySelectorAll("tbody tr"), shown = [];
      var sectionShown = getComputedStyle(section).display !== "none";
      for (var r = 0; r < rows.length; r++)
        if (sectionShown && getComputedStyle(rows[r]).display !== "none") shown.push(r);
      log.push(section.id + " " + rows.length + " " + section.querySelectorAll("tbody tr.f").length + " " +
               section.querySelectorAll("tbody tr.n").length + " " + (sectionShown ? "shown" : "hidden") +
               " " + shown.join(","));
    }
  }
  var events = 0, all = document.querySelectorAll("*");
  for (var e = 0; e < all.length; e++)
    for (var a = 0; a < all[e].attributes.length; a++)
      if (all[e].attributes[a].name.toLowerCase().indexOf("on") === 0) events++;
  log.push("tools " + (document.getElementById("tools").hidden ? "hidden" : "shown"));
  log.push("images " + document.querySelectorAll("img").length);
  log.push("scripts " + document.querySelectorAll("script").length);
  log.push("events " + events);
  view("all");
  // As a caller does: the box gets the focus, then the words are typed.
  var filter = document.getElementById("filter");
  filter.dispatchEvent(new Event("focus"));
  filter.value = ")js" + filter + R"js(";
  filter.dispatchEvent(new Event("input"));
  setTimeout(function () {
    view("filtered");
    filter.value = "";
    filter.dispatchEvent(new Event("input"));
    setTimeout(function () {
      var newOnly = document.getElementById("newonly");
      if (newOnly !== null) {
        newOnly.checked = true;
        newOnly.dispatchEvent(new Event("change"));
      }
      view("new");
      var pre = document.createElement("pre");
      pre.id = "probe";
      pre.textContent = log.join("\n");
      document.body.appendChild(pre);
    }, 400);
  }, 400);
})();
</script>
)js";
}

inline std::vector<int> Positions(const std::string& text) {
  std::vector<int> positions;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) positions.push_back(std::stoi(item));
  return positions;
}

inline PageProbe ParseProbe(const std::string& report) {
  PageProbe probe;
  PageView* view = nullptr;
  std::stringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream words(line);
    std::string first;
    words >> first;
    if (first == "tools") {
      std::string state;
      words >> state;
      probe.ToolsShown = state == "shown";
    } else if (first == "images") {
      words >> probe.Images;
    } else if (first == "scripts") {
      words >> probe.Scripts;
    } else if (first == "events") {
      words >> probe.EventAttributes;
    } else if (first == "[all]") {
      view = &probe.All;
    } else if (first == "[filtered]") {
      view = &probe.Filtered;
    } else if (first == "[new]") {
      view = &probe.NewOnly;
    } else if (view != nullptr && !first.empty()) {
      PageView::Area area;
      area.Id = first;
      std::string state, shown;
      words >> area.Rows >> area.Files >> area.NewFiles >> state >> shown;
      if (state == "shown") area.Shown = Positions(shown);
      view->Areas.push_back(area);
    }
  }
  return probe;
}

// Loads a copy of the page with the probe in Chromium (FindOnPath
// ("chromium") must have found it). Returns "" and fills *probe, or what
// went wrong.
inline std::string LoadPageWithProbe(const std::string& page_path, const std::string& filter,
                                     PageProbe* probe) {
  TempTree scratch;
  std::string page = ReadHostFile(page_path);
  const std::size_t end = page.rfind("</body>");
  if (end == std::string::npos) return "the page has no </body>";
  page.insert(end, ProbeScript(filter));
  scratch.Write("page.html", page);
  scratch.MakeDir("profile");
  const BrowserRun run = LoadInChromium(FindOnPath("chromium"), scratch.Path("page.html"), scratch.Path("profile"));
  if (run.ExitCode != 0) return "chromium exit code " + std::to_string(run.ExitCode) + ": " + run.Errors;
  const std::string report = Between(run.Dom, "<pre id=\"probe\">", "</pre>");
  if (report.empty()) return "no probe report in the DOM: " + run.Dom.substr(0, 2000);
  *probe = ParseProbe(report);
  return "";
}

// The helpers a test's own script finds in the page: rows(s) the rows of
// area s (from 0) that are displayed, in page order, each as its file name,
// "+" for a further row or "#" for a comment row, or "(hidden)" for a
// hidden section; press(s, text) clicks the heading button of area s that
// reads `text`; note(text) logs a line; finish() writes the log into
// <pre id="probe"> for the DOM dump, or hands it to the frame around the
// page.
constexpr char kPageScriptHelpers[] = R"js(
var probeLog = [];
function area(s) { return document.querySelectorAll("section.area")[s]; }
function displayed(element) { return getComputedStyle(element).display !== "none"; }
function rows(s) {
  if (!displayed(area(s))) return "(hidden)";
  var out = [], all = area(s).querySelectorAll("tbody tr");
  for (var r = 0; r < all.length; r++) {
    if (!displayed(all[r])) continue;
    var kind = all[r].classList;
    out.push(kind.contains("x") ? "+" : kind.contains("c") ? "#" : all[r].cells[0].textContent);
  }
  return out.join(" ");
}
function press(s, text) {
  var buttons = area(s).querySelectorAll("thead button");
  for (var b = 0; b < buttons.length; b++)
    if (buttons[b].textContent === text && !buttons[b].hidden) {
      buttons[b].click();
      return;
    }
  probeLog.push("no button " + text);
}
function note(text) { probeLog.push(String(text)); }
function report(text) {
  var pre = document.createElement("pre");
  pre.id = "probe";
  pre.textContent = text;
  document.body.appendChild(pre);
}
function finish() {
  if (window.parent !== window) window.parent.postMessage(probeLog.join("\n"), "*");
  else report(probeLog.join("\n"));
}
)js";

// Loads a copy of the page, its address ending in `fragment`, runs `script`
// after the page's own script with the helpers above, and returns the
// lines it noted; on failure the one line of what went wrong, starting with
// "ERROR". A `width` other than 0 shows the page in a frame that many
// pixels wide (headless Chromium makes no window narrower than 500).
inline std::vector<std::string> RunInPage(const std::string& page_path, const std::string& script,
                                          const std::string& fragment = "", int width = 0) {
  TempTree scratch;
  std::string page = ReadHostFile(page_path);
  const std::size_t end = page.rfind("</body>");
  if (end == std::string::npos) return {"ERROR: the page has no </body>"};
  page.insert(end, std::string("<script>") + kPageScriptHelpers + script + "\n</script>\n");
  scratch.Write("page.html", page);
  scratch.MakeDir("profile");
  std::string shown = "page.html";
  if (width != 0) {
    shown = "frame.html";
    scratch.Write(shown, "<!DOCTYPE html>\n<html><body style=\"margin: 0\"><iframe src=\"page.html" + fragment +
                             "\" style=\"border: 0; width: " + std::to_string(width) +
                             "px; height: 900px\"></iframe>\n<script>" + kPageScriptHelpers +
                             "addEventListener(\"message\", function (event) { report(event.data); });\n"
                             "</script></body></html>\n");
  }
  const BrowserRun run = LoadInChromium(FindOnPath("chromium"), scratch.Path(shown), scratch.Path("profile"),
                                        width != 0 ? "" : fragment);
  if (run.ExitCode != 0) return {"ERROR: chromium exit code " + std::to_string(run.ExitCode) + ": " + run.Errors};
  const std::size_t start = run.Dom.find("<pre id=\"probe\">");
  if (start == std::string::npos) return {"ERROR: no probe report in the DOM: " + run.Dom.substr(0, 2000)};
  // The dump writes &, < and > of the text as references.
  std::string report = Between(run.Dom, "<pre id=\"probe\">", "</pre>");
  for (const auto& [reference, character] :
       std::vector<std::pair<std::string, std::string>>{{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (std::size_t at = report.find(reference); at != std::string::npos; at = report.find(reference, at + 1))
      report.replace(at, reference.size(), character);
  }
  std::vector<std::string> lines;
  std::stringstream in(report);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Skips the test when Chromium is not installed; scripts/install-test-packages
// installs it for the test command.
#define SKIP_WITHOUT_CHROMIUM()                                                   \
  if (FindOnPath("chromium").empty())                                             \
  GTEST_SKIP() << "chromium is not installed (scripts/install-test-packages installs it)"
