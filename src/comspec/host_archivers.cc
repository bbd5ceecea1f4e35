#include "comspec/host_archivers.h"

#include "platform/host.h"

namespace {

// arc keeps names of at most 12 characters; for a longer one it asks
// whether to cut it and, with no answer to read, asks forever.
constexpr std::size_t kLongestArcName = 12;

std::string CannotRun(const ArchiveRequest& request) {
  return "cannot run '" + HostProgramName(request.Archiver) + "' for " + request.Program + " (the Debian package " +
         HostPackageName(request.Archiver) + " brings it)";
}

}  // namespace

std::vector<std::string> HostArchiverArguments(HostArchiver archiver,
                                               const std::string& archive_host_path,
                                               const std::string& list_host_path,
                                               const std::string& list_host_name) {
  switch (archiver) {
    case HostArchiver::Zip:
      // -nw: a name holding "[" is a file name, not a pattern.
      return {"zip", "-j", "-nw", archive_host_path, list_host_path};
    case HostArchiver::Lha:
      return {"lha", "a", archive_host_path, list_host_name};
    case HostArchiver::Arc:
      return {"arc", "a", archive_host_path, list_host_path};
  }
  return {};
}

int RunArchiveRequest(const ArchiveRequest& request, std::string* message) {
  std::string list_host, archive_host;
  if (!host::ResolveExisting(request.ListPath, &list_host) ||
      !host::CanOpenForReading(request.ListPath)) {
    *message = "cannot read the file '" + request.ListPath + "'";
    return 1;
  }
  if (!host::ResolveForCreate(request.ArchivePath, &archive_host)) {
    *message = "cannot write the archive '" + request.ArchivePath +
               "': its directory does not exist";
    return 1;
  }
  if (host::SameFile(request.ArchivePath, request.ListPath)) {
    *message = "the archive '" + request.ArchivePath + "' is the file to pack itself";
    return 1;
  }
  std::string list_name;
  host::HostEntryName(request.ListPath, &list_name);
  if (request.Archiver == HostArchiver::Arc && list_name.size() > kLongestArcName) {
    *message = "arc cannot store the name '" + list_name + "': it keeps at most 12 characters";
    return 1;
  }
  // Vellumex names a private directory to build the archive in, under the
  // archive's own name; it renames it into place once it passed. Either
  // way no archive is deleted here: what is not created is Vellumex's to
  // clear, under its lock.
  const std::string staging = host::GetEnvironment("VELLUMEX_ARCHIVE_DIRECTORY");
  if (!staging.empty()) {
    // Vellumex starts it in that directory (never entered here by its
    // name, which others who may write the directory beside it could take
    // over) with the list linked in under its own name: the archiver runs
    // there on bare names, so nothing it reads or writes goes through the
    // list's directory. arc takes no archive path longer than about 84
    // characters either.
    if (!host::IsPresentDirectory(staging)) {
      *message = "the archive directory '" + staging + "' is not the present directory";
      return 1;
    }
    if (!host::PresentDirectoryHoldsFile(list_name)) {
      *message = "cannot read the file '" + request.ListPath + "'";
      return 1;
    }
    const std::string archive_name = archive_host.substr(archive_host.rfind('/') + 1);
    const int status = host::RunHostProgram(
        HostArchiverArguments(request.Archiver, archive_name, "./" + list_name, list_name), request.DiscardOutput);
    if (status == 127) *message = CannotRun(request);
    return status;
  } else if (host::DirectoryOrFileExists(request.ArchivePath)) {
    // An archiver would add to it, or fail on it.
    *message = "the archive '" + request.ArchivePath + "' exists already: it is not replaced here";
    return 1;
  }

  const std::vector<std::string> arguments =
      HostArchiverArguments(request.Archiver, archive_host, list_host, list_name);
  const int status = request.Archiver == HostArchiver::Lha
                         ? host::RunHostProgramBeside(arguments, request.ListPath, request.DiscardOutput)
                         : host::RunHostProgram(arguments, request.DiscardOutput);
  if (status == 127) *message = CannotRun(request);
  return status;
}
