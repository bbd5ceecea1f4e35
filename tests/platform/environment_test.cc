// Environment look-up by upper-cased name.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/host.h"

namespace {

// Sets one variable in upper case and one in mixed case, and checks that either spelling asked for
// gets the upper-case one's value, and an unset name an empty string.
TEST(Environment, TheNameIsUpperCasedFirst) {
  setenv("COMSPEC", "/usr/bin/vellumex-comspec", 1);
  setenv("ComSpec", "mixed-case variable", 1);
  EXPECT_EQ(host::GetEnvironment("ComSpec"), "/usr/bin/vellumex-comspec");
  EXPECT_EQ(host::GetEnvironment("comspec"), "/usr/bin/vellumex-comspec");
  unsetenv("ComSpec");
  unsetenv("COMSPEC");
  EXPECT_EQ(host::GetEnvironment("ComSpec"), "");
  EXPECT_EQ(host::GetEnvironment(""), "");
  EXPECT_EQ(host::GetEnvironment("A=B"), "");
}

}  // namespace
