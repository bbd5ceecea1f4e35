// Running other programs: the command interpreter with DOS's start codes,
// and host programs with an argument vector (optionally in the directory of
// a DOS path, optionally fenced in by limits), never through a shell.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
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

// Waits for the child; its exit status, 128 + the signal when killed.
int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

// Starts the program and waits for it, known to the signal clean-up from
// its first moment: the clean-up signals are held until the child is
// registered (the child starts with the mask as it was), so a signal never
// finds a child it does not know of. Returns posix_spawn's error; the exit
// status goes into *status.
int StartAndWait(const std::string& path, const posix_spawn_file_actions_t* actions, char* const* args,
                 int* status) {
  pid_t child = 0;
  int error = 0;
  {
    internal::SignalsHeld held;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &held.Saved);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    error = posix_spawn(&child, path.c_str(), actions, &attributes, args, environ);
    posix_spawnattr_destroy(&attributes);
    if (error == 0) internal::SetRunningChild(child);
  }
  if (error != 0) return error;
  *status = WaitFor(child);
  internal::SetRunningChild(0);
  return 0;
}

// The program of `argv` as an absolute host path and the argument vector
// that exec takes, pointing into `argv`. False when there is no program,
// it is not found, or an argument holds a NUL.
bool PrepareProgram(const std::vector<std::string>& argv, std::string* path, std::vector<char*>* args) {
  if (argv.empty()) return false;
  *path = FindProgram(argv[0]);
  if (path->empty()) return false;
  for (const std::string& arg : argv) {
    if (arg.find('\0') != std::string::npos) return false;
    args->push_back(const_cast<char*>(arg.c_str()));
  }
  args->push_back(nullptr);
  return true;
}

// Runs a host program in `host_directory` ("" for the present one): its
// exit status, 127 when it could not be started there.
int RunHostProgramInHostDirectory(const std::vector<std::string>& argv, const std::string& host_directory,
                                  bool discard_output) {
  if (argv.empty() || host_directory.find('\0') != std::string::npos) return 127;
  struct stat st;
  if (!host_directory.empty() && (stat(host_directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) return 127;
  std::string path;
  std::vector<char*> args;
  if (!PrepareProgram(argv, &path, &args)) return 127;
  ConsoleFlush();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!host_directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, host_directory.c_str());
  if (discard_output) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  int status = 127;
  const int error = StartAndWait(path, &actions, args.data(), &status);
  posix_spawn_file_actions_destroy(&actions);
  return error != 0 ? 127 : status;
}

}  // namespace

int RunCommandInterpreter(const std::string& program, const std::string& argument, int* exit_status) {
  const std::string path = FindProgram(program);
  if (path.empty() || argument.find('\0') != std::string::npos) return kStartNotFound;
  ConsoleFlush();
  std::vector<char*> args = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(argument.c_str()), nullptr};
  int status = 127;
  const int error = StartAndWait(path, nullptr, args.data(), &status);
  if (error == EAGAIN || error == ENOMEM) return kStartNoMemory;
  if (error != 0) return kStartNotFound;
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

namespace {

// In the child, between fork and exec: only async-signal-safe calls. Its
// own session (no controlling terminal, so nothing can ask for a password;
// one process group to kill), ended when the program ends, standard input
// from /dev/null, standard output into the pipe, standard error to
// /dev/null, no other descriptor, default signals, the limits.
[[noreturn]] void StartLimitedChild(const char* path, char* const* args, char* const* env,
                                    const char* directory, int output, const internal::ProgramLimits& limits) {
  setsid();
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a run that was killed
  const int null_fd = open("/dev/null", O_RDWR);
  if (null_fd < 0 || dup2(null_fd, 0) < 0 || dup2(output, 1) < 0 || dup2(null_fd, 2) < 0) _exit(127);
  close_range(3, ~0U, 0);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int sig : {SIGPIPE, SIGXFSZ, SIGXCPU, SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
  const struct {
    int Resource;
    rlim_t Value;
  } caps[] = {
      {RLIMIT_AS, static_cast<rlim_t>(limits.MemoryBytes)},
      {RLIMIT_CPU, static_cast<rlim_t>(limits.Seconds)},
      {RLIMIT_FSIZE, static_cast<rlim_t>(limits.FileBytes)},
      {RLIMIT_NOFILE, 32},
      {RLIMIT_CORE, 0},
  };
  for (const auto& cap : caps) {
    const struct rlimit value = {cap.Value, cap.Value};
    if (setrlimit(cap.Resource, &value) != 0) _exit(127);
  }
  if (directory[0] != '\0' && chdir(directory) != 0) _exit(127);
  execve(path, args, env);
  _exit(127);
}

// Whether the child has ended, without reaping it (its process group stays
// to be ended).
bool HasEnded(pid_t child) {
  siginfo_t info;
  info.si_pid = 0;
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

// Ends the child's whole process group and reaps the child.
int KillAndReap(pid_t child) {
  kill(-child, SIGKILL);
  kill(child, SIGKILL);
  return WaitFor(child);
}

}  // namespace

namespace internal {

int RunLimitedProgram(const std::vector<std::string>& argv, const std::string& host_directory,
                      const ProgramLimits& limits, std::string* output, bool* output_cut) {
  output->clear();
  *output_cut = false;
  if (host_directory.find('\0') != std::string::npos) return 127;
  std::string path;
  std::vector<char*> args;
  if (!PrepareProgram(argv, &path, &args)) return 127;
  // A plain environment: an archiver reads default switches from its own
  // variables (UNZIP, ARJ_SW), which must not change what it does here.
  const char* host_path_list = std::getenv("PATH");
  std::string path_setting = std::string("PATH=") + (host_path_list != nullptr ? host_path_list : "/usr/bin:/bin");
  std::string locale_setting = "LC_ALL=C";
  char* env[] = {&path_setting[0], &locale_setting[0], nullptr};

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return 127;
  ConsoleFlush();
  const pid_t child = fork();
  if (child < 0) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return 127;
  }
  if (child == 0) StartLimitedChild(path.c_str(), args.data(), env, host_directory.c_str(), pipe_fds[1], limits);
  close(pipe_fds[1]);

  // Read its output until it closes it or ends, the cap is reached or the
  // time is up. A process it left behind may hold the output open, so the
  // child's own end is looked for between reads.
  const std::int64_t deadline = MonotonicMilliseconds() + static_cast<std::int64_t>(limits.Seconds) * 1000;
  bool timed_out = false;
  bool child_ended = false;
  char block[4096];
  for (;;) {
    const std::int64_t left = deadline - MonotonicMilliseconds();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    struct pollfd wait_for = {pipe_fds[0], POLLIN, 0};
    const int ready = poll(&wait_for, 1, child_ended ? 0 : static_cast<int>(left < 10 ? left : 10));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (child_ended) break;  // what it wrote before it ended has been read
      child_ended = HasEnded(child);
      continue;
    }
    const ssize_t got = read(pipe_fds[0], block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const std::size_t room = limits.OutputBytes - output->size();
    output->append(block, static_cast<std::size_t>(got) < room ? static_cast<std::size_t>(got) : room);
    if (static_cast<std::size_t>(got) >= room) {
      *output_cut = true;
      break;
    }
  }
  close(pipe_fds[0]);
  if (timed_out || *output_cut) {
    KillAndReap(child);
    return timed_out ? 128 + SIGKILL : 0;
  }

  // Output closed: wait for the exit without reaping, so its group can be
  // ended first (nothing it started may outlive it), then reap it.
  int status = 127;
  for (;;) {
    if (HasEnded(child)) {
      kill(-child, SIGKILL);
      status = WaitFor(child);
      break;
    }
    if (MonotonicMilliseconds() >= deadline) {
      status = KillAndReap(child);
      break;
    }
    struct timespec pause = {0, 2 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return status;
}

}  // namespace internal
}  // namespace host
