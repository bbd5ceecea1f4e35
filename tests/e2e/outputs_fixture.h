// A small BBS for the runs that are killed, fail or overlap: one area
// C:\FILES\A of old uploads, both lists in C:\LISTS, the interpreter
// companion as COMSPEC, and the probes of what a run leaves behind.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/end_to_end.h"

class OutputsRun : public EndToEndRun {
 protected:
  explicit OutputsRun(std::int64_t clock) : EndToEndRun(clock) {}

  // Area A holds each of `files` (name, description): 100 bytes, 30 days
  // old, named in that order in its Files.Bbs.
  void MakeArea(const std::vector<std::pair<std::string, std::string>>& files) const {
    tree.MakeDir("LISTS");
    std::string files_bbs;
    for (const auto& [name, description] : files) {
      tree.Write("FILES/A/" + name, std::string(100, 'x'));
      tree.SetTime("FILES/A/" + name, now - 86400 * 30);
      files_bbs += name + " " + description + "\r\n";
    }
    tree.Write("FILES/A/FILES.BBS", files_bbs);
  }

  // The usual configuration: both lists in C:\LISTS, `options` before the
  // area.
  void Configure(const std::string& options, const std::string& areas = "AREA C:\\FILES\\A Files\r\n") const {
    tree.Write("VELLUMEX.CFG", "OUTFILE C:\\LISTS\\ALLFILES.LST\r\nFLAGNEW 7\r\nNEWFILE C:\\LISTS\\NEWFILES.LST\r\n"
                               "NOSPACECHECK\r\n" + options + areas);
  }

  // A run on the day `clock` that packs with the interpreter companion.
  RunOptions OptionsOn(std::int64_t clock) const {
    RunOptions options = EndToEndRun::Options();
    options.Env["SOURCE_DATE_EPOCH"] = std::to_string(clock);
    options.Env["COMSPEC"] = VELLUMEX_COMSPEC_BINARY;
    return options;
  }

  // The hidden entries of a directory, sorted: what must not outlive a run.
  std::vector<std::string> Hidden(const std::string& relative) const {
    std::vector<std::string> names;
    for (const std::string& name : tree.Entries(relative)) {
      if (name[0] == '.') names.push_back(name);
    }
    return names;
  }
};
