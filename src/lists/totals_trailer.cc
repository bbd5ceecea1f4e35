/*
 * Words an area's total line and closes each list with a box of run-wide totals. WriteAreaTotals
 * and the web page's layout share AreaTotalText, so both show an area's total in the same words.
 * WriteListTrailer handles one list per call and passes it to FinishList last, so the box has to
 * be written before that.
 */
#include "lists/totals_trailer.h"

#include "lists/list_files.h"
#include "run/console_log.h"
#include "run/run_state.h"

const char* UnitWord(std::int64_t count) { return count == 1 ? "file" : "files"; }

std::string AreaTotalText(std::int64_t files, std::int64_t bytes) {
  return "Total of " + NumberText(files) + " " + UnitWord(files) + " (" + NumberText(bytes) +
         " bytes) in this Area";
}

void WriteAreaTotals(RunState& run) {
  const RunSettings& settings = run.Settings;
  const Totals& counts = run.Counts;
  // Tested before the return below, so this line appears even under NoTotal or for an area that
  // lists nothing. A count of -1 is not 0 and gets no line.
  if (settings.NewFile && counts.AreaNewFiles == 0)
    host::WriteLine(&run.Lists.NewFiles, "> No NEW files in this area.");
  if (counts.AreaFiles == 0 || settings.NoTotal) return;

  host::WriteLine(&run.Lists.Master, "");
  host::WriteLine(&run.Lists.Master, "> " + AreaTotalText(counts.AreaFiles, counts.AreaBytes));
  // AreaNewFiles is -1 only for an area whose Files.Bbs was not opened,
  // which lists no file; it never makes a NEW total line.
  if (settings.NewFile && counts.AreaNewFiles > 0) {
    host::WriteLine(&run.Lists.NewFiles, "");
    host::WriteLine(&run.Lists.NewFiles, "> Total of " + NumberText(counts.AreaNewFiles) + " NEW " +
                                       UnitWord(counts.AreaNewFiles) + " (" +
                                       NumberText(counts.AreaNewBytes) + " bytes) in this Area");
  }
}

void WriteListTrailer(RunState& run, ListKind kind) {
  const bool master = kind == ListKind::Master;
  // Files and bytes come from the same pair of counters, which feeds both the progress figures and
  // the box.
  const std::int64_t files = master ? run.Counts.TotalFiles : run.Counts.TotalNewFiles;
  const std::int64_t bytes = master ? run.Counts.TotalBytes : run.Counts.TotalNewBytes;
  host::TextWriter* list = &ListFile(run.Lists, kind);

  ShowAndLog(run, 0,
             master ? "ORGANIZING: Master Files List ..................... "
                    : "ORGANIZING: New Files List ........................ ");
  ShowAndLog(run, 1, ProgressFigures(files, bytes));

  const BoxStyle& box = run.Box;
  host::WriteLine(list, "");
  host::WriteLine(list, Framed(box.TopLeft, box.Rule, box.TopRight));
  // With numbers that fit their fields the text is 25 + 5 + 37 + 9 + 1 = 77 characters.
  host::WriteLine(list, Framed(box.Vertical,
                         " Total number of files = " + RightAligned(NumberText(files), 5) +
                             "             Total number of bytes = " +
                             RightAligned(NumberText(bytes), 9) + " ",
                         box.Vertical));
  host::WriteLine(list, Framed(box.Vertical, std::string(kBoxInnerWidth, ' '), box.Vertical));
  // The version's length counts here: 26 + 4 + 46 + 1 gives 77 for a four-character version, level
  // with the totals line.
  host::WriteLine(list, Framed(box.Vertical,
                         " Compiled using Vellumex v" + run.Settings.VersionText + MakerNotice + " ",
                         box.Vertical));
  host::WriteLine(list, Framed(box.BottomLeft, box.Rule, box.BottomRight));

  // A list the disk did not take whole (a full disk) is no finished list:
  // the run ends here, before anything is archived or moved.
  FinishList(run, kind);
}
