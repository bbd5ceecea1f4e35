// Packing one file with the host archiver that stands in for a DOS one.
#pragma once

#include <string>
#include <vector>

#include "comspec/interpreter_command.h"

// The host archiver's argument vector for an archive and a file, both host
// paths, and the file's host name. The archive always holds the file under
// its bare name: zip without directories (-j), lha run in the file's
// directory with the bare name, arc (which stores bare names itself).
// (zip and arc get a path: "./" + the name for a file in the present
// directory, so that no name is taken for a switch.)
std::vector<std::string> HostArchiverArguments(HostArchiver archiver,
                                               const std::string& archive_host_path,
                                               const std::string& list_host_path,
                                               const std::string& list_host_name);

// Carries out the request with the drive mapping in force: maps both DOS
// paths to host paths and runs the host archiver. With the environment
// variable VELLUMEX_ARCHIVE_DIRECTORY (Vellumex's private directory beside
// the archive, which must be the present directory and hold the file
// under its host name, as Vellumex starts it) the archiver runs there and
// builds the archive under its own name from that file; without it
// an archive that exists already is refused (an archiver would add to
// it). No archive is ever deleted: what the archiver left after failing is
// Vellumex's to clear. Returns the archiver's exit status; 1 with *message
// when the paths do not map, the file's name is longer than arc can store
// or the archive exists; 127 with *message when the archiver cannot be
// run.
int RunArchiveRequest(const ArchiveRequest& request, std::string* message);
