#include "comspec/host_archivers.h"

#include "platform/host.h"

namespace {

// The directory part of a host path ("/" for a file in the root) and its
// last component.
void SplitHostPath(const std::string& path, std::string* directory, std::string* name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *directory = ".";
    *name = path;
    return;
  }
  *directory = slash == 0 ? "/" : path.substr(0, slash);
  *name = path.substr(slash + 1);
}

// arc keeps names of at most 12 characters; for a longer one it asks
// whether to cut it and, with no answer to read, asks forever.
constexpr std::size_t kLongestArcName = 12;

}  // namespace

std::vector<std::string> HostArchiverArguments(HostArchiver archiver,
                                               const std::string& archive_host_path,
                                               const std::string& list_host_path) {
  switch (archiver) {
    case HostArchiver::Zip:
      // -nw: a name holding "[" is a file name, not a pattern.
      return {"zip", "-j", "-nw", archive_host_path, list_host_path};
    case HostArchiver::Lha: {
      std::string directory, name;
      SplitHostPath(list_host_path, &directory, &name);
      return {"lha", "a", archive_host_path, name};
    }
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
  if (archive_host == list_host) {
    *message = "the archive '" + request.ArchivePath + "' is the file to pack itself";
    return 1;
  }
  std::string list_directory, list_name;
  SplitHostPath(list_host, &list_directory, &list_name);
  if (request.Archiver == HostArchiver::Arc && list_name.size() > kLongestArcName) {
    *message = "arc cannot store the name '" + list_name + "': it keeps at most 12 characters";
    return 1;
  }
  if (host::DirectoryOrFileExists(request.ArchivePath) && !host::DeleteFile(request.ArchivePath)) {
    *message = "cannot replace the archive '" + request.ArchivePath + "'";
    return 1;
  }

  const std::vector<std::string> arguments =
      HostArchiverArguments(request.Archiver, archive_host, list_host);
  int status = 0;
  if (request.Archiver == HostArchiver::Lha) {
    status = host::RunHostProgramIn(arguments, list_directory, request.DiscardOutput);
  } else {
    status = host::RunHostProgram(arguments, request.DiscardOutput);
  }
  if (status != 0 && host::DirectoryOrFileExists(request.ArchivePath)) {
    host::DeleteFile(request.ArchivePath);
  }
  if (status == 127) {
    *message = "cannot run '" + HostProgramName(request.Archiver) + "' for " + request.Program +
               " (the Debian package " + HostPackageName(request.Archiver) + " brings it)";
  }
  return status;
}
