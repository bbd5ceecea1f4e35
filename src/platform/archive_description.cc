// The description an archive carries for itself (FILE_ID.DIZ, DESC.SDI):
// ZIP, LZH/LHA, RAR, 7z and CAB read in the process by libarchive; ARC,
// PAK, ARJ and ZIP members of the old methods by the host's archivers.
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/archive_tools.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/letters.h"

namespace host {
namespace {

// What one archive may unpack in the process, all members together: a
// solid archive unpacks every member before the one it is asked for.
constexpr std::int64_t kUnpackBudget = 8 << 20;
constexpr std::size_t kHeadBytes = 65536;

enum class Member { Other, Diz, Sdi };

// True when `name` with a to z upper-cased is `wanted`.
bool SameLetters(const char* name, const char* wanted) {
  for (; *name != '\0' && *wanted != '\0'; ++name, ++wanted) {
    if (UpperLetter(*name) != *wanted) return false;
  }
  return *name == '\0' && *wanted == '\0';
}

// A name at the archive's top level, compared without case.
Member MemberKind(const char* name) {
  if (name == nullptr) return Member::Other;
  if (SameLetters(name, "FILE_ID.DIZ")) return Member::Diz;
  if (SameLetters(name, "DESC.SDI")) return Member::Sdi;
  return Member::Other;
}

// ARC and PAK: a 1A marker, a method from 1 to 11 (PAK's are 10 and 11),
// a NUL-ended name of at most 12 characters in a 13-byte field.
bool LooksLikeArc(const std::string& head) {
  if (head.size() < 29 || head[0] != '\x1A') return false;
  const unsigned char method = static_cast<unsigned char>(head[1]);
  return method >= 1 && method <= 11 && std::memchr(head.data() + 2, '\0', 13) != nullptr;
}

bool LooksLikeArj(const std::string& head) {
  return head.size() >= 2 && head[0] == '\x60' && head[1] == '\xEA';
}

// One description member as far as it was got.
struct Candidate {
  bool Read = false;
  bool TooLarge = false;
  std::string Bytes;
  std::string UnzipName;  // a ZIP member of a method only unzip unpacks
};

// Reading one archive in the process: what is left of the unpacking budget
// and of the time.
struct InProcessRead {
  struct archive* Archive = nullptr;
  std::int64_t Budget = kUnpackBudget;
  std::int64_t Deadline = 0;
  Candidate Diz;
  Candidate Sdi;
};

bool OutOfBounds(const InProcessRead& read) {
  return read.Budget <= 0 || internal::MonotonicMilliseconds() > read.Deadline;
}

// Unpacks the current member: its first `keep` bytes into *bytes, or, with
// no *bytes, the whole member, dropped. Every unpacked byte counts against
// the budget. False on a read error or when the budget or the time ran out
// first.
bool UnpackMember(InProcessRead& read, std::string* bytes, std::size_t keep) {
  char block[16384];
  while (bytes == nullptr || bytes->size() < keep) {
    if (OutOfBounds(read)) return false;
    std::size_t want = sizeof block;
    if (bytes != nullptr && keep - bytes->size() < want) want = keep - bytes->size();
    const la_ssize_t got = archive_read_data(read.Archive, block, want);
    if (got == 0) return true;
    if (got < 0) return false;
    read.Budget -= got;
    if (bytes != nullptr) bytes->append(block, static_cast<std::size_t>(got));
  }
  return true;
}

// The ZIP methods libarchive lacks and unzip has: shrink (1), implode (6)
// and Deflate64 (9). libarchive names the method only in its message.
bool UnzipCanUnpack(struct archive* archive) {
  const char* message = archive_error_string(archive);
  const char prefix[] = "Unsupported ZIP compression method (";
  if (message == nullptr || std::strncmp(message, prefix, sizeof prefix - 1) != 0) return false;
  const char* number = message + sizeof prefix - 1;
  char* end = nullptr;
  const long method = std::strtol(number, &end, 10);
  return end != number && *end == ':' && (method == 1 || method == 6 || method == 9);
}

// Walks the members once. Formats whose members can be passed over by a
// seek (ZIP, LHA) skip the others unread; the solid ones (7z, RAR, CAB)
// unpack them all against the budget, since passing over one unpacks it.
void ReadMembers(InProcessRead& read) {
  bool solid = false;
  bool first = true;
  struct archive_entry* entry = nullptr;
  while (!OutOfBounds(read)) {
    const int status = archive_read_next_header(read.Archive, &entry);
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return;
    if (first) {
      const int format = archive_format(read.Archive) & ARCHIVE_FORMAT_BASE_MASK;
      solid = format != ARCHIVE_FORMAT_ZIP && format != ARCHIVE_FORMAT_LHA;
      first = false;
    }
    const Member kind = MemberKind(archive_entry_pathname(entry));
    Candidate* wanted = kind == Member::Diz ? &read.Diz : kind == Member::Sdi ? &read.Sdi : nullptr;
    const bool usable = wanted != nullptr && !wanted->Read && wanted->UnzipName.empty() &&
                        archive_entry_filetype(entry) == AE_IFREG && archive_entry_symlink(entry) == nullptr &&
                        archive_entry_hardlink(entry) == nullptr && archive_entry_is_encrypted(entry) == 0;
    if (usable) {
      std::string bytes;
      // One byte more than a description may hold tells one that is
      // larger: it gives none (a bomb unpacks no further).
      if (UnpackMember(read, &bytes, kDescriptionMemberLimit + 1)) {
        if (bytes.size() > kDescriptionMemberLimit) {
          wanted->TooLarge = true;
          return;
        }
        wanted->Read = true;
        wanted->Bytes = bytes;
        if (kind == Member::Diz) return;
        if (solid && !UnpackMember(read, nullptr, 0)) return;  // the rest of DESC.SDI
      } else if (!solid && UnzipCanUnpack(read.Archive)) {
        wanted->UnzipName = archive_entry_pathname(entry);
      } else {
        return;  // damaged: nothing after it is trusted
      }
    } else if (solid && !UnpackMember(read, nullptr, 0)) {
      return;
    }
  }
}

bool StartsWith(const std::string& head, const char* magic, std::size_t size, std::size_t at = 0) {
  return head.size() >= at + size && head.compare(at, size, magic, size) == 0;
}

// The formats read in the process; a ZIP through its central directory
// alone (the seekable reader), so a truncated one gives none even when
// its first member is whole. A file that begins with one format's
// mark is offered to that reader alone (most uploads: the others cost time
// to set up and to ask); any other file, a self-extracting one among them,
// to all of them, and libarchive tells by the content.
void SupportFormatsFor(struct archive* archive, const std::string& head) {
  if (StartsWith(head, "PK\3\4", 4) || StartsWith(head, "PK\5\6", 4)) {
    archive_read_support_format_zip_seekable(archive);
  } else if (StartsWith(head, "Rar!\x1A\x07\x00", 7)) {
    archive_read_support_format_rar(archive);
  } else if (StartsWith(head, "Rar!\x1A\x07\x01\x00", 8)) {
    archive_read_support_format_rar5(archive);
  } else if (StartsWith(head, "7z\xBC\xAF\x27\x1C", 6)) {
    archive_read_support_format_7zip(archive);
  } else if (StartsWith(head, "MSCF", 4)) {
    archive_read_support_format_cab(archive);
  } else if ((StartsWith(head, "-lh", 3, 2) || StartsWith(head, "-lz", 3, 2)) && StartsWith(head, "-", 1, 6)) {
    archive_read_support_format_lha(archive);
  } else {
    archive_read_support_format_zip_seekable(archive);
    archive_read_support_format_lha(archive);
    archive_read_support_format_rar(archive);
    archive_read_support_format_rar5(archive);
    archive_read_support_format_7zip(archive);
    archive_read_support_format_cab(archive);
  }
}

// A file no bigger than what was read of its start is read from memory.
bool ReadInProcess(int handle, const std::string& head, bool whole, InProcessRead& read) {
  read.Archive = archive_read_new();
  if (read.Archive == nullptr) return false;
  SupportFormatsFor(read.Archive, head);
  const bool opened = (whole ? archive_read_open_memory(read.Archive, head.data(), head.size())
                             : archive_read_open_fd(read.Archive, handle, 65536)) == ARCHIVE_OK;
  if (opened) ReadMembers(read);
  archive_read_free(read.Archive);
  read.Archive = nullptr;
  return opened;
}

// The chosen member's bytes: FILE_ID.DIZ before DESC.SDI, each read in the
// process or else by unzip.
bool ChooseMember(const std::string& host_path, const InProcessRead& read, std::string* bytes) {
  for (const Candidate* candidate : {&read.Diz, &read.Sdi}) {
    if (candidate->TooLarge) return false;
    if (candidate->Read) {
      *bytes = candidate->Bytes;
      return true;
    }
    if (!candidate->UnzipName.empty() &&
        internal::ReadZipMemberWithUnzip(host_path, candidate->UnzipName, read.Deadline, bytes))
      return true;
  }
  return false;
}

}  // namespace

bool ReadArchiveDescription(const std::string& dos_path, std::string* bytes) {
  bytes->clear();
  std::string host_path;
  if (!ResolveExisting(dos_path, &host_path)) return false;
  const int handle = internal::OpenRegularForReading(host_path);
  if (handle < 0) return false;
  struct stat st;
  if (fstat(handle, &st) != 0) {
    close(handle);
    return false;
  }

  // The start of the file, which tells its format; most uploads that carry
  // a description are small enough to be read whole at once.
  std::string head(kHeadBytes, '\0');
  const std::size_t wanted = st.st_size > 0 ? std::min(head.size(), static_cast<std::size_t>(st.st_size)) : 0;
  head.resize(internal::ReadAllAt(handle, &head[0], wanted, 0));
  if (head.size() < wanted) internal::NoteUnreadInput(errno, host_path);
  const std::size_t got = head.size();
  const bool whole = static_cast<std::int64_t>(got) == static_cast<std::int64_t>(st.st_size);

  // One time limit for all of the upload's lookups together.
  const std::int64_t deadline = internal::UploadDeadline();
  bool found = false;
  if (LooksLikeArc(head)) {
    found = internal::ReadDescriptionWithArc(host_path, deadline, bytes);
  } else if (LooksLikeArj(head)) {
    found = internal::ReadDescriptionWithArj(host_path, deadline, bytes);
  } else {
    InProcessRead read;
    read.Deadline = deadline;
    found = ReadInProcess(handle, head, whole, read) && ChooseMember(host_path, read, bytes);
  }
  close(handle);
  if (!found) bytes->clear();
  return found;
}

}  // namespace host
