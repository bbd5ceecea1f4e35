// The command line, split as DOS splits its command tail.
#include <string>
#include <vector>

#include "platform/host.h"

namespace host {

// Joins the arguments with spaces and splits the result anew, so one quoted argument "a b" gives
// two words.
std::vector<std::string> CommandLineWords(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  std::vector<std::string> words;
  std::string word;
  for (char c : tail) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 1 && byte <= 32) {
      // Runs of separators, or an empty argument, add no empty word.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // No separator follows the last word, so it is still held here.
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace host
