// The text-line reader over a file of arbitrary bytes, read with several
// line lengths, against the plain model of the line rules (TextLines).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/host.h"

namespace {

// Reads the whole text as the readers of the program do: the end test
// before every line.
std::vector<std::string> ReadAll(const std::string& dos_path, std::size_t max, std::size_t limit) {
  host::TextReader reader;
  if (!host::OpenTextRead(dos_path, &reader)) fuzz::Broken("cannot open the text");
  std::vector<std::string> lines;
  std::string line;
  while (!host::TextAtEnd(&reader)) {
    host::ReadTextLine(&reader, max, &line);
    lines.push_back(line);
    // A line is at least one byte of the text, so there can never be more
    // lines than bytes: more means the reader stands still.
    if (lines.size() > limit) fuzz::Broken("the reader does not move on");
  }
  // At the end the reader keeps giving empty lines and stays at its end.
  host::ReadTextLine(&reader, max, &line);
  fuzz::Expect(line.empty() && host::TextAtEnd(&reader), "a line after the end");
  host::CloseTextRead(&reader);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string console;
  fuzz::PrepareHost(&console);
  const std::string bytes = fuzz::Bytes(data, size);
  fuzz::FuzzTree::Get().Write("TEXT.TXT", bytes);

  static const std::size_t kLengths[] = {0, 1, 12, 50, 79, 127, 1024, 70000};
  for (const std::size_t max : kLengths) {
    const std::vector<std::string> got = ReadAll("C:\\TEXT.TXT", max, size);
    const std::vector<std::string> want = fuzz::TextLines(bytes, max);
    if (got != want) {
      fuzz::Broken("lines differ from the model",
                   "max " + std::to_string(max) + ": " + std::to_string(got.size()) + " lines read, " +
                       std::to_string(want.size()) + " expected");
    }
  }
  host::SetConsoleCapture(nullptr);
  return 0;
}
