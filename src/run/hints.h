// The console lines that tell the sysop what to fix when a drive, an area
// directory or the command interpreter is missing. They follow the messages
// they explain, go to the console only and never reach the activity log.
#pragma once

#include <string>

namespace host {
struct FileError;
}

// Which hints this run has shown: each is shown at most once per run.
struct HintsShown {
  bool Drive[26] = {};
  bool ComSpec = false;
};

// After a message that names `dos_path`: where the drive that begins the
// path points on the host, once per drive letter per run. Nothing for a
// path that does not begin with a drive letter and colon.
void ShowDriveHint(HintsShown& hints, const std::string& dos_path);

// The same for the fatal message "Unable to Open Configuration File": the
// hint line, or "" when it was shown before. Marks it shown.
std::string TakeDriveHint(HintsShown& hints, const std::string& dos_path);

// After the interpreter could not be run because COMSPEC is empty: where
// the companion interpreter lies, once per run.
void ShowComSpecHint(HintsShown& hints);

// With SKIPMISSING, in place of the "Invalid Directory" message of an area
// whose directory (expanded and proper-cased, without a backslash at its
// end; a drive's root is shown with it) does not exist; the log gets the
// same line before the area's progress line.
std::string MissingAreaLine(const std::string& directory);
void ShowMissingArea(const std::string& directory);

// With USEDIZ, after an area's progress line: for each of the host's
// archivers that an upload of the area needed and that is not installed,
// once per run, that such uploads are listed without their description
// and the Debian package (of the program's name) to install.
void ShowMissingDescriptionReaders();

// Right after a message about a file the host refused: the reason, as
// "  host file '" + host path + "': " + the system's text, or for a drive
// that is not mapped "  drive D: is not mapped in VELLUMEX_DRIVES"; nothing
// when the host gave no reason. `with_drive` false leaves the unmapped
// drive to the drive hint that follows the message.
void ShowFileReason(const host::FileError& error, bool with_drive = true);
