// The style sheet and the script of the web page, written inline so that
// the page needs nothing from outside.
#pragma once

// Monospaced tables and preformatted blocks as in the text list; area
// sections laid out only when they come into view, so a page of a hundred
// thousand files opens at once; the filter bar stays at the top. Below
// about 40em a row stacks: name, size, date and flag on one line, the
// description under it, and no cell narrower than six characters.
constexpr char kPageStyle[] = R"css(
:root { color-scheme: light dark; }
body { margin: 1em auto; max-width: 76em; padding: 0 1em; font-family: system-ui, sans-serif; line-height: 1.35; }
pre, table, #contents { font-family: "DejaVu Sans Mono", Menlo, Consolas, monospace; }
pre.text { line-height: 1.15; overflow-x: auto; }
h1 { font-size: 1.4em; }
h1.site { font-size: 1.8em; margin-bottom: .2em; }
h2 { font-size: 1.15em; margin: 1.2em 0 .4em; }
#tools { position: sticky; top: 0; z-index: 1; background: Canvas; padding: .5em 0; border-bottom: 1px solid GrayText; display: flex; flex-wrap: wrap; gap: .4em 1.2em; align-items: center; }
#tools[hidden] { display: none; }
#filter { min-width: 18em; }
#contents ol { padding-left: 2em; }
section.area { content-visibility: auto; contain-intrinsic-size: auto 30em; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; font-size: .92em; }
th { text-align: left; border-bottom: 1px solid GrayText; white-space: nowrap; }
th, td { padding: 0 .8em 0 0; vertical-align: top; }
th.name { width: 13ch; } th.size { width: 11ch; text-align: right; } th.date { width: 9ch; } th.flag { width: 4ch; }
th button { font: inherit; color: inherit; background: none; border: 0; padding: 0; cursor: pointer; text-decoration: underline dotted; }
th[aria-sort="ascending"] button.sort::after { content: " \2191"; }
th[aria-sort="descending"] button.sort::after { content: " \2193"; }
th button.listed { margin-left: 1em; }
td { white-space: pre-wrap; overflow-wrap: anywhere; }
tr.f > td:nth-child(2), tr.o > td:nth-child(2) { text-align: right; }
tr.c > td { height: 1.2em; }
tr.n > td:first-child { font-weight: bold; }
tr.o { color: GrayText; }
tbody.sorted > tr.c { display: none; }
p.total, p.none { margin: .3em 0 0; font-style: italic; }
body.newonly tbody tr:not(.n) { display: none; }
@media (max-width: 40em) {
  body { padding: 0 .5em; }
  #filter { min-width: 6em; flex: 1 1 12em; }
  table, thead, tbody { display: block; }
  thead tr, tbody tr { display: flex; flex-wrap: wrap; gap: 0 1ch; }
  tbody tr.f, tbody tr.o, tbody tr.c { margin-top: .35em; }
  th, td { padding: 0; min-width: 6ch; }
  th.name, th.size, th.date, th.flag { width: auto; }
  th.size { text-align: left; }
  tr.f > td, tr.o > td { white-space: nowrap; overflow-wrap: normal; }
  tr.f > td:first-child, tr.o > td:first-child { min-width: 13ch; }
  tr.f > td:nth-child(2), tr.o > td:nth-child(2) { min-width: 8ch; }
  tr.f > td:empty, tr.o > td:empty, tr.x > td:first-child { display: none; }
  tr.f > td:last-child, tr.o > td:last-child, tr.x > td:last-child, tr.c > td { flex: 1 1 100%; white-space: pre-wrap; overflow-wrap: anywhere; }
  tr.f > td:last-child, tr.o > td:last-child, tr.x > td:last-child { padding-left: 2ch; }
  tr.c > td { height: auto; min-height: 1.2em; }
}
@media print {
  #tools { display: none; }
  section.area { content-visibility: visible; }
  body { max-width: none; }
}
)css";

// The filter box, the new-files switch, the sort buttons and the address's
// fragment. Rows are only hidden, shown and moved, never built again; a
// file row takes its further rows along. With scripts off the bar stays
// hidden, the headings are plain text and every row shows in the list's
// own order.
constexpr char kPageScript[] = R"js(
(function () {
  "use strict";
  var tools = document.getElementById("tools");
  var filter = document.getElementById("filter");
  var newOnly = document.getElementById("newonly");
  var shown = document.getElementById("shown");
  var sections = document.querySelectorAll("section.area");
  var timer = 0;
  var pageSort = "";  // the sort of every area that the address asked for, while it holds
  var keys = /^-?(name|size|date)$/;
  var areas = [];
  for (var s = 0; s < sections.length; s++) {
    var body = sections[s].querySelector("tbody");
    areas.push({ section: sections[s], body: body, groups: null, key: "",
                 dates: body !== null && sections[s].querySelector("thead th.date") !== null });
  }

  // An area's rows, read when they are first needed: a row and the further
  // rows (class "x") after it make one group, which is hidden, shown and
  // moved as one.
  function groupsOf(area) {
    if (area.groups !== null) return area.groups;
    area.groups = [];
    if (area.body === null) return area.groups;
    var rows = area.body.rows, group = null;
    for (var r = 0; r < rows.length; r++) {
      var row = rows[r];
      if (row.classList.contains("x") && group !== null) {
        group.rows.push(row);
        continue;
      }
      var kind = row.classList.contains("f") ? "f" : row.classList.contains("o") ? "o" : "c";
      group = { rows: [row], text: null, kind: kind, fresh: row.classList.contains("n"), hidden: false,
                index: area.groups.length, name: null, size: 0, date: "" };
      area.groups.push(group);
    }
    return area.groups;
  }

  // A group's text in lower case, for the filter, read once: its cells'
  // texts joined with tabs (the page has nothing between the cells), so
  // that no word, which holds no white space, is found across two cells.
  function textOf(group) {
    if (group.text === null) {
      var cells = [];
      for (var r = 0; r < group.rows.length; r++)
        for (var cell = group.rows[r].firstElementChild; cell !== null; cell = cell.nextElementSibling)
          cells.push(cell.textContent);
      group.text = cells.join("\t").toLowerCase();
    }
    return group.text;
  }

  // Reads every group's text from when the filter box is first focused, a
  // slice at a time, so that what is typed meanwhile shows at once.
  var reading = false;
  function readAll() {
    if (reading) return;
    reading = true;
    var a = 0, g = 0;
    (function slice() {
      var until = performance.now() + 15;
      for (; a < areas.length; a++, g = 0) {
        var groups = groupsOf(areas[a]);
        for (; g < groups.length; g++) {
          if ((g & 255) === 255 && performance.now() > until) {
            setTimeout(slice, 0);
            return;
          }
          textOf(groups[g]);
        }
      }
    })();
  }

  function words() {
    return filter.value.toLowerCase().split(/\s+/).filter(function (w) { return w !== ""; });
  }

  function apply() {
    var wanted = words();
    var onlyNew = newOnly !== null && newOnly.checked;
    document.body.classList.toggle("newonly", onlyNew);
    var files = 0;
    var narrowed = wanted.length > 0 || onlyNew;
    for (var a = 0; a < areas.length; a++) {
      var area = areas[a], groups = groupsOf(area), seen = false;
      for (var g = 0; g < groups.length; g++) {
        var group = groups[g];
        var hide = false;
        for (var w = 0; w < wanted.length && !hide; w++) hide = textOf(group).indexOf(wanted[w]) < 0;
        if (hide !== group.hidden) {
          group.hidden = hide;
          for (var r = 0; r < group.rows.length; r++) group.rows[r].hidden = hide;
        }
        // A comment row of a sorted area shows nothing.
        if (!hide && (!onlyNew || group.fresh) && !(group.kind === "c" && area.key !== "")) {
          seen = true;
          if (group.kind === "f") files++;
        }
      }
      area.section.hidden = narrowed && !seen;
    }
    shown.textContent = narrowed ? files + (files === 1 ? " file" : " files") + " shown" : "";
  }

  // The sort keys of a file or offline row: its name, its size (offline
  // rows have none) and its full date from the row's data-date.
  function readKeys(group) {
    if (group.name !== null) return;
    var row = group.rows[0];
    group.name = row.cells[0].textContent.toUpperCase();
    group.size = group.kind === "f" ? Number(row.cells[1].textContent) : -1;
    group.date = row.getAttribute("data-date") || "";
  }

  // By name, offline rows among the files; by size and by date, offline
  // rows last either way. Equal keys keep the list's order.
  function order(key, reversed) {
    return function (a, b) {
      if (key !== "name" && (a.kind === "o") !== (b.kind === "o")) return a.kind === "o" ? 1 : -1;
      var d;
      if (key === "size") d = a.size - b.size;
      else if (key === "name") d = a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
      else d = a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
      if (reversed) d = -d;
      return d !== 0 ? d : a.index - b.index;
    };
  }

  // Sorts an area by "name", "size" or "date", "-" before it for reversed,
  // or puts it back in the list's order ("").
  function sortArea(area, sort) {
    if (area.body === null) return;
    var key = sort.replace(/^-/, "");
    if (key === "date" && !area.dates) return;
    var groups = groupsOf(area), placed = groups;
    if (key !== "") {
      placed = groups.filter(function (g) { return g.kind !== "c"; });
      placed.forEach(readKeys);
      placed.sort(order(key, sort.charAt(0) === "-"));
    }
    var rows = document.createDocumentFragment();
    for (var g = 0; g < placed.length; g++)
      for (var r = 0; r < placed[g].rows.length; r++) rows.appendChild(placed[g].rows[r]);
    // The comment rows wait, hidden, at the end of a sorted area.
    if (key !== "")
      for (g = 0; g < groups.length; g++)
        if (groups[g].kind === "c")
          for (r = 0; r < groups[g].rows.length; r++) rows.appendChild(groups[g].rows[r]);
    area.body.appendChild(rows);
    area.key = sort;
    area.body.classList.toggle("sorted", key !== "");
    var headings = area.section.querySelectorAll("thead th");
    for (var h = 0; h < headings.length; h++) {
      var button = headings[h].querySelector("button.sort");
      if (button !== null && button.getAttribute("data-key") === key)
        headings[h].setAttribute("aria-sort", sort.charAt(0) === "-" ? "descending" : "ascending");
      else
        headings[h].removeAttribute("aria-sort");
    }
    area.section.querySelector("button.listed").hidden = key === "";
  }

  function decode(text) {
    try {
      return decodeURIComponent(text.replace(/\+/g, " "));
    } catch (e) {
      return text;
    }
  }

  // The address's fragment: "new", "filter=WORDS" and "sort=KEY" joined
  // with "&"; any other part names an element (an area) to show.
  function readFragment() {
    var state = { asked: false, fresh: false, words: "", sort: "", target: "" };
    var parts = location.hash.replace(/^#/, "").split("&");
    for (var p = 0; p < parts.length; p++) {
      var part = parts[p];
      if (part === "new") {
        state.fresh = state.asked = true;
      } else if (part.indexOf("filter=") === 0) {
        state.words = decode(part.slice(7));
        state.asked = true;
      } else if (part.indexOf("sort=") === 0 && keys.test(part.slice(5))) {
        state.sort = part.slice(5);
        state.asked = true;
      } else if (part !== "") {
        state.target = decode(part);
      }
    }
    return state;
  }

  function writeFragment() {
    var parts = [];
    if (newOnly !== null && newOnly.checked) parts.push("new");
    var text = filter.value.trim().split(/\s+/).join(" ");
    if (text !== "") parts.push("filter=" + encodeURIComponent(text).replace(/%20/g, "+"));
    if (pageSort !== "") parts.push("sort=" + pageSort);
    var address = location.href.replace(/#.*$/, "") + (parts.length > 0 ? "#" + parts.join("&") : "");
    if (address === location.href) return;
    try {
      history.replaceState(history.state, "", address);
    } catch (e) {
      // An address that cannot be changed keeps what it was.
    }
  }

  // Takes the state the fragment asks for; a fragment that names only an
  // area changes nothing (the browser jumps to it).
  function takeFragment() {
    var state = readFragment();
    if (!state.asked) return;
    filter.value = state.words;
    if (newOnly !== null) newOnly.checked = state.fresh;
    if (state.sort !== "" || pageSort !== "")
      for (var a = 0; a < areas.length; a++) sortArea(areas[a], state.sort);
    pageSort = state.sort;
    apply();
    var target = state.target !== "" ? document.getElementById(state.target) : null;
    if (target !== null) target.scrollIntoView();
  }

  // A jump to an area (from the contents or the address) lands below the
  // bar, whatever its height on this screen. Without it the area's heading
  // lies under the bar, and a jump from an address that also sorts or
  // narrows the page was seen to end in another area.
  function padBelowBar() {
    document.documentElement.style.scrollPaddingTop = tools.offsetHeight + "px";
  }

  function areaOf(element) {
    var section = element.closest("section.area");
    for (var a = 0; a < areas.length; a++) if (areas[a].section === section) return areas[a];
    return null;
  }

  // The headings File, Size and Date become sort buttons, and the last one
  // gets the "as listed" button.
  function addButtons() {
    var heads = document.querySelectorAll("section.area thead tr");
    for (var h = 0; h < heads.length; h++) {
      var cells = heads[h].cells;
      for (var c = 0; c < cells.length; c++) {
        var key = cells[c].className;
        if (key !== "name" && key !== "size" && key !== "date") continue;
        var button = document.createElement("button");
        button.type = "button";
        button.className = "sort";
        button.setAttribute("data-key", key);
        button.textContent = cells[c].textContent;
        cells[c].textContent = "";
        cells[c].appendChild(button);
      }
      var listed = document.createElement("button");
      listed.type = "button";
      listed.className = "listed";
      listed.hidden = true;
      listed.textContent = "as listed";
      cells[cells.length - 1].appendChild(listed);
    }
  }

  document.addEventListener("click", function (event) {
    var button = event.target.closest("section.area thead button");
    if (button === null) return;
    var area = areaOf(button);
    if (area === null) return;
    var sort = "";
    if (button.classList.contains("sort")) {
      var key = button.getAttribute("data-key");
      sort = area.key === key ? "-" + key : key;
    }
    sortArea(area, sort);
    if (pageSort !== "") {
      pageSort = "";
      writeFragment();
    }
    if (filter.value.trim() !== "" || (newOnly !== null && newOnly.checked)) apply();
  });
  filter.addEventListener("focus", readAll);
  filter.addEventListener("input", function () {
    clearTimeout(timer);
    timer = setTimeout(function () {
      apply();
      writeFragment();
    }, 150);
  });
  if (newOnly !== null)
    newOnly.addEventListener("change", function () {
      apply();
      writeFragment();
    });
  window.addEventListener("hashchange", takeFragment);
  window.addEventListener("resize", padBelowBar);
  addButtons();
  tools.hidden = false;
  padBelowBar();
  takeFragment();
})();
)js";
