// The commands vellumex-comspec understands: the archiver command lines
// Vellumex hands to its command interpreter, "/c " + the command with an
// optional trailing ">Nul".
#pragma once

#include <string>
#include <vector>

// The host program that does the work of a DOS archiver.
enum class HostArchiver { Zip, Lha, Arc };

struct ArchiveRequest {
  std::string Program;       // the DOS archiver named, upper-cased: "PKZIP"
  HostArchiver Archiver = HostArchiver::Zip;
  std::string ArchivePath;   // DOS path of the archive to write
  std::string ListPath;      // DOS path of the file to pack
  bool DiscardOutput = false;  // the command ended in ">Nul"
};

// Reads the interpreter's words ("/c" first, then the command). The shapes
// understood, letters in any case:
//   PKZIP -a -ex ARCHIVE FILE          zip
//   LHARC a /m ARCHIVE FILE           lha
//   ARC a, PAK a, PKARC a, PKPAK a ARCHIVE FILE, ARCA ARCHIVE FILE   arc
// each optionally followed by ">Nul". False with *message for anything
// else, DWC and ZOO (which have no host archiver) among them.
bool ParseInterpreterWords(const std::vector<std::string>& words, ArchiveRequest* request,
                           std::string* message);

// The host program's name for an archiver, and the Debian package that
// brings it.
std::string HostProgramName(HostArchiver archiver);
std::string HostPackageName(HostArchiver archiver);
