// Running other programs: the command interpreter with DOS's start codes,
// and host programs with an argument vector (optionally in the directory of
// a DOS path, optionally fenced in by limits), never through a shell.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_internal.h"

extern char** environ;

namespace host {
namespace {

const char kStagingVariable[] = "VELLUMEX_ARCHIVE_DIRECTORY";

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A relative host path taken from the present working directory, so it
// still holds when the child starts in another directory.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string cwd;
  if (char* here = getcwd(nullptr, 0)) {
    cwd = here;
    std::free(here);
  }
  return cwd + "/" + path;
}

// The program as an absolute host path: itself when it holds a "/", else
// the first executable of that name on PATH. "" when there is none.
std::string FindProgram(const std::string& program) {
  if (program.empty() || program.find('\0') != std::string::npos) return "";
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? Absolute(program) : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (IsExecutableFile(candidate)) return Absolute(candidate);
  }
  return "";
}

// The program of `argv` found and its argument vector, pointing into
// `argv`, in *plan. False when there is no program, it is not found, or an
// argument holds a NUL.
bool PrepareProgram(const std::vector<std::string>& argv, internal::ChildPlan* plan) {
  if (argv.empty()) return false;
  plan->Path = FindProgram(argv[0]);
  if (plan->Path.empty()) return false;
  for (const std::string& arg : argv) {
    if (arg.find('\0') != std::string::npos) return false;
    plan->Args.push_back(const_cast<char*>(arg.c_str()));
  }
  plan->Args.push_back(nullptr);
  return true;
}

// Starts the child and waits for it and its group: -errno when it could
// not be started, else its exit status.
int StartAndWait(const internal::ChildPlan& plan) {
  const int child = internal::StartChild(plan);
  if (child < 0) return child;
  return internal::ReapChildGroup(child, -1);
}

// Runs a host program in `host_directory` ("" for the present one): its
// exit status, 127 when it could not be started there.
int RunHostProgramInHostDirectory(const std::vector<std::string>& argv, const std::string& host_directory,
                                  bool discard_output) {
  if (argv.empty() || host_directory.find('\0') != std::string::npos) return 127;
  struct stat st;
  if (!host_directory.empty() && (stat(host_directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) return 127;
  internal::ChildPlan plan;
  if (!PrepareProgram(argv, &plan)) return 127;
  plan.Directory = host_directory;
  plan.DiscardOutput = discard_output;
  const int status = StartAndWait(plan);
  return status < 0 ? 127 : status;
}

}  // namespace

namespace internal {

bool ProgramFound(const std::string& program) { return !FindProgram(program).empty(); }

}  // namespace internal

int RunCommandInterpreter(const std::string& program, const std::string& argument, int* exit_status,
                          const SetAsideOutput* staged) {
  const std::vector<std::string> argv = {program, argument};
  internal::ChildPlan plan;
  const std::string staging =
      staged != nullptr && staged->StagingHandle >= 0 ? staged->Staging : std::string();
  if (!PrepareProgram(argv, &plan) || staging.find('\0') != std::string::npos) return kStartNotFound;
  if (!staging.empty()) plan.DirectoryHandle = staged->StagingHandle;
  // The process's environment, with the staging directory when there is
  // one: built here, since setenv is no call for a process with threads.
  std::vector<std::string> settings;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::string(*variable).rfind(kStagingVariable + std::string("="), 0) != 0) settings.push_back(*variable);
  }
  if (!staging.empty()) settings.push_back(kStagingVariable + std::string("=") + staging);
  std::vector<char*> env;
  for (std::string& setting : settings) env.push_back(&setting[0]);
  env.push_back(nullptr);
  plan.Env = env.data();
  const int status = StartAndWait(plan);
  if (status == -EAGAIN || status == -ENOMEM) return kStartNoMemory;
  if (status < 0) return kStartNotFound;
  if (exit_status != nullptr) *exit_status = status;
  internal::ForgetAllDirectories();
  return kStartOk;
}

std::string OwnProgramDirectory() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return "";
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return internal::ParentOf(std::string(buffer.data(), static_cast<std::size_t>(length)));
    }
    if (buffer.size() >= (1u << 16)) return "";
    buffer.resize(buffer.size() * 2);
  }
}

bool IsPresentDirectory(const std::string& host_directory) {
  struct stat present, named;
  return stat(".", &present) == 0 && stat(host_directory.c_str(), &named) == 0 && S_ISDIR(present.st_mode) &&
         present.st_dev == named.st_dev && present.st_ino == named.st_ino;
}

bool PresentDirectoryHoldsFile(const std::string& name) {
  struct stat st;
  return name.find('/') == std::string::npos && fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(st.st_mode);
}

int RunHostProgram(const std::vector<std::string>& argv, bool discard_output) {
  return RunHostProgramInHostDirectory(argv, "", discard_output);
}

int RunHostProgramBeside(const std::vector<std::string>& argv, const std::string& dos_path,
                         bool discard_output) {
  internal::DosPathParts parts;
  if (!internal::SplitDosPath(dos_path, &parts) || parts.Components.empty()) return 127;
  std::string directory;
  if (!internal::ResolveDirectory(*internal::DriveFor(parts.Letter), parts.Components,
                                  parts.Components.size() - 1, &directory)) {
    return 127;
  }
  return RunHostProgramInHostDirectory(argv, directory, discard_output);
}

namespace internal {
namespace {

enum class ReadEnd { Closed, TimedOut, Cut };

// Reads the child's output until it closes it or ends, the cap is reached
// or the deadline passes. A process it left behind may hold the output
// open, so the child's own end is looked for between reads.
ReadEnd ReadUntilClosedOrDeadline(int from, int child, std::int64_t deadline, std::size_t cap,
                                  std::string* output) {
  bool child_ended = false;
  char block[4096];
  for (;;) {
    const std::int64_t left = deadline - MonotonicMilliseconds();
    if (left <= 0) return ReadEnd::TimedOut;
    struct pollfd wait_for = {from, POLLIN, 0};
    const int ready = poll(&wait_for, 1, child_ended ? 0 : static_cast<int>(left < 10 ? left : 10));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (child_ended) return ReadEnd::Closed;  // what it wrote before it ended has been read
      child_ended = ChildHasEnded(child);
      continue;
    }
    const ssize_t got = read(from, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return ReadEnd::Closed;
    const std::size_t room = cap - output->size();
    output->append(block, static_cast<std::size_t>(got) < room ? static_cast<std::size_t>(got) : room);
    if (static_cast<std::size_t>(got) >= room) return ReadEnd::Cut;
  }
}

}  // namespace

int RunLimitedProgram(const std::vector<std::string>& argv, const std::string& host_directory,
                      const ProgramLimits& limits, std::string* output, bool* output_cut) {
  output->clear();
  *output_cut = false;
  if (host_directory.find('\0') != std::string::npos) return 127;
  ChildPlan plan;
  if (!PrepareProgram(argv, &plan)) return 127;
  // A plain environment: an archiver reads default switches from its own
  // variables (UNZIP, ARJ_SW), which must not change what it does here.
  const char* host_path_list = std::getenv("PATH");
  std::string path_setting = std::string("PATH=") + (host_path_list != nullptr ? host_path_list : "/usr/bin:/bin");
  std::string locale_setting = "LC_ALL=C";
  char* env[] = {&path_setting[0], &locale_setting[0], nullptr};
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return 127;
  plan.Env = env;
  plan.Directory = host_directory;
  plan.Limited = true;
  plan.Limits = limits;
  plan.Output = pipe_fds[1];

  const std::int64_t deadline = limits.Deadline >= 0
                                    ? limits.Deadline
                                    : MonotonicMilliseconds() + static_cast<std::int64_t>(limits.Seconds) * 1000;
  const int child = StartChild(plan);
  close(pipe_fds[1]);
  if (child < 0) {
    close(pipe_fds[0]);
    return 127;
  }
  const ReadEnd end = ReadUntilClosedOrDeadline(pipe_fds[0], child, deadline, limits.OutputBytes, output);
  close(pipe_fds[0]);
  *output_cut = end == ReadEnd::Cut;
  if (end != ReadEnd::Closed) {
    KillChildGroup(child);
    return end == ReadEnd::TimedOut ? 128 + SIGKILL : 0;
  }
  // Output closed: the child's exit, until the deadline; nothing it
  // started may outlive it.
  return ReapChildGroup(child, deadline);
}

}  // namespace internal
}  // namespace host
