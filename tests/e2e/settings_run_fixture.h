// End-to-end runs of the real program on small configuration files: drive C
// is a fresh temporary tree and the program starts in its root.
#pragma once

#include <string>
#include <vector>

#include "support/end_to_end.h"

class SettingsRun : public EndToEndRun {
 protected:
  SettingsRun() : EndToEndRun(UtcSeconds(1989, 12, 2, 23, 5, 9)) {}

  void SetUp() override {
    tree.MakeDir("LISTS");
    tree.Write("FILES/A/ONE.TXT", "12345");
    tree.SetTime("FILES/A/ONE.TXT", UtcSeconds(1989, 11, 1));
    tree.Write("FILES/A/FILES.BBS", "ONE.TXT Hello\r\n");
    tree.MakeDir("FILES/B");
  }

  void Config(const std::string& text) { tree.Write("Vellumex.Cfg", text); }

  // The banner, then the lines, each ending in LF.
  static std::string Console(const std::vector<std::string>& lines) { return kBanner + LfLines(lines); }

  // The block of console text from `first` up to and including the next
  // empty line ("" when `first` is not shown).
  static std::string BlockFrom(const std::string& output, const std::string& first) {
    const std::size_t start = output.find(first);
    if (start == std::string::npos) return "";
    const std::size_t end = output.find("\n\n", start);
    return end == std::string::npos ? output.substr(start) : output.substr(start, end + 2 - start);
  }
};
