/*
 * Ties one mount(2) to an object's lifetime, recording a failure for the caller to query instead
 * of throwing.
 */
#include "support/test_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

TestMount::TestMount(const std::string& source, const std::string& target, const char* type, unsigned long flags,
                     const std::string& options)
    : target_(target) {
  mounted_ = mount(source.c_str(), target.c_str(), type, flags, options.empty() ? nullptr : options.c_str()) == 0;
  if (!mounted_) why_ = std::strerror(errno);
}

TestMount::~TestMount() { Detach(); }

void TestMount::Detach() {
  if (mounted_) umount2(target_.c_str(), MNT_DETACH);
  // Cleared so the destructor does not unmount the target again.
  mounted_ = false;
}
