// The style sheet and the script of the web page, written inline so that
// the page needs nothing from outside.
#pragma once

// Monospaced tables and preformatted blocks as in the text list; area
// sections laid out only when they come into view, so a page of a hundred
// thousand files opens at once; the filter bar stays at the top.
constexpr char kPageStyle[] = R"css(
:root { color-scheme: light dark; }
body { margin: 1em auto; max-width: 76em; padding: 0 1em; font-family: system-ui, sans-serif; line-height: 1.35; }
pre, table, #contents { font-family: "DejaVu Sans Mono", Menlo, Consolas, monospace; }
pre.text { line-height: 1.15; overflow-x: auto; }
h1 { font-size: 1.4em; }
h2 { font-size: 1.15em; margin: 1.2em 0 .4em; }
#tools { position: sticky; top: 0; z-index: 1; background: Canvas; padding: .5em 0; border-bottom: 1px solid GrayText; display: flex; flex-wrap: wrap; gap: .4em 1.2em; align-items: center; }
#tools[hidden] { display: none; }
#filter { min-width: 18em; }
#contents ol { padding-left: 2em; }
section.area { content-visibility: auto; contain-intrinsic-size: auto 30em; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; font-size: .92em; }
th { text-align: left; border-bottom: 1px solid GrayText; }
th, td { padding: 0 .8em 0 0; vertical-align: top; }
th.name { width: 13ch; } th.size { width: 8ch; text-align: right; } th.date { width: 9ch; } th.flag { width: 4ch; }
td { white-space: pre-wrap; overflow-wrap: anywhere; }
tr.f > td:nth-child(2), tr.o > td:nth-child(2) { text-align: right; }
tr.c > td { height: 1.2em; }
tr.n > td:first-child { font-weight: bold; }
tr.o { color: GrayText; }
p.total, p.none { margin: .3em 0 0; font-style: italic; }
body.newonly tbody tr:not(.n) { display: none; }
@media print {
  #tools { display: none; }
  section.area { content-visibility: visible; }
  body { max-width: none; }
}
)css";

// The filter box and the new-files switch. Rows are only hidden and shown,
// never built again; each file row takes its continuation rows along. With
// scripts off the bar stays hidden and every row shows.
constexpr char kPageScript[] = R"js(
(function () {
  "use strict";
  var tools = document.getElementById("tools");
  var filter = document.getElementById("filter");
  var newOnly = document.getElementById("newonly");
  var shown = document.getElementById("shown");
  var sections = document.querySelectorAll("section.area");
  var groups = null;
  var timer = 0;

  // Every row with its text in lower case, read once, when the filter box
  // is first used; a file row and its continuation rows make one group. The
  // page puts white space between the cells, and words hold none, so no
  // word is found across two cells.
  function collect() {
    groups = [];
    for (var s = 0; s < sections.length; s++) {
      var rows = sections[s].querySelectorAll("tbody tr");
      var group = null;
      for (var r = 0; r < rows.length; r++) {
        var row = rows[r];
        if (row.classList.contains("x") && group !== null) {
          group.rows.push(row);
          group.text += "\n" + row.textContent.toLowerCase();
          continue;
        }
        group = { rows: [row], text: row.textContent.toLowerCase(), section: s,
                  file: row.classList.contains("f"), fresh: row.classList.contains("n"), hidden: false };
        groups.push(group);
      }
    }
  }

  function apply() {
    if (groups === null) collect();
    var words = filter.value.toLowerCase().split(/\s+/).filter(function (w) { return w !== ""; });
    var onlyNew = newOnly !== null && newOnly.checked;
    document.body.classList.toggle("newonly", onlyNew);
    var seen = new Uint8Array(sections.length);
    var files = 0;
    for (var g = 0; g < groups.length; g++) {
      var group = groups[g];
      var hide = false;
      for (var w = 0; w < words.length && !hide; w++) hide = group.text.indexOf(words[w]) < 0;
      if (hide !== group.hidden) {
        group.hidden = hide;
        for (var r = 0; r < group.rows.length; r++) group.rows[r].hidden = hide;
      }
      if (!hide && (!onlyNew || group.fresh)) {
        seen[group.section] = 1;
        if (group.file) files++;
      }
    }
    var narrowed = words.length > 0 || onlyNew;
    for (var s = 0; s < sections.length; s++) sections[s].hidden = narrowed && !seen[s];
    shown.textContent = narrowed ? files + (files === 1 ? " file" : " files") + " shown" : "";
  }

  filter.addEventListener("focus", function () {
    if (groups === null) collect();
  });
  filter.addEventListener("input", function () {
    clearTimeout(timer);
    timer = setTimeout(apply, 150);
  });
  if (newOnly !== null) newOnly.addEventListener("change", apply);
  tools.hidden = false;
})();
)js";
