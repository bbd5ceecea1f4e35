// The FILE_ID.DIZ cleaner over arbitrary bytes, and the further list lines
// made from what it leaves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "areas/diz_text.h"
#include "fuzz/fuzz_support.h"
#include "lists/list_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  const std::vector<std::string> lines = CleanDizText(bytes);
  fuzz::Expect(lines.size() <= kDizLineLimit, "more than 10 lines");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    fuzz::Expect(!line.empty(), "an empty line kept");
    fuzz::Expect(line.back() != ' ', "a blank at the end of a line");
    if (i == 0) fuzz::Expect(line.front() != ' ', "the first line begins with a blank");
    for (const char c : line) {
      const unsigned char byte = static_cast<unsigned char>(c);
      fuzz::Expect(byte >= 32 && byte != 127, "a control byte kept");
    }
  }
  // Every byte kept but the blanks a TAB became was in the text, before its
  // Ctrl-Z: the cleaner adds nothing of its own.
  bool in_text[256] = {};
  for (const char c : bytes.substr(0, bytes.find('\x1A'))) in_text[static_cast<unsigned char>(c)] = true;
  for (const std::string& line : lines)
    for (const char c : line) fuzz::Expect(c == ' ' || in_text[static_cast<unsigned char>(c)], "a byte from nowhere");
  for (const std::size_t indent : {22u, 31u, 43u, 90u})
    for (const std::string& line : lines)
      fuzz::Expect(FurtherLine(line, indent).size() <= 79, "a further line wider than 79");
  return 0;
}
