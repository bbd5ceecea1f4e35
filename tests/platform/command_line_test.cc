// The command line, split as DOS splits its command tail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"

namespace {

// Checks that the arguments are joined into one line and split again at bytes up to 32, so
// argument borders and quotes have no special meaning. Split builds a null-terminated argv whose
// pointers refer to its own copy of the strings, with a program name first that must not appear
// among the words.
std::vector<std::string> Split(std::vector<std::string> args) {
  std::vector<char*> argv;
  static char program[] = "vellumex";
  argv.push_back(program);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return host::CommandLineWords(static_cast<int>(args.size() + 1), argv.data());
}

using Words = std::vector<std::string>;

TEST(CommandLine, ArgumentsAreJoinedAndSplitAtEveryByteUpTo32) {
  EXPECT_EQ(Split({}), Words());
  EXPECT_EQ(Split({"-V"}), Words({"-V"}));
  EXPECT_EQ(Split({"-V", "-SDAILY"}), Words({"-V", "-SDAILY"}));
  EXPECT_EQ(Split({"-C My Config.Cfg"}), Words({"-C", "My", "Config.Cfg"}));  // no quoting
  EXPECT_EQ(Split({"a\tb\x01" "c\x1F" "d e"}), Words({"a", "b", "c", "d", "e"}));
  EXPECT_EQ(Split({"  lead", "", "trail  "}), Words({"lead", "trail"}));
  EXPECT_EQ(Split({"\"quoted words\""}), Words({"\"quoted", "words\""}));
  // 0x80 and 0xFF are negative where char is signed, so the comparison with 32 has to be unsigned.
  EXPECT_EQ(Split({"\x7F\x80\xFF!"}), Words({"\x7F\x80\xFF!"}));  // bytes above 32 stay
}

}  // namespace
