// Shared inside the platform layer only: the drive table, DOS path
// resolution on the host, DOS name forms and the open helpers. Nothing
// outside src/platform (and its own tests) includes this header.
#pragma once

#include <signal.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct FileError;

namespace internal {

// One mapped drive: its host directory (normalised, no trailing "/" except
// for "/" itself) and its current directory as DOS reports it.
struct Drive {
  bool Mapped = false;
  std::string HostDir;
  std::string Current;  // "" for the root, else "BBS\FILES"
};

struct DriveTable {
  Drive Drives[26];
  char CurrentLetter = 'C';
  bool DefaultMapping = false;  // no pair was given: C is "/"
};

// The table in force; empty (no drive mapped) until InitDrives or
// ConfigureDrives set it up.
DriveTable& Drives();

// The drive for a letter in either case; nullptr when unmapped or no letter.
const Drive* DriveFor(char letter);

// "/" and "/a/b" with "." and ".." and doubled "/" removed; a relative path
// is taken from `base` first. Symbolic links are not resolved.
std::string NormaliseHostPath(const std::string& path, const std::string& base);

// A DOS path taken apart: its drive letter (upper case) and its components
// from the root of that drive, "." and ".." resolved, empty ones skipped.
// `trailing_separator` is set when the path ends in "\" or "/" (or names
// only a drive). Blanks at the end of a component are no part of it. False
// when the drive is unmapped, the path holds a NUL or a component is blanks
// only.
struct DosPathParts {
  char Letter = 'C';
  std::vector<std::string> Components;
  bool TrailingSeparator = false;
};
bool SplitDosPath(const std::string& dos_path, DosPathParts* parts);

// Why a DOS path that did not resolve (as an existing entry, or as the
// directory of a new one) fails on the host: its drive is not mapped, or a
// directory on the way is missing (ENOENT), is no directory (ENOTDIR) or
// cannot be read; HostPath is the path as far as it resolved, the rest as
// spelled.
void ExplainUnresolved(const std::string& dos_path, FileError* error);

// The host's refusal of `host_path`, with the error it gave (0 for none).
void Refused(FileError* error, const std::string& host_path, int code);

// True for an error that says the host could not read a file, not that the
// file is missing or closed to the run: no descriptor or memory was left,
// or the disk failed (EMFILE, ENFILE, ENOMEM, ENOBUFS, EIO).
bool HostFailedToRead(int code);

// Keeps the first such error of an input (a file or directory the run
// reads) for TakeUnreadInput, by its host path or its open descriptor;
// any other error is let be. Safe from any thread.
void NoteUnreadInput(int code, const std::string& host_path);
void NoteUnreadInput(int code, int handle);

// Joins a host directory and an entry name.
std::string JoinHost(const std::string& dir, const std::string& name);

// The directory of a host path: "/" for an entry of the root, "" when the
// path holds no "/".
std::string ParentOf(const std::string& host_path);

// The host entry of `dir` whose name equals `component` when a to z are
// upper-cased on both sides; the first by host-name bytes on a tie. A
// component with bytes 128 to 255 that no entry equals finds, the same way,
// an entry named with the UTF-8 of its CP437 characters. False when the
// directory cannot be read or holds no such entry.
bool FindEntry(const std::string& dir, const std::string& component, std::string* host_name);

// Resolves the first `count` components below the drive's host directory,
// each of them a directory (or a link to one). False when one does not
// resolve or is not a directory.
bool ResolveDirectory(const Drive& drive, const std::vector<std::string>& components,
                      std::size_t count, std::string* host_dir);

// True when the host name, once a to z are upper-cased, is a valid DOS 8.3
// name.
bool IsDosName(const char* name, std::size_t size);

// The 11 positions of a name or pattern in 8.3 form: base cut to 8 and
// extension to 3, "*" filling the rest of its part with "?", blanks after,
// letters upper-cased.
void DosNameForm(const std::string& name, char form[11]);
void DosNameForm(const char* name, std::size_t size, char form[11]);
bool FormsMatch(const char pattern[11], const char name[11]);

// Opens a host path without blocking: for reading only a regular file, for
// writing a regular file or a character device. Returns the descriptor or
// -1.
int OpenRegularForReading(const std::string& host_path);

// Opens a host path with `flags` without blocking on it and keeps the
// descriptor only when the file is of `type` (S_IFREG, S_IFCHR); blocking
// again from then on. Returns the descriptor or -1.
int OpenOfType(const std::string& host_path, int flags, unsigned type);

// Writes all bytes to a descriptor, retrying short writes; false on error.
bool WriteAll(int handle, const char* data, std::size_t size);
// The same at byte `offset` of the file, leaving its place for what
// follows as it is; an offset below 0 writes at that place, as WriteAll.
bool WriteAllAt(int handle, const char* data, std::size_t size, std::int64_t offset);
// Reads up to `size` bytes from byte `offset` on, retrying short reads, and
// returns how many it read: fewer at the end of the file (errno then 0) or
// on an error (errno then set).
std::size_t ReadAllAt(int handle, char* data, std::size_t size, std::int64_t offset);

// The instants a frozen clock may hold: 1980-01-01 00:00:00 to
// 2107-12-31 23:59:59 UTC, the dates the lists can show.
constexpr std::int64_t kFirstClockSecond = 315532800;
constexpr std::int64_t kLastClockSecond = 4354819199;

// A SOURCE_DATE_EPOCH value: an optional "-" and decimal digits, of any
// length, is a number; Valid puts its seconds in *seconds when it lies
// inside the instants above, OutOfRange when it does not. Anything else
// (nullptr, "", blanks, "+", letters) is NotANumber and ignored.
enum class EpochSetting { NotANumber, Valid, OutOfRange };
EpochSetting ParseSourceDateEpoch(const char* value, std::int64_t* seconds);

// The program created, renamed or deleted the host entry `host_path` (both
// names of a rename): what was read of its directory is out of date
// (DropReadings), and that directory holds outputs (MarkOutputDirectory).
void EntryChanged(const std::string& host_path);

// The entry `host_path` changed: what was read of it and of its directory,
// by whatever path, is dropped. Alone, for the program's scratch entries.
void DropReadings(const std::string& host_path);

// The directory of `host_path` holds outputs: it is never read ahead, since
// what the program writes there must be seen by the search (main thread).
void MarkOutputDirectory(const std::string& host_path);

// An outside program ran (the command interpreter): every directory read
// before it may be out of date.
void ForgetAllDirectories();

// The entries the program creates, renames and removes, each reported to
// EntryChanged. CreateExclusive makes a new regular file (never through a
// link, never over an existing entry) with `mode` less the umask and
// returns its descriptor or -1.
int CreateExclusive(const std::string& host_path, unsigned mode);
// The same for a file the program reads back (a replacement whose text is
// moved within it): open for reading and writing, for its user alone.
int CreateExclusiveReadWrite(const std::string& host_path);
bool RenameEntry(const std::string& from, const std::string& to);
// The same without replacing what stands at `to`.
bool RenameNoReplace(const std::string& from, const std::string& to);
// Swaps the entries `a` and `b` of one file system in one step; false with
// errno ENOENT when either is missing, EINVAL when the file system cannot
// swap entries.
bool ExchangeEntries(const std::string& a, const std::string& b);
bool RemoveEntry(const std::string& host_path);

// The mode bits the umask leaves of 0666: the mode of a new output.
unsigned NewFileMode();

// The run's temporary outputs: what must not outlive the run. An entry
// with `restore_to` set is a previous output moved aside, renamed back
// there instead of removed; a directory is one of MakePrivateDirectory's.
// ClearTemporaryOutputs (a signal, SIGTERM, SIGINT or SIGHUP, and the end
// of the process call it) ends the child groups and clears the list; an
// output that is finished or given up leaves it through ForgetTemporary.
// False when the list is full.
bool AddTemporary(const std::string& host_path, const std::string& restore_to = "");
bool AddTemporaryDirectory(const std::string& host_path);
// The name an outside program is writing an output at (an archive, with a
// previous one moved aside or none there): on a stop, whatever stands at
// the name in any case of a to z is removed first, and then the previous
// output put back.
bool AddLeftAtName(const std::string& host_path);
void ForgetTemporary(const std::string& host_path);
bool IsTemporary(const std::string& host_path);

// The process group of a program the run started (its leader's id): the
// clean-up ends the whole group, so nothing the program started outlives
// the run. Registered with the clean-up signals held, before they can find
// a child they do not know of.
bool AddChildGroup(int leader);
void ForgetChildGroup(int leader);

// Ends every child group (SIGTERM, then after the leader ended or 10
// seconds SIGKILL) and removes, or puts back, every temporary output. Only
// async-signal-safe calls.
void ClearTemporaryOutputs();

// The signals that end the run after the clean-up.
const int* CleanUpSignals(std::size_t* count);

// Blocks the clean-up signals in the calling thread (so in every thread
// started after it) and starts the one thread that takes them; a write to
// a closed pipe fails instead of ending the process. Returns 0, or the
// host's error code when no thread could be had (the process limit), the
// signals then left as they were.
int StartSignalThread();

// Keeps every signal out of the calling thread, a worker's first step: the
// signals go to the thread that takes them.
void KeepSignalsOut();

// Held while the list of temporary outputs or child groups changes (by
// SignalsHeld) and by the thread that takes the signals while it clears
// them, so that it never finds an entry half made.
std::recursive_mutex& CleanUpLock();

// Keeps the clean-up signals out of this thread and holds CleanUpLock for
// as long as it lives (while the list of temporary outputs or child groups
// changes); Saved is
// the mask from before, which a child started meanwhile is given.
struct SignalsHeld {
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  sigset_t Saved;
};

// 13 letters and digits nobody can guess, for hidden names.
std::string RandomPart();

// A private directory held by descriptors: its own (the work in it is
// done relative to it, whatever its name comes to name) and its parent's,
// with its name there.
struct HeldDirectory {
  int Parent = -1;
  int Handle = -1;
  std::string Name;
};

// Makes a directory of mode 0700 in `parent`, named `prefix` + a random
// part + `suffix` (retried on a clash), listed as a temporary output before
// it is made. With `held`, it is kept open there (else closed). False when
// it cannot be made there, or when the name no longer holds the directory
// just made when it is opened.
bool MakePrivateDirectory(const std::string& parent, const std::string& prefix, const std::string& suffix,
                          std::string* path, HeldDirectory* held = nullptr);

// Opens the entry `name` of the directory open at `parent_handle`, never
// through a link, as the directory just made there: a directory of the
// run's user with no mode bits beyond 0700, set to 0700 exactly through
// the descriptor. Its descriptor, or -1 (and nothing changed) for anything
// else at the name.
int HoldNewDirectory(int parent_handle, const char* name);

// Removes a held private directory: emptied through its descriptor, its
// name removed when it still names it; both descriptors closed, and it
// leaves the list of temporary outputs (listed as `host_path`).
bool RemoveHeldDirectory(const std::string& host_path, HeldDirectory* held);

// Removes a private directory with what is in it, walked with openat and
// unlinkat and never through a link, and only when it is a directory of
// the run's user with mode 0700 (a planted tree is left alone). The Now
// form takes only async-signal-safe calls; the other also drops it from the
// list of temporary outputs and drops what was read of it.
bool RemovePrivateTreeNow(const char* host_path);
bool RemovePrivateDirectory(const std::string& host_path);

// The walks of the clean-up, in async-signal-safe calls only.
// OpenParentOf opens the directory `host_path` lies in and points *name at
// its last component; -1 for a path without one, or a directory that
// cannot be opened.
int OpenParentOf(const char* host_path, const char** name);
// The names of the directory open at Handle, "." and ".." left out, one
// NextEntryName after another; nullptr at the end. Rewind starts again.
struct EntryWalk {
  int Handle = -1;
  alignas(8) char Block[4096];  // getdents64 records, each 8-byte aligned
  long Got = 0, At = 0;
};
const char* NextEntryName(EntryWalk* walk);
void Rewind(EntryWalk* walk);

// The hidden name a replaced output's temporary file (kind "new"), its
// moved-aside previous version (kind "old") or the private directory its
// archiver works in ("dir") gets in the same directory: "." + host name +
// "." + RandomPart() + ".vellumex-" + kind. Made with exclusive creation
// and retried on a clash.
std::string HiddenName(const std::string& host_path, const char* kind);

// The mode, group and owner (-1: the process's) a new output takes from
// the one at `host_path`. Kept only from a previous output of the run's
// user or, for a run as root, of the owner of its directory (who then owns
// the new one too); otherwise, and with nothing there, the umask's mode.
struct OutputOwnership {
  unsigned Mode = 0;
  long Group = -1;
  long Owner = -1;
};
OutputOwnership OwnershipFrom(const std::string& host_path);

// Sets them on the open file; owner and group are allowed to fail.
void ApplyOwnership(int handle, const OutputOwnership& ownership);

// Makes a rename in `host_path`'s directory last through a power loss.
void SyncDirectoryOf(const std::string& host_path);

// Clears what a killed run left for the output `host_path`: its hidden
// files of both kinds. When no entry stands at the name (in any case), the
// newest previous version set aside is put back there instead.
void ClearLeftoversAt(const std::string& host_path);

// A clock that only moves forward, in milliseconds, for deadlines and
// waits: unlike the time of day, no clock setting moves it.
std::int64_t MonotonicMilliseconds();

// The fences around an outside program run for reading one archive.
struct ProgramLimits {
  int Seconds = 10;                              // wall clock (unless Deadline), and its processor time
  std::int64_t Deadline = -1;                    // the wall-clock end, a MonotonicMilliseconds reading
  std::size_t OutputBytes = 65536;               // standard output kept; past it the program is ended
  std::uint64_t MemoryBytes = 256ull << 20;      // address space
  std::uint64_t FileBytes = 1ull << 20;          // largest file it may write
};

// A child program to start: its absolute path, its NULL-ended argument
// vector, its environment (nullptr for the process's own), the directory
// it starts in ("" for the present one) or, for a directory held open, its
// descriptor (-1 for none), which it enters without a path. A limited child (the description
// readers) runs in a session of its own under `Limits`, its standard
// output into `Output`, input and errors on /dev/null; any other in a
// process group of its own, its standard output on /dev/null with
// `DiscardOutput`, its standard input on /dev/null when it was a terminal
// (which a process group other than the foreground one may not read).
struct ChildPlan {
  std::string Path;
  std::vector<char*> Args;
  char* const* Env = nullptr;
  std::string Directory;
  int DirectoryHandle = -1;
  bool DiscardOutput = false;
  bool Limited = false;
  int Output = -1;
  ProgramLimits Limits;
};

// Starts the child with fork and exec: its process group is listed for
// the clean-up before a clean-up signal can be taken, and it gets the
// parent-death signal (SIGKILL), which fires when the starting thread
// ends, so children are started from the main thread only. Returns its id,
// or -errno when it could not be started (fork failed, or exec, whose
// error comes back through a pipe).
int StartChild(const ChildPlan& plan);

// Whether the child has ended, without reaping it.
bool ChildHasEnded(int child);

// Waits for the child to end (for ever with `deadline` -1, else until that
// reading of MonotonicMilliseconds, then kills it), ends what is left of
// its group, reaps it and takes the group off the clean-up's list. Its
// exit status, 128 + the signal when killed.
int ReapChildGroup(int child, std::int64_t deadline);

// Kills the child's whole group at once and reaps it.
int KillChildGroup(int child);

// True when `program` names an executable file, as RunLimitedProgram
// would look it up (on PATH when it holds no "/").
bool ProgramFound(const std::string& program);

// Runs a host program (looked up on PATH) with an argument vector, never
// through a shell, in `host_directory` ("" for the present one), as a
// limited child with a plain environment. Its standard output goes into
// *output, at most limits.OutputBytes; when more comes, *output_cut is
// set, the program is ended and 0 returned. Otherwise its exit status: 128
// + the signal when killed (128 + 9 when its time ran out), 127 when it
// could not be started. The directory readings stay: these programs print,
// or write only into the caller's scratch directory, whose entries the
// caller reports itself.
int RunLimitedProgram(const std::vector<std::string>& argv, const std::string& host_directory,
                      const ProgramLimits& limits, std::string* output, bool* output_cut);

// PackTime without the zone look-up per call: the local date comes from
// the zone's offsets, worked out once per run into a table all threads
// share. Safe from any thread; the TZ in force is the one RefreshZoneCache
// (also safe from any thread) last saw.
std::uint32_t PackTimeCached(std::int64_t epoch_seconds);
void RefreshZoneCache();

// The table of the zone in force (nullptr before the first is made): the
// same table gives the same local time of an instant.
const void* ZoneInForce();

// The local time of an instant, by the same table (the year, month, day,
// day of the week, hour, minute and second; the library's own fields as
// well where it is asked): false when the zone library cannot tell it
// (*local is then all zero).
bool CachedLocalTime(std::int64_t epoch_seconds, struct tm* local);

}  // namespace internal
}  // namespace host
