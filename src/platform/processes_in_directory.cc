// Running a host program in a given working directory, with an argument
// vector, never through a shell (the archivers that store names as given).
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

extern char** environ;

namespace host {
namespace {

bool IsExecutable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program's host path, found before the directory changes: itself when
// it holds a "/" (taken from the present working directory), else the first
// executable of that name on PATH with relative PATH entries taken from the
// present working directory too. "" when there is none.
std::string LocateProgram(const std::string& program) {
  if (program.empty()) return "";
  std::string cwd;
  if (char* here = getcwd(nullptr, 0)) {
    cwd = here;
    std::free(here);
  }
  auto absolute = [&cwd](const std::string& path) {
    return path.empty() || path[0] == '/' ? path : cwd + "/" + path;
  };
  if (program.find('/') != std::string::npos) {
    return IsExecutable(program) ? absolute(program) : "";
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (IsExecutable(candidate)) return absolute(candidate);
  }
  return "";
}

}  // namespace

int RunHostProgramIn(const std::vector<std::string>& argv, const std::string& host_directory,
                     bool discard_output) {
  if (argv.empty() || host_directory.empty()) return 127;
  if (host_directory.find('\0') != std::string::npos) return 127;
  struct stat st;
  if (stat(host_directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 127;
  const std::string path = LocateProgram(argv[0]);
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
  posix_spawn_file_actions_addchdir_np(&actions, host_directory.c_str());
  if (discard_output) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  pid_t child = 0;
  int error = posix_spawn(&child, path.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return 127;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

}  // namespace host
