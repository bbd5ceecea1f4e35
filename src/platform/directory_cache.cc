// What the platform layer remembers of host directories it has read. The
// program tells it here of every entry it creates, renames or deletes, and
// of every outside program that may have written behind its back.
#include "platform/host_internal.h"

namespace host {
namespace internal {

void EntryChanged(const std::string& host_path) { (void)host_path; }

void ForgetAllDirectories() {}

}  // namespace internal
}  // namespace host
