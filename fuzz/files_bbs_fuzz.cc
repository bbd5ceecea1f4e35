// The Files.Bbs reconciliation of one area: arbitrary Files.Bbs contents
// listed against a small real directory, with the plain settings and with
// every listing option set, each without and with MULTILINE. The directory holds the usual and the
// awkward: a read-only file, a long host name, a name without extension,
// the BBS's own files, a subdirectory, a fifo and a dangling link.
#include <cstddef>
#include <cstdint>
#include <string>

#include "areas/files_bbs.h"
#include "fuzz/fuzz_support.h"
#include "platform/host.h"
#include "run/run_state.h"

namespace {

const char kArea[] = "FILES/UTIL";

void MakeArea() {
  static bool once = [] {
    const fuzz::FuzzTree& tree = fuzz::FuzzTree::Get();
    const std::string area = kArea;
    tree.Write(area + "/ONE.ZIP", "12345");
    tree.SetTime(area + "/ONE.ZIP", 613483200 - 3 * 86400);  // new
    tree.Write(area + "/TWO.ZIP", std::string(1000, 'x'));
    tree.SetTime(area + "/TWO.ZIP", 600000000);  // old
    tree.Write(area + "/readme", "r");
    tree.Write(area + "/Mixed.Txt", "mixed");
    tree.Write(area + "/LOCKED.DOC", "locked");
    tree.ReadOnly(area + "/LOCKED.DOC");
    tree.Write(area + "/longfilename.text", "not a DOS name");
    tree.Write(area + "/DIR.BBS", "Utilities\r\n");
    tree.Write(area + "/OLD.BAK", "backup");
    tree.Write(area + "/.hidden", "dot file");
    tree.MakeDir(area + "/SUBDIR");
    tree.Fifo(area + "/PIPE.DAT");
    tree.Symlink("NOWHERE.ZIP", area + "/GONE.ZIP");
    tree.MakeDir("LISTS");
    return true;
  }();
  (void)once;
}

// Every line of a list ends in CR LF, holds no other CR or LF and fits the
// 79 columns (the sizes in this directory are small). Returns the number of
// lines.
long ExpectWholeLines(const std::string& list, const char* which) {
  long lines = 0;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t end = list.find("\r\n", at);
    if (end == std::string::npos) fuzz::Broken("a list line without CR LF", which);
    const std::string line = list.substr(at, end - at);
    if (line.find_first_of("\r\n") != std::string::npos) fuzz::Broken("a stray CR or LF in a list", which);
    if (line.size() > 79) fuzz::Broken("a list line wider than 79 columns", line);
    at = end + 2;
    ++lines;
  }
  return lines;
}

std::string ReadHostList(const std::string& relative) {
  std::string all;
  // The list is read back as bytes: through the platform's block reader.
  long got = 0;
  std::int64_t offset = 0;
  do {
    std::string block;
    got = host::ReadFileBlock("C:\\LISTS\\" + relative, offset, 65536, &block);
    if (got < 0) fuzz::Broken("the list cannot be read back", relative);
    all += block;
    offset += got;
  } while (got > 0);
  return all;
}

// What a listing found, which MULTILINE must not change: a TAB-led line
// that it takes as a further line has an empty name without it, and an
// empty name matches no file.
struct Found {
  long Listed;
  std::int64_t Files, Bytes, NewFiles, NewBytes;
  bool operator==(const Found& o) const {
    return Listed == o.Listed && Files == o.Files && Bytes == o.Bytes && NewFiles == o.NewFiles &&
           NewBytes == o.NewBytes;
  }
};

Found ListOnce(bool every_option, bool multi_line) {
  auto run = fuzz::FreshRun();
  RunSettings& s = run->Settings;
  s.NewFile = true;
  s.FlagNew = true;
  s.FlagNewDays = 7;
  s.FlagChar = "*";
  s.NoComments = every_option;
  s.NoDate = every_option;
  s.KillOffline = every_option;
  s.ShowOrphan = every_option;
  s.UseDiz = every_option;  // the files are no archives: nothing changes, nothing is shown
  s.MultiLine = multi_line;
  run->Area.AreaDirectory = "C:\\Files\\Util\\";
  run->Area.FilesBbsPath = "C:\\FILES\\UTIL\\Files.Bbs";
  if (!host::CreateText("C:\\LISTS\\ALLFILES.LST", &run->Lists.Master) ||
      !host::CreateText("C:\\LISTS\\NEWFILES.LST", &run->Lists.NewFiles)) {
    fuzz::Broken("cannot create the lists");
  }

  ListFilesBbs(*run);

  const ListingCounters& c = run->Listing;
  fuzz::Expect(run->Counts.AreaNewFiles >= 0, "Files.Bbs was not opened");
  fuzz::Expect(c.CommentsWritten <= c.CommentCount, "more comments written than read");
  fuzz::Expect(c.OfflineWritten <= c.OfflineCount, "more offline lines written than found");
  fuzz::Expect(c.OrphansWritten <= run->Files.DirCount, "more orphans than files");
  fuzz::Expect(!every_option || (c.CommentsWritten == 0 && c.OfflineWritten == 0),
               "comments or offline lines despite NOCOMMENTS and KILLOFFLINE");
  fuzz::Expect(run->Counts.AreaFiles == c.ListedCount + c.OrphansWritten, "area files miscounted");
  fuzz::Expect(run->Counts.AreaNewFiles <= run->Counts.AreaFiles, "more new files than files");
  fuzz::Expect(host::CloseTextWrite(&run->Lists.Master), "master list write failed");
  fuzz::Expect(host::CloseTextWrite(&run->Lists.NewFiles), "new-files list write failed");
  // The area's empty line, then one line for every comment copied, every
  // offline line, every file listed and every orphan; in the new-files list
  // the empty line and the new files. With MULTILINE further lines come on
  // top of them.
  const long master_lines = ExpectWholeLines(ReadHostList("ALLFILES.LST"), "master");
  const long new_lines = ExpectWholeLines(ReadHostList("NEWFILES.LST"), "new files");
  const long master_rows = 1 + c.CommentsWritten + c.OfflineWritten + c.ListedCount + c.OrphansWritten;
  const long new_rows = 1 + static_cast<long>(run->Counts.AreaNewFiles);
  fuzz::Expect(multi_line ? master_lines >= master_rows : master_lines == master_rows,
               "master list lines do not add up");
  fuzz::Expect(multi_line ? new_lines >= new_rows : new_lines == new_rows, "new-files list lines do not add up");
  const Totals& t = run->Counts;
  return Found{c.ListedCount, t.AreaFiles, t.AreaBytes, t.AreaNewFiles, t.AreaNewBytes};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string console;
  fuzz::PrepareHost(&console);
  MakeArea();
  fuzz::FuzzTree::Get().Write(std::string(kArea) + "/FILES.BBS", fuzz::Bytes(data, size));
  try {
    for (const bool every_option : {false, true})
      fuzz::Expect(ListOnce(every_option, false) == ListOnce(every_option, true),
                   "MULTILINE changed the files listed or the totals");
  } catch (const RunStop&) {
    fuzz::Broken("the listing of an area ended the run");
  }
  fuzz::Expect(console.empty(), "the listing wrote on the console", console);
  host::SetConsoleCapture(nullptr);
  return 0;
}
