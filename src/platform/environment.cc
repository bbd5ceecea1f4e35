// The environment, looked up by upper-cased name as DOS does.
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {

std::string GetEnvironment(const std::string& name) {
  const std::string upper = UpperText(name);
  if (upper.empty() || upper.find_first_of(std::string("=\0", 2)) != std::string::npos) return "";
  const char* value = std::getenv(upper.c_str());
  return value != nullptr ? value : "";
}

}  // namespace host
