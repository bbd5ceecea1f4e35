// Running other programs: the command interpreter with DOS's start codes,
// and host programs with an argument vector (optionally in another working
// directory), never through a shell.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

}  // namespace

int RunCommandInterpreter(const std::string& program, const std::string& argument, int* exit_status) {
  const std::string path = FindProgram(program);
  if (path.empty() || argument.find('\0') != std::string::npos) return kStartNotFound;
  ConsoleFlush();
  std::vector<char*> args = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(argument.c_str()), nullptr};
  pid_t child = 0;
  int error = posix_spawn(&child, path.c_str(), nullptr, nullptr, args.data(), environ);
  if (error == EAGAIN || error == ENOMEM) return kStartNoMemory;
  if (error != 0) return kStartNotFound;
  internal::SetRunningChild(child);
  const int status = WaitFor(child);
  internal::SetRunningChild(0);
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
      const std::string path(buffer.data(), static_cast<std::size_t>(length));
      const std::size_t slash = path.rfind('/');
      if (slash == std::string::npos) return "";
      return slash == 0 ? "/" : path.substr(0, slash);
    }
    if (buffer.size() >= (1u << 16)) return "";
    buffer.resize(buffer.size() * 2);
  }
}

int RunHostProgram(const std::vector<std::string>& argv, bool discard_output) {
  return RunHostProgramIn(argv, "", discard_output);
}

int RunHostProgramIn(const std::vector<std::string>& argv, const std::string& host_directory,
                     bool discard_output) {
  if (argv.empty() || host_directory.find('\0') != std::string::npos) return 127;
  struct stat st;
  if (!host_directory.empty() && (stat(host_directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) return 127;
  const std::string path = FindProgram(argv[0]);
  if (path.empty()) return 127;
  std::vector<char*> args;
  for (const std::string& arg : argv) {
    if (arg.find('\0') != std::string::npos) return 127;
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  ConsoleFlush();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!host_directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, host_directory.c_str());
  if (discard_output) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  pid_t child = 0;
  int error = posix_spawn(&child, path.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return 127;
  return WaitFor(child);
}

}  // namespace host
