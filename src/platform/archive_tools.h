// The host's archivers, for the description members that libarchive does
// not read: each run in a private temporary directory that holds only a
// link to the archive (so no archive name can become an option, a wildcard
// or a default extension), fenced in by the limits of RunLimitedProgram.
#pragma once

#include <cstdint>
#include <string>

namespace host {
namespace internal {

// Each runs until `deadline` (a reading of MonotonicMilliseconds) at the
// latest, the end of the upload's time, and within what is left of the
// run's time for outside readers (none is started once it is spent). A
// member larger than kDescriptionMemberLimit gives none.

// The end of the time one upload's lookups may take together, from now.
std::int64_t UploadDeadline();

// One ZIP member, by its stored name, with `unzip -p`.
bool ReadZipMemberWithUnzip(const std::string& host_path, const std::string& member, std::int64_t deadline,
                            std::string* bytes);

// FILE_ID.DIZ, else DESC.SDI, of an ARC or PAK archive with `arc p`.
bool ReadDescriptionWithArc(const std::string& host_path, std::int64_t deadline, std::string* bytes);

// FILE_ID.DIZ, else DESC.SDI, of an ARJ archive: `arj e` of the top-level
// members of those names (upper or lower case) into the private directory,
// read from there and removed with it at once.
bool ReadDescriptionWithArj(const std::string& host_path, std::int64_t deadline, std::string* bytes);

}  // namespace internal
}  // namespace host
