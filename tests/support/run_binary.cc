/*
 * Starts programs for the tests in a controlled environment and collects what they print and how
 * they end. Prepare builds the environment and arguments before the fork, so the child only has to
 * set up its descriptors and call execve. RunProgram reads two pipes to their end and then reaps
 * the child; RunProgramOnTerminal does the same over a pseudo-terminal. StartProgram returns while
 * the program still runs, and its caller gets the exit code later from WaitForProgram.
 * RunWithDiskError wraps a RunProgram call in strace to make chosen system calls fail.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Waits on both pipes at once: reading one to its end first could block forever while the program
// is stuck writing to the other, full one. Each descriptor is closed here when its stream ends.
void ReadBoth(int out_fd, int err_fd, std::string* out, std::string* err) {
  struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up may arrive with data still in the pipe, so it leads to a read as well; only a
      // read of 0 bytes or a real error ends the stream.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? out : err)->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips negative descriptors, so the finished stream no longer wakes the loop.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

}  // namespace

namespace {

// The environment and argument vector of a run, kept alive while it starts.
struct Launch {
  std::vector<std::string> EnvStrings;
  // Points into EnvStrings, as Argv does into ArgvStrings. The strings must be complete before the
  // pointers are taken, since a growing vector moves them.
  std::vector<char*> Envp;
  std::vector<std::string> ArgvStrings;
  std::vector<char*> Argv;
};

void Prepare(const std::vector<std::string>& args, const RunOptions& options, Launch* launch) {
  std::map<std::string, std::string> env;
  const char* path = std::getenv("PATH");
  env["PATH"] = path ? path : "/usr/bin:/bin";
  env["TZ"] = "UTC";
  env["LANG"] = "C";
  for (const auto& [k, v] : options.Env) env[k] = v;
  // Removal comes last, so a name in both Env and Unset is absent, and the defaults for PATH, TZ
  // and LANG can be removed too.
  for (const auto& name : options.Unset) env.erase(name);

  for (const auto& [k, v] : env) launch->EnvStrings.push_back(k + "=" + v);
  for (auto& s : launch->EnvStrings) launch->Envp.push_back(s.data());
  launch->Envp.push_back(nullptr);

  // Serves as argument 0 and as the path for execve, which does not search PATH; a bare name would
  // be looked up in the working directory.
  launch->ArgvStrings.push_back(options.Program);
  launch->ArgvStrings.insert(launch->ArgvStrings.end(), args.begin(), args.end());
  for (auto& s : launch->ArgvStrings) launch->Argv.push_back(s.data());
  launch->Argv.push_back(nullptr);
}

// In the child: standard input from /dev/null, output and errors to the
// descriptors given (or closed, as the options say), then the program.
[[noreturn]] void ExecChild(Launch& launch, const RunOptions& options, int out_fd, int err_fd) {
  const int null_fd = open("/dev/null", O_RDONLY);
  dup2(null_fd, 0);
  dup2(out_fd, 1);
  dup2(err_fd, 2);
  // A step that fails before the program starts shows in the exit code: 123 for a limit, 124 for
  // the user, 125 for StartProgram's output file, 126 for the folder, pipe or terminal, 127 for
  // execve.
  if (!options.WorkingDirectory.empty() && chdir(options.WorkingDirectory.c_str()) != 0) _exit(126);
  // The groups go first, because after setuid the process may no longer have the right to change
  // them. The one number serves as group and user; a negative one keeps the current user.
  if (options.User >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(options.User)) != 0 ||
                            setuid(static_cast<uid_t>(options.User)) != 0))
    _exit(124);
  for (const auto& [resource, limit] : options.Limits) {
    const struct rlimit both = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(resource, &both) != 0) _exit(123);
  }
  if (options.CloseOutput) close(1);
  if (options.OutputToClosedPipe) {
    int ends[2];
    if (pipe(ends) != 0) _exit(126);
    // With the read end gone, the program's writes to standard output meet a broken pipe.
    close(ends[0]);
    dup2(ends[1], 1);
    close(ends[1]);
  }
  if (options.CloseErrors) close(2);
  execve(launch.Argv[0], launch.Argv.data(), launch.Envp.data());
  _exit(127);
}

}  // namespace

int WaitForProgram(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A death by signal becomes 128 plus its number, as in a shell: SIGTERM, 15, gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

DiskErrorRun RunWithDiskError(const std::string& host_path, const std::string& call, const std::string& when,
                              RunOptions options) {
  DiskErrorRun run;
  const std::string strace = FindOnPath("strace");
  if (strace.empty()) {
    run.Why = "strace (Debian package strace) is not installed";
    return run;
  }
  // Kept before strace takes its place, so that it can follow the "--" as the command to trace.
  const std::string program = options.Program;
  options.Program = strace;
  // The sanitizer build's leak check cannot run under a tracer.
  options.Env["ASAN_OPTIONS"] = "detect_leaks=0";
  // Only calls that touch host_path are affected. With call "write" and when "2" the rule reads
  // "inject=write:error=EIO:when=2", which fails the second such write; an empty `when` fails them
  // all. Strace's log goes to /dev/null, apart from the program's errors.
  run.Result = RunProgram({"-f", "-qq", "-o", "/dev/null", "-P", host_path, "-e", "trace=" + call, "-e",
                           "inject=" + call + ":error=EIO" + (when.empty() ? "" : ":when=" + when), "--", program},
                          options);
  // When tracing is refused, strace's complaint names ptrace, and the result then tells nothing
  // about the program.
  run.Traced = run.Result.Errors.find("ptrace") == std::string::npos;
  if (!run.Traced) run.Why = "strace cannot trace here: " + run.Result.Errors;
  return run;
}

bool WaitUntil(const std::function<bool()>& done) {
  // 3000 pauses of 10 ms make about 30 seconds, plus the time `done` itself takes; it is asked
  // once more at the end.
  for (int tick = 0; tick < 3000; ++tick) {
    if (done()) return true;
    struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return done();
}

int StartProgram(const std::vector<std::string>& args, const RunOptions& options,
                 const std::string& output_path) {
  Launch launch;
  Prepare(args, options, &launch);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Puts the program in a process group of its own, so a signal can reach it together with its
    // children. Parent and child both make the call, so the group exists whichever of them runs
    // first.
    setpgid(0, 0);
    // Output and errors share this one open file and its position, so neither overwrites the
    // other. The copies on 1 and 2 survive execve; this descriptor does not.
    const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) _exit(125);
    ExecChild(launch, options, out, out);
  }
  setpgid(pid, pid);
  return pid;
}

// Output and errors arrive mixed in Output, and Errors stays empty. Of the options, only the
// program, the environment and the working directory take effect here.
RunResult RunProgramOnTerminal(const std::vector<std::string>& args, const RunOptions& options) {
  Launch launch;
  Prepare(args, options, &launch);
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("no pty");
  const std::string slave_name = ptsname(master);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A new session has no controlling terminal, so the pseudo-terminal opened next can become it.
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0) _exit(126);
    // Raw: the terminal passes every byte as the program wrote it.
    struct termios mode;
    if (tcgetattr(slave, &mode) == 0) {
      cfmakeraw(&mode);
      tcsetattr(slave, TCSANOW, &mode);
    }
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    if (!options.WorkingDirectory.empty() && chdir(options.WorkingDirectory.c_str()) != 0) _exit(126);
    execve(launch.Argv[0], launch.Argv.data(), launch.Envp.data());
    _exit(127);
  }
  RunResult result;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      result.Output.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the program and its terminal are gone
    }
  }
  close(master);
  result.ExitCode = WaitForProgram(pid);
  return result;
}

RunResult RunProgram(const std::vector<std::string>& args, const RunOptions& options) {
  Launch launch;
  Prepare(args, options, &launch);
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    ExecChild(launch, options, out_pipe[1], err_pipe[1]);
  }
  // The parent must drop its write ends, or ReadBoth would never see the end of the streams.
  close(out_pipe[1]);
  close(err_pipe[1]);
  RunResult result;
  // Reading comes before waiting: a program with more output than a pipe holds cannot end until
  // someone reads it.
  ReadBoth(out_pipe[0], err_pipe[0], &result.Output, &result.Errors);
  result.ExitCode = WaitForProgram(pid);
  return result;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string LfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The <= lets a trailing colon count as one more, empty entry: for "/bin:" the second turn
  // starts at 5, the length. An empty entry means the current directory, as in a shell.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}
