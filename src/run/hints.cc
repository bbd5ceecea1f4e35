/*
 * Builds and prints the console lines that explain a missing drive, interpreter, area directory,
 * archiver or host file. The drive and COMSPEC hints set a flag in the caller's HintsShown before
 * the text is built, so a repeat yields nothing. The other functions keep no state here.
 */
#include "run/hints.h"

#include "platform/host.h"
#include "platform/letters.h"
#include "run/dos_path.h"

namespace {

std::string DriveHint(char letter) {
  const std::string drive = std::string("Drive ") + letter + ":";
  std::string host_dir;
  bool is_default = false;
  if (!host::DriveHostDirectory(letter, &host_dir, &is_default))
    return drive + " is not mapped in VELLUMEX_DRIVES.";
  if (is_default) return drive + " is the host directory '" + host_dir + "' (VELLUMEX_DRIVES is not set).";
  return drive + " is the host directory '" + host_dir + "'.";
}

}  // namespace

std::string TakeDriveHint(HintsShown& hints, const std::string& dos_path) {
  if (dos_path.size() < 2 || dos_path[1] != ':') return std::string();
  const char letter = UpperLetter(dos_path[0]);
  // Keeps the index inside the 26 flags: "c:\x" gives 'C' and index 2, while "1:\x" gets no hint.
  if (letter < 'A' || letter > 'Z') return std::string();
  bool& shown = hints.Drive[letter - 'A'];
  if (shown) return std::string();
  shown = true;
  return DriveHint(letter);
}

void ShowDriveHint(HintsShown& hints, const std::string& dos_path) {
  const std::string hint = TakeDriveHint(hints, dos_path);
  if (!hint.empty()) host::ConsoleWriteLine(hint);
}

void ShowComSpecHint(HintsShown& hints) {
  if (hints.ComSpec) return;
  hints.ComSpec = true;
  const std::string directory = host::OwnProgramDirectory();
  std::string companion = "vellumex-comspec";
  // A directory of "/" is dropped before the slash is added, giving "/vellumex-comspec" with one
  // slash; without a directory the bare name is shown.
  if (!directory.empty()) companion = (directory == "/" ? "" : directory) + "/" + companion;
  host::ConsoleWriteLine("Set COMSPEC to " + companion + " to archive the lists on this host.");
}

std::string MissingAreaLine(const std::string& directory) {
  // A drive's root keeps its backslash.
  const bool root = !directory.empty() && directory.back() == ':';
  // AreaMissingLine in the run driver cuts the last backslash, so the root "D:\" arrives here as
  // "D:".
  return CutToTextLimit("Area Directory '" + directory + (root ? "\\" : "") + "' is missing: listed as empty.");
}

void ShowMissingArea(const std::string& directory) { host::ConsoleWriteLine(MissingAreaLine(directory)); }

void ShowMissingDescriptionReaders() {
  for (const std::string& program : host::TakeMissingDescriptionReaders())
    host::ConsoleWriteLine("Uploads that need '" + program + "' are listed without their FILE_ID.DIZ: install " +
                           program + ".");
}

void ShowFileReason(const host::FileError& error, bool with_drive) {
  // An unmapped drive returns here even when nothing is printed, so the host file line never
  // follows it.
  if (error.UnmappedDrive != 0) {
    if (with_drive)
      host::ConsoleWriteLine(std::string("  drive ") + error.UnmappedDrive + ": is not mapped in VELLUMEX_DRIVES");
    return;
  }
  // The path is the host's bytes, not CP437 text.
  if (error.Code != 0)
    host::ConsoleWriteHostLine("  host file '" + error.HostPath + "': " + host::HostErrorText(error.Code));
}
