// The host services of Vellumex: the one interface between the program and
// the operating system. Everything above this header sees DOS paths (drive
// letter, backslashes), DOS names (8.3, upper case), DOS attributes, packed
// DOS time stamps and DOS error codes; nothing above it includes a POSIX
// header. Paths passed in may be relative to the current drive and
// directory, may use "/" as a second separator and may be in any letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/short_name.h"

namespace host {

// ---------------------------------------------------------------- drives

// Sets up the drive mapping from VELLUMEX_DRIVES and the host's working
// directory. Returns false for a malformed value, which is then put in
// *bad_value for the caller's message.
bool InitDrives(std::string* bad_value);

// The same from an explicit value: `is_set` false means the variable is not
// set at all. `host_cwd` is the host working directory to take relative
// host directories from and to find the current drive and directory.
bool ConfigureDrives(const std::string& value, bool is_set,
                     const std::string& host_cwd, std::string* bad_value);

// Maps no drive at all, as before start-up: nothing can be opened, created,
// searched or deleted until the drives are configured again (tests).
void UnmapAllDrives();

// The current drive letter, "A" to "Z" (a letter that may be unmapped).
char CurrentDrive();

// The current directory of `drive` (a letter in either case) as DOS reports
// it: without the drive and without the leading backslash, upper case, ""
// for the root. False when the drive is not mapped.
bool CurrentDirectory(char drive, std::string* directory);

// The host directory of `drive` (a letter in either case), normalised as
// the mapping stores it; *is_default is set when it comes from the default
// mapping (VELLUMEX_DRIVES unset, empty or only empty pieces). False when
// the drive is not mapped.
bool DriveHostDirectory(char drive, std::string* host_dir, bool* is_default);

// Maps a DOS path to the host path of an existing entry, resolving each
// component without regard to case (first by host-name bytes on a tie).
// False when the drive is unmapped or a component does not resolve.
bool ResolveExisting(const std::string& dos_path, std::string* host_path);

// Maps a DOS path to the host path a new file of that name gets: the
// directory must resolve; the last component keeps an existing entry's host
// name (any case) or else the spelling given.
bool ResolveForCreate(const std::string& dos_path, std::string* host_path);

// True when two DOS paths name one file: the same text once a to z are
// upper-cased, or both map, as for a new file, to one host entry.
bool SameFile(const std::string& a, const std::string& b);

// The host name (without its directory) of the existing entry `dos_path`
// names, spelled as the host keeps it. False when it does not resolve.
bool HostEntryName(const std::string& dos_path, std::string* host_name);

// True when two file names (without directories) name one file: they are
// equal once the blanks at their ends, which a DOS name is padded with, are
// dropped. Paths are resolved the same way, component by component.
bool SameFileName(const std::string& a, const std::string& b);

// ------------------------------------------------------ directory search

enum : std::uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

enum : int {
  kDosOk = 0,
  kDosPathNotFound = 3,
  kDosNoMoreFiles = 18,
};

struct DirEntry {
  ShortName Name;                  // 8.3 name, a to z upper-cased, dot when it has an extension
  std::uint8_t Attr = 0;           // kAttr* bits
  std::uint16_t LowerLetters = 0;  // bit i set: the host spells letter i of Name in lower case
  std::uint32_t Time = 0;          // packed DOS date and time
  std::int64_t Size = 0;           // bytes

  // The same name as the host spells the entry: Name with its letters in
  // the host's case (a host name differs from its 8.3 name in nothing else).
  std::string HostName() const;
  // Sets Name and LowerLetters from the host's spelling of an 8.3 name.
  void SetHostName(const char* host_name, std::size_t size);
  void SetHostName(const std::string& host_name) { SetHostName(host_name.data(), host_name.size()); }
};

// True when the DOS directory `dos_dir` is gone: it no longer resolves, or
// the host says there is no such directory (or that the program serving
// its file system is gone). One that cannot be read (no permission) is
// there, and so is a plain file of that name, as the directory test of
// the areas passes it.
bool DirectoryIsGone(const std::string& dos_dir);

// The same, asked of the host as it is now, past the reading of the
// directory that the run keeps: a disc taken out while its area was read
// leaves that reading behind, while its files can no longer be opened.
bool DirectoryIsGoneNow(const std::string& dos_dir);

// A whole DOS directory search (find first and all find next) at once: every
// entry of the pattern's directory that the search with `mask` returns and
// whose name matches the pattern's last component, in search order (sorted
// by name bytes). Ordinary files are always returned; directories only when
// `mask` holds kAttrDirectory. Returns kDosOk when something was found,
// kDosNoMoreFiles when nothing matched, kDosPathNotFound when the pattern's
// directory cannot be resolved or read.
int SearchDirectory(const std::string& pattern, std::uint8_t mask,
                    std::vector<DirEntry>* found);

// DOS matching of one name (a search result) against one pattern name (the
// last component of a search pattern, "*" and "?" allowed), by the 11
// positions of the 8.3 form, letters compared upper-cased. An empty pattern
// matches nothing.
bool MatchesDosPattern(const std::string& pattern, const std::string& name);

// The 11 positions that matching compares, of a name or a pattern: base cut
// to 8 and extension to 3, "*" filling the rest of its part with "?",
// blanks after, letters upper-cased. A name matches a pattern when every
// position is equal or holds "?" in the pattern's form.
void DosNameForm(const std::string& name, char form[11]);

// The existence test: the path resolves to a directory or an ordinary file.
bool DirectoryOrFileExists(const std::string& dos_path);

// Each host directory is read once per run and kept (names only, a few
// bytes an entry) until the program itself creates, renames or deletes an
// entry in it, or an outside program ran. The metadata of the areas to come
// is read ahead by a small pool of threads; nothing of that shows: every
// search returns exactly what a search at that moment returns.

// Tells the directory search which area directories (DOS paths, in listing
// order) the run lists next, so their metadata is read ahead, and which
// files are the run's own outputs (lists, archives, page, log): a
// directory holding one is never read ahead, but when it is searched.
//
// With `preparations` (one per area directory, or none), the pool also does
// what the listing of each area needs done before it (reading its
// Files.Bbs, matching its names), beside the area's read-ahead: a
// preparation gets the entries of the listing's search of the directory
// (every name, no directories) and returns what the listing takes back
// with them (SearchDirectoryPrepared). It runs on a pool thread: it touches
// only its own data and the host services safe from any thread (paths,
// reading text files).
struct PreparedWork {
  virtual ~PreparedWork() = default;
};
using AreaPreparation = std::function<std::shared_ptr<const PreparedWork>(const std::vector<DirEntry>& files)>;
void PlanDirectorySearches(const std::vector<std::string>& area_directories,
                           const std::vector<std::string>& output_paths,
                           const std::vector<AreaPreparation>& preparations = {});

// SearchDirectory, which also gives (in *prepared) what the preparation of
// a planned area made of exactly the entries it returns, when this is the
// listing's search of that area and the pool made them; nullptr otherwise.
int SearchDirectoryPrepared(const std::string& pattern, std::uint8_t mask, std::vector<DirEntry>* found,
                            std::shared_ptr<const PreparedWork>* prepared);

// Turns the directory cache on (kept readings, reading ahead) or off (every
// search and path reads the host afresh). Off until this or
// StartDirectoryServices turns it on.
void SetDirectoryCache(bool on);

// The number of threads that read metadata, the caller included; 1 means
// no pool. 1 until this or StartDirectoryServices sets it.
void SetSearchThreads(int count);

// The cores this process may run on, at most 8.
int DefaultSearchThreads();

// The program's set-up: the cache on unless VELLUMEX_DIRECTORY_CACHE is
// "0" or "off"; VELLUMEX_THREADS threads (1 to 64), else
// DefaultSearchThreads().
void StartDirectoryServices();

// The program's end: the pool's threads finish what they are doing and
// end, so none of them still reads a file or a path while the process
// takes its own structures down.
void StopDirectoryServices();

// ------------------------------------------------------- clock and times

struct DosDate {
  int Year = 1980;
  int Month = 1;
  int Day = 1;
  int DayOfWeek = 2;  // 0 = Sunday
};

struct DosTime {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

struct DosDateTime {
  int Year = 1980, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

// Today in local time (TZ respected), or the frozen clock.
DosDate GetDate();
DosTime GetTime();

// Seconds since 1970 of the program's clock (real or frozen).
std::int64_t ClockNow();

// False when SOURCE_DATE_EPOCH holds a number outside 1980-01-01 00:00:00
// to 2107-12-31 23:59:59 UTC; the value is then put in *bad_value for the
// caller's message. Any other value (a number inside, or not a number) is
// fine.
bool CheckClockSetting(std::string* bad_value);

// True when SOURCE_DATE_EPOCH holds a decimal number (an optional "-" and
// digits), inside the lists' dates or not; any other value is ignored.
bool ClockSettingIsNumber();

// Freezes the clock at `epoch_seconds`, or gives back the real clock with
// nullopt. SOURCE_DATE_EPOCH, when it holds a number inside the dates
// above, freezes the clock from the first use on; this seam overrides it
// (tests).
void SetFixedClock(std::optional<std::int64_t> epoch_seconds);

// Seconds since 1970 of the host's own clock, never frozen: the clock the
// host stamps file times with (used to tell whether a file was written
// after a given moment).
std::int64_t HostClockNow();

// Unpacks a packed DOS date-and-time stamp.
DosDateTime UnpackTime(std::uint32_t packed);

// Packs a host time (seconds since 1970, local time) as DOS does, clamped to
// 1980-01-01 00:00:00 and 2107-12-31 23:59:58.
std::uint32_t PackTime(std::int64_t epoch_seconds);

// The modification time of a file, seconds since 1970. False when it does
// not resolve.
bool FileModifiedAt(const std::string& dos_path, std::int64_t* epoch_seconds);

// ------------------------------------------------------------ free space

// Free bytes on drive 1 = A to 26 = Z: statvfs f_bavail * f_frsize of the
// drive's host directory; -1 for an unmapped drive or a failed query.
std::int64_t FreeSpace(int drive_number);

// Replaces every free-space answer for a mapped drive by `bytes` (tests);
// nullopt gives back the real query.
void SetFreeSpaceOverride(std::optional<std::int64_t> bytes);

// ----------------------------------------------------------- environment

// The value of the variable, its name upper-cased first; "" when absent.
std::string GetEnvironment(const std::string& name);

// ----------------------------------------------------- running programs

enum : int {
  kStartOk = 0,
  kStartNotFound = 2,
  kStartNoMemory = 8,
};

// Starts the command interpreter `program` (a host path, or a bare name
// looked up on PATH) with exactly one argument and waits for it. Returns
// the DOS start code: kStartOk when it ran, kStartNoMemory when the host
// had no memory or process slot, kStartNotFound when `program` is empty,
// missing or not executable. When it ran, its exit status goes into
// *exit_status (when given). It runs in a process group of its own that
// the clean-up ends, with the parent-death signal set. With a staged
// output (StageNewOutput's) it starts in that private directory, entered
// through the descriptor held for it (never by its name, which another
// user who may write the directory beside it could take over), and the
// directory's host path is given to it as VELLUMEX_ARCHIVE_DIRECTORY.
struct SetAsideOutput;
int RunCommandInterpreter(const std::string& program, const std::string& argument,
                          int* exit_status = nullptr, const SetAsideOutput* staged = nullptr);

// The host directory of the running program's own executable, as the host
// reports it (not the name it was started by); "" when it cannot be told.
std::string OwnProgramDirectory();

// Runs a host program (looked up on PATH) with an argument vector, never
// through a shell, optionally with its standard output sent to /dev/null.
// Returns its exit status, 127 when it could not be started.
int RunHostProgram(const std::vector<std::string>& argv, bool discard_output);

// The same, run in the directory that holds the entry `dos_path` names.
// Returns 127 when that directory does not resolve or the program could not
// be started there.
int RunHostProgramBeside(const std::vector<std::string>& argv, const std::string& dos_path,
                         bool discard_output);

// True when the present directory is the host directory given.
bool IsPresentDirectory(const std::string& host_directory);

// True when the present directory holds a regular file (not a link) of
// that name.
bool PresentDirectoryHoldsFile(const std::string& name);

// ------------------------------------------------------------ UTF-8 text

// What is known of a text's bytes so far, fed piece by piece: whether they
// are valid UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF)
// and whether they hold a character of more than one byte.
struct Utf8Check {
  bool Valid = true;
  bool MultiByte = false;
  int Pending = 0;                         // continuation bytes still due
  unsigned char Low = 0x80, High = 0xBF;   // the range of the next one
};

// Feeds the next bytes of a text to the check.
void CheckUtf8(Utf8Check* check, const char* bytes, std::size_t size);

// True when the bytes checked are a UTF-8 text: valid, ending on a whole
// character, and holding at least one character of more than one byte.
bool ReadsAsUtf8(const Utf8Check& check);

// Converts UTF-8 characters to CP437 and appends them to *out: U+0000 to
// U+007F stay as they are; every other character becomes its CP437 byte
// among 128 to 255 (Cp437HighByte) or, when the code page lacks it, a
// stand-in: the dashes U+2010 to U+2015 "-", the single quotes U+2018,
// U+2019, U+201A and U+2032 "'", the double quotes U+201C, U+201D, U+201E
// and U+2033 '"', the ellipsis U+2026 "...", the bullet U+2022 byte 249,
// any other "?". Returns the number of bytes taken: a character cut off at
// the end of `bytes` is left for the next piece. A byte that is no part of
// a valid character becomes "?".
std::size_t AppendUtf8AsCp437(const char* bytes, std::size_t size, std::string* out);

// ------------------------------------------------------------ text files

// Why the host refused a file, for the console line that says so: the drive
// of its path is not mapped (UnmappedDrive, "A" to "Z"), or the host gave
// the error Code for it at HostPath (the file's own host name, never a
// hidden temporary one). Nothing is known when UnmappedDrive and Code are 0.
struct FileError {
  char UnmappedDrive = 0;
  std::string HostPath;
  int Code = 0;
};

// The Code of an entry that is no regular file where one must be (a FIFO,
// a socket, a device outside the devices' drive): the system has no error
// code of its own for it.
constexpr int kNotARegularFile = -1;

// The system's text for an error code, such as "Permission denied"; "Not a
// regular file" for kNotARegularFile.
std::string HostErrorText(int code);

// The first input (a file or directory to read) since the last call that
// the host failed to read for a reason of its own: no descriptor or memory
// left, or an I/O error. Such a file is not missing: what was made without
// it lacks what it holds. False when there was none.
bool TakeUnreadInput(FileError* error);

// While one lives, what the calling thread fails to read is not kept for
// TakeUnreadInput: the activity log and the outputs are no inputs of the
// lists (each output is read for its own name too). A directory
// the host failed to read is read again (and kept then) by the input that
// needs it.
struct NoInputRead {
  NoInputRead();
  ~NoInputRead();
  NoInputRead(const NoInputRead&) = delete;
  NoInputRead& operator=(const NoInputRead&) = delete;
};

// A text file open for reading: lines end at CR LF, a lone CR or a lone LF;
// Ctrl-Z (byte 26) ends the text. Read through a buffer. A text whose bytes
// up to its first Ctrl-Z read as UTF-8 (ReadsAsUtf8) is converted to CP437
// piece by piece as it is read (AppendUtf8AsCp437), its byte-order mark
// dropped, before any line is cut; any other text is read as it is.
struct TextReader {
  int Handle = -1;
  std::string Buffer;
  std::size_t Position = 0;
  bool Ended = false;      // physical end or Ctrl-Z reached
  bool FromUtf8 = false;   // the text is converted from UTF-8
  std::string Pending;     // from UTF-8: the start of a character the last piece cut off
  std::size_t LinesRead = 0;  // lines ReadTextLine gave since the file was opened
  FileError Error;         // why OpenTextRead failed
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();
};

// Opens a regular file (or a symbolic link to one) for reading. Directories,
// fifos, sockets, devices and dangling links cannot be opened.
bool OpenTextRead(const std::string& dos_path, TextReader* reader);

// Reads one line: its first `max` bytes go into *line, the rest of the line
// is skipped, the line end is consumed, and LinesRead counts it. At the end
// of the text *line is "" and nothing is counted.
void ReadTextLine(TextReader* reader, std::size_t max, std::string* line);

// True when no byte of the text is left (physical end or Ctrl-Z).
bool TextAtEnd(TextReader* reader);

void CloseTextRead(TextReader* reader);

// The size in bytes of the file open for reading, as a hint for the room
// its text takes (0 when it cannot be told).
std::size_t TextSizeHint(const TextReader& reader);

// A text file open for writing, through a buffer. A failed write is
// remembered in Failed; nothing is reported while writing.
struct BackgroundWork;  // a writer's work under way on a thread of its own

struct TextWriter {
  int Handle = -1;
  std::string Buffer;
  bool Failed = false;
  bool LineByLine = false;    // each complete line goes out with one write
  std::string Temporary;      // host side: the hidden file being written
  std::string Replaces;       // host side: the entry it is renamed over
  std::uint64_t FileDevice = 0, FileNumber = 0;  // host side: the file a replacement is (its device and inode), kept once it is in place
  std::size_t NotWrittenOut = 0;  // host side: bytes written since the last sync of what it holds so far
  std::shared_ptr<BackgroundWork> Syncing;  // host side: that sync, while it runs
  FileError Error;            // why it could not be opened, written or put in place
  std::unique_ptr<BackgroundWork> Background;  // host side: its sync, or the release of the file it replaced
  TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();  // a replacement not closed is given up; others are closed
};

// Starts the replacement of a file: the text goes to a hidden temporary
// file in the same host directory, made anew (never through a link), and
// only CloseTextWrite puts it in place. The file keeps the host name of an
// existing entry of any case, with its mode and, where the process may set
// it, its group; a new one gets the spelling given and the umask's mode.
// A symbolic link at the name is replaced, never written through. What a
// killed run left for this file is cleared first. False when it cannot be
// created (no directory, a directory that takes no new file, read-only, not
// a regular file, dangling link); the file is then untouched. A character
// device on a drive mapped to it is written directly.
bool CreateText(const std::string& dos_path, TextWriter* writer);

// Opens a file for writing at its end, creating it when missing (the log):
// every write lands at the end whoever else writes, and each complete line
// is one write. An existing file whose last 128 bytes hold a Ctrl-Z is
// first cut at the first one of them. False when it cannot be opened for
// writing (read-only, not a regular file, a symbolic link, no directory).
bool AppendText(const std::string& dos_path, TextWriter* writer);

bool IsOpen(const TextWriter& writer);
void WriteText(TextWriter* writer, const std::string& bytes);
void WriteLineEnd(TextWriter* writer);  // bytes 13, 10

// The text and a line end.
void WriteLine(TextWriter* writer, const std::string& line);

// Flushes and closes. A replacement is synced to disk and renamed over the
// file it replaces. False when any write, the sync or the rename failed;
// a replaced file then keeps its previous content.
bool CloseTextWrite(TextWriter* writer);

// The two halves of CloseTextWrite, for outputs replaced together: Finish
// flushes, syncs and closes, keeping a replacement's temporary file (it is
// given up when anything failed); Publish puts finished replacements in
// place of their files. Each false on a failure, the previous files then
// staying.
bool FinishTextWrite(TextWriter* writer);
// Publishes all of `writers` or none: when one cannot be put in place, those
// put in place before it are taken back, every replacement of the group is
// given up and *failed (when given) tells which one failed (its Error says
// why). A stop's clean-up never comes in between. With
// `release_in_background`, the files replaced are let go of on threads of
// their own (a large file takes milliseconds to be given back), until
// AwaitTextWrite.
bool PublishTextWrites(const std::vector<TextWriter*>& writers, bool release_in_background, std::size_t* failed);
bool PublishTextWrite(TextWriter* writer, bool release_in_background = false);

// For outputs finished one after another: FinishTextWrite with the sync of
// a replacement left running in the background, so that it goes on while
// the next output is finished; FinishTextWrite then waits for it (and gives
// the replacement up when it failed). False when a write failed, as for
// FinishTextWrite.
bool StartTextSync(TextWriter* writer);

// Waits for what a writer left running in the background: its sync, or the
// release of the file it replaced.
void AwaitTextWrite(TextWriter* writer);

// Gives up a replacement: its temporary file goes, the file stays as it was.
void DiscardTextWrite(TextWriter* writer);

// Text whose start is made last (the web page's contents list, which needs
// every area's counts, before the areas): a replacement's text may be
// written from a byte further on, at a guess of where the start ends, the
// start filled in once it is known. False for a file that is no
// replacement (a device written directly) or when the host refused.
//
// PlaceTextAt: what follows is written from byte `offset` on (all that is
// buffered is written first).
bool PlaceTextAt(TextWriter* writer, std::uint64_t offset);
// MoveTextTail: the text written from byte `from` on moves to byte `to`,
// and what follows is written after it.
bool MoveTextTail(TextWriter* writer, std::uint64_t from, std::uint64_t to);
// WriteTextAt: `bytes` written at byte `offset`, where nothing follows
// from, the buffer and the place of what follows left as they are.
bool WriteTextAt(TextWriter* writer, std::uint64_t offset, const std::string& bytes);

// ------------------------------------------------------ outputs set aside

// True when the entry at `dos_path` is a symbolic link that leads to no
// file (nowhere, or to a directory, a FIFO or a device): an output made
// there would replace the link with something it never led to.
bool LinkLeadsToNoFile(const std::string& dos_path);

// A previous output kept while an outside program writes the new one:
// either it stays at its name and the new one is written in a private
// directory beside it (staged), or it is moved aside to a hidden name.
struct SetAsideOutput {
  bool Moved = false;          // the previous output waits at Aside
  bool LeftInPlace = false;    // a previous output stays at its name
  std::string Previous;        // host side: where the previous one stood
  std::string Aside;           // host side: its hidden name meanwhile
  std::string LeftAt;          // host side: the name a stop clears of what the program left there
  std::string Staging;         // host side: the private directory the new one is written in
  std::string StagedName;      // host side: the new one's name in it
  int StagingHandle = -1;      // host side: that directory, held open while it is in use
  int StagingParent = -1;      // host side: the directory it was made in, held open
  std::string StagingEntry;    // host side: its name there
  std::uint64_t InputDevice = 0, InputNumber = 0;  // host side: the file StageInput placed there
  unsigned Mode = 0;           // the mode the new output gets
  long Group = -1;             // and its group, -1 for the process's
  long Owner = -1;             // and its owner, -1 for the process's
};

// Clears what a killed run left for the output (hidden temporary files and
// private directories of the run's user; a previous version it had set
// aside comes back when nothing stands at the name and it is a regular
// file of the run's user). Every leftover goes, whatever its name's
// number: the caller holds the directory's lock.
void ClearLeftovers(const std::string& dos_path);

// Moves a previous output (an ordinary file or a link to one, not
// read-only) to a hidden name in its directory; a read-only one stays.
void SetAsidePrevious(const std::string& dos_path, SetAsideOutput* aside);

// Leaves the previous output at its name and makes the private directory
// (mode 0700, hidden, beside it) that the new one is to be written in,
// under the output's host name. The directory and the one it is in are
// held open until KeepNewOutput or PutBackPrevious: the new output is
// looked for, checked and renamed through them, never by the private
// directory's name. False when it cannot be made.
bool StageNewOutput(const std::string& dos_path, SetAsideOutput* aside);

// Places the file at `dos_path` that `written` put there (a list this run
// wrote and put in place) in the staged output's private directory under
// its host name, for the archiver to pack from there: a hard link (a copy
// with its mode and times where the file system has none), made through
// the descriptors held and checked to be that very file, a regular file of
// the run's user with no other name. False, with nothing placed, when the
// file at the name is not the one `written` made.
bool StageInput(const std::string& dos_path, const TextWriter& written, SetAsideOutput* aside);

// Deletes the file at `dos_path` (MOVE's list) when it is still the one
// StageInput placed; false, with it kept, for anything else.
bool DeleteStagedInput(const std::string& dos_path, const SetAsideOutput& aside);

// The new output is done: opened without following a link, it must be a
// regular file of the run's user with one link; it takes the previous
// one's mode and group (as CreateText tells whose), or the umask's mode,
// set on the open file, is flushed to disk and takes the previous one's
// host name, and the previous one goes. False, with nothing changed, when
// it does not pass.
bool KeepNewOutput(const std::string& dos_path, SetAsideOutput* aside);

// The new output failed: what stands at the name goes and the previous
// output comes back (staged: only the private directory goes).
void PutBackPrevious(const std::string& dos_path, SetAsideOutput* aside);

// ----------------------------------------------------- directory locks

// Exclusive advisory locks on host directories, held until released or
// until the process ends.
struct DirectoryLocks {
  std::vector<int> Handles;
  DirectoryLocks() = default;
  DirectoryLocks(const DirectoryLocks&) = delete;
  DirectoryLocks& operator=(const DirectoryLocks&) = delete;
  ~DirectoryLocks();
};

// True when VELLUMEX_LOCK_WAIT holds a decimal number (digits only).
bool LockWaitIsSet();

// The seconds LockDirectories waits: VELLUMEX_LOCK_WAIT when it holds a
// decimal number, of any length (more than 999999999, some 31 years, is
// taken as that), else 600.
long LockWaitSeconds();

// Lets go of the locks held, then locks every distinct host directory of
// `dos_directories` (those that resolve), all of them, in the order of their
// host paths. While one is held by another run, lets go of those taken and
// tries again every second, for LockWaitSeconds();
// `on_wait` (when given) is called once, before the first retry, with the
// index of the one held. Returns -1 when all are held, else the index in
// `dos_directories` of the one another run kept.
int LockDirectories(const std::vector<std::string>& dos_directories, DirectoryLocks* locks,
                    const std::function<void(int)>& on_wait = nullptr);

void UnlockDirectories(DirectoryLocks* locks);

// ------------------------------------------------------------ byte files

// Opens an existing regular file, reads up to `count` bytes from byte
// `offset` into *bytes and closes it. Returns the number of bytes read, or -1
// when the file cannot be opened.
long ReadFileBlock(const std::string& dos_path, std::int64_t offset, std::size_t count,
                   std::string* bytes);

// The same of an output read back (the page replaced, for where its parts
// began): the host's failure to read it is no input the lists lack, so it
// is not kept for TakeUnreadInput.
long ReadBackBlock(const std::string& dos_path, std::int64_t offset, std::size_t count, std::string* bytes);

// True when the file can be opened for reading (a regular file).
bool CanOpenForReading(const std::string& dos_path);

// Removes a file; false when it could not be removed.
bool DeleteFile(const std::string& dos_path);

// -------------------------------------------------------------- archives

// The most of a description member that is ever read.
constexpr std::size_t kDescriptionMemberLimit = 65536;

// The description an archive carries for itself: the first
// kDescriptionMemberLimit bytes of its member FILE_ID.DIZ, else of DESC.SDI,
// a regular member (not a link, not a directory) at the archive's top level,
// its name compared without case. The format is told by the content: ZIP,
// LZH/LHA, RAR, 7z and CAB are read in the process, with a cap on what may
// be unpacked; ARC, PAK, ARJ and ZIP members packed by a method the reader
// lacks are read by the host's archiver, fenced in by time, memory and
// output limits. False, with nothing reported, when the file is no archive
// that can be read or holds no such member that can be unpacked (damaged,
// encrypted, an unknown method, or lying behind more than the cap).
bool ReadArchiveDescription(const std::string& dos_path, std::string* bytes);

// The host's archivers (arc, arj, unzip) that an upload's description
// needed and that are not installed, each given once per run: those
// since the last call.
std::vector<std::string> TakeMissingDescriptionReaders();

// ---------------------------------------------------------- command line

// argv[1...] joined with single blanks and split again at every byte from
// 1 to 32, as DOS splits its command tail.
std::vector<std::string> CommandLineWords(int argc, char** argv);

// Writes `line` and a line feed to standard error at once, unbuffered: the
// companion interpreter's one way to report (it has no console of its own).
void WriteErrorLine(const std::string& line);

// --------------------------------------------------------------- console

// Writes the program's CP437 text to standard output, a line ending in LF
// alone, on a terminal or not. With a UTF-8 locale, bytes 128 to 255 and the
// control bytes 1 to 31 and 127 are shown as the CP437 characters they stand
// for; otherwise the control bytes show as "?" and the others as they are.
void ConsoleWrite(const std::string& bytes);
void ConsoleWriteLine(const std::string& bytes);

// A line of host bytes (a host path, an environment value, a system error
// text): written as they are, never taken for CP437, but for the control
// bytes, which show as "?".
void ConsoleWriteHostLine(const std::string& bytes);

// True when standard output is a terminal (or the seam says so).
bool ConsoleIsTerminal();

// Pretends standard output is (or is not) a terminal; nullopt asks the host.
void SetConsoleTerminal(std::optional<bool> is_terminal);

// Sends all console output into *capture instead of standard output
// (tests); nullptr gives back standard output.
void SetConsoleCapture(std::string* capture);

// Cursor services. On a terminal: carriage return then the cursor forward
// to `column` (counted from 1), and erase to the end of the line. When
// redirected they write nothing.
void ConsoleGoToColumn(int column);
void ConsoleClearToEndOfLine();

// The Unicode character that a CP437 byte stands for on the PC's screen:
// bytes 1 to 31 and 127 as their pictures (byte 0 as the symbol for NUL),
// 32 to 126 as themselves, 128 to 255 as the letters, box drawing and
// symbols of the code page.
std::uint16_t Cp437Character(unsigned char byte);

// That character, appended in UTF-8.
void AppendCp437AsUtf8(unsigned char byte, std::string* out);

// The byte among 128 to 255 that stands for `character` (a Unicode code
// point) in CP437, or -1 when none does. The pictures of bytes 0 to 31 and
// 127 are never given: they would be control bytes.
int Cp437HighByte(std::uint32_t character);

// Byte 7, written as it is, on a terminal only: a journal or a mail takes
// a line holding one for binary data.
void ConsoleBell();

void ConsoleFlush();

// Ends the console line left open (text written without its line end).
void ConsoleEndLine();

// Flushes the console and keeps every later writer out, for good: the
// process is about to end.
void ConsoleHold();

// ------------------------------------------------------ work in the order given

// One thread of its own that runs the tasks given to it one after another,
// in the order given, while the caller goes on: the web page is laid out
// there beside the listing. At most `most_waiting` tasks wait; a task given
// beyond that waits for room. Without a thread to be had, each task runs
// when it is given.
struct SerialWork;
struct SerialWorkEnd {
  // Tasks still waiting are dropped; one that is running is waited for.
  void operator()(SerialWork* work) const;
};
using SerialWorker = std::unique_ptr<SerialWork, SerialWorkEnd>;

SerialWorker StartSerialWork(std::size_t most_waiting);
void GiveSerialWork(SerialWork& work, std::function<void()> task);
// Returns once every task given has run.
void AwaitSerialWork(SerialWork& work);

// ------------------------------------------------------- process start

// Called first, before any other thread starts: opens any of descriptors
// 0, 1 and 2 that is closed on /dev/null, so no console text can land in a
// file opened later, and makes SIGTERM, SIGINT and SIGHUP (taken by one
// thread of their own, never by a handler) call the stop handler, end the
// process groups of the programs the run started (and wait for them),
// remove the run's temporary outputs and private directories (putting back
// what was set aside), flush the console and end the process with exit
// code 1. A write to a closed pipe (SIGPIPE) fails and the run goes on.
// Blocks of a megabyte or more are given back to the system as soon as
// they are freed, so what a large area took does not stay with the process
// through the areas after it. Returns 0, or the host's error code when the
// host gave no thread to take the signals (the user's process limit is
// reached): the program must then end without doing anything, as nothing
// could clear up after a signal.
int PrepareProcess();

// What the run does first when a signal stops it, on the signal's thread,
// with the signal's name ("SIGTERM"); nullptr for nothing. Replacing the
// handler waits for one that is running.
void SetStopHandler(std::function<void(const char*)> handler);

}  // namespace host
