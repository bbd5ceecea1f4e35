// Starting a child program and ending it: fork and exec from the main
// thread, the child in a process group of its own that the run's clean-up
// knows from the first moment, with the parent-death signal set, and the
// whole group ended when the child has ended. The fork is the vfork form
// (the child borrows the parent's memory until its exec, on a stack of its
// own), as posix_spawn does it: a large run is not copied for a moment,
// and a host without memory for the child's stack says so.
#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "platform/host.h"
#include "platform/host_internal.h"

extern char** environ;

namespace host {
namespace internal {
namespace {

constexpr std::size_t kChildStack = 256 * 1024;

// What the child shares with the parent while it borrows its memory: the
// plan, the parent's id, and the error of a start that failed.
struct ChildStartUp {
  const ChildPlan* Plan = nullptr;
  pid_t Parent = 0;
  bool InputIsTerminal = false;
  volatile int Error = 0;
};

// The child runs in the parent's memory: it makes system calls itself,
// never through a wrapper that a checking tool (sanitizers) replaces and
// that would change the parent's records.
long Call(long number, long a = 0, long b = 0, long c = 0, long d = 0) { return syscall(number, a, b, c, d); }

[[noreturn]] void Fail(ChildStartUp* start_up, int error) {
  start_up->Error = error != 0 ? error : ENOEXEC;
  for (;;) Call(SYS_exit_group, 127);
}

bool Moved(int from, int to) { return from == to || Call(SYS_dup3, from, to, 0) == to; }

// The kernel's form of a signal action, to give a signal back its default.
struct KernelAction {
  unsigned long Handler = 0;  // SIG_DFL
  unsigned long Flags = 0;
  unsigned long Restorer = 0;
  unsigned long Mask = 0;
};

__attribute__((no_sanitize_address, no_sanitize_thread)) bool SetLimits(const ProgramLimits& limits) {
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
    if (Call(SYS_prlimit64, 0, cap.Resource, reinterpret_cast<long>(&value), 0) != 0) return false;
  }
  return true;
}

// In the child, between fork and exec, on its own stack in the parent's
// memory: nothing of the parent's is changed but the start-up record. The
// parent-death signal first, then the check that the parent is still the
// one that forked (it may have been killed before the signal was set). A
// limited child gets its own session (no controlling terminal, so nothing
// can ask for a password), standard input and error on /dev/null, standard
// output into the pipe, no other descriptor and the default action for
// the signals a caller may have ignored; any child none held.
__attribute__((no_sanitize_address, no_sanitize_thread)) int RunChild(void* argument) {
  ChildStartUp* start_up = static_cast<ChildStartUp*>(argument);
  const ChildPlan& plan = *start_up->Plan;
  if (plan.Limited) {
    Call(SYS_setsid);
  } else {
    Call(SYS_setpgid, 0, 0);
  }
  Call(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL);
  if (Call(SYS_getppid) != start_up->Parent) Fail(start_up, ESRCH);
  static const char kNull[] = "/dev/null";
  if (plan.Limited) {
    const long null_fd = Call(SYS_openat, AT_FDCWD, reinterpret_cast<long>(kNull), O_RDWR | O_CLOEXEC);
    if (null_fd < 0 || !Moved(static_cast<int>(null_fd), 0) || !Moved(plan.Output, 1) ||
        !Moved(static_cast<int>(null_fd), 2)) {
      Fail(start_up, errno);
    }
    Call(SYS_close_range, 3, ~0U, 0);
    const KernelAction fallback;
    for (const int sig : {SIGPIPE, SIGXFSZ, SIGXCPU, SIGINT, SIGTERM, SIGHUP}) {
      Call(SYS_rt_sigaction, sig, reinterpret_cast<long>(&fallback), 0, sizeof fallback.Mask);
    }
  } else {
    // In a process group of its own the child is not the terminal's
    // foreground: reading the terminal would stop it for good, so it reads
    // nothing there.
    if (start_up->InputIsTerminal) {
      const long null_fd = Call(SYS_openat, AT_FDCWD, reinterpret_cast<long>(kNull), O_RDONLY | O_CLOEXEC);
      if (null_fd < 0 || !Moved(static_cast<int>(null_fd), 0)) Fail(start_up, errno);
    }
    if (plan.DiscardOutput) {
      const long null_fd = Call(SYS_openat, AT_FDCWD, reinterpret_cast<long>(kNull), O_WRONLY | O_CLOEXEC);
      if (null_fd < 0 || !Moved(static_cast<int>(null_fd), 1)) Fail(start_up, errno);
    }
  }
  const unsigned long none = 0;
  Call(SYS_rt_sigprocmask, SIG_SETMASK, reinterpret_cast<long>(&none), 0, sizeof none);
  if (plan.Limited && !SetLimits(plan.Limits)) Fail(start_up, errno);
  if (plan.DirectoryHandle >= 0 && Call(SYS_fchdir, plan.DirectoryHandle) != 0) Fail(start_up, errno);
  if (!plan.Directory.empty() && Call(SYS_chdir, reinterpret_cast<long>(plan.Directory.c_str())) != 0) {
    Fail(start_up, errno);
  }
  Call(SYS_execve, reinterpret_cast<long>(plan.Path.c_str()), reinterpret_cast<long>(plan.Args.data()),
       reinterpret_cast<long>(plan.Env != nullptr ? plan.Env : environ));
  Fail(start_up, errno);
}

int WaitStatus(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

}  // namespace

int StartChild(const ChildPlan& plan) {
  // The parent-death signal fires when the thread that started the child
  // ends: only the main thread, which lives as long as the process, starts
  // children.
  if (gettid() != getpid()) return -EPERM;
  ConsoleFlush();
  // The child's stack, and after it one page shared with the child for the
  // start-up record.
  const std::size_t size = kChildStack + 4096;
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return -errno;
  char* const stack_top = static_cast<char*>(memory) + kChildStack;
  ChildStartUp* start_up = new (stack_top) ChildStartUp;
  start_up->Plan = &plan;
  start_up->Parent = getpid();
  start_up->InputIsTerminal = isatty(0) == 1;
  pid_t child = 0;
  int error = 0;
  {
    // The child is in the clean-up's list before a signal can be taken.
    SignalsHeld held;
#if defined(__SANITIZE_THREAD__)
    // The thread checker would take a child in the parent's memory for the
    // parent itself having forked: this child gets a copy, and the parent
    // still waits for its exec.
    child = static_cast<pid_t>(syscall(SYS_clone, CLONE_VFORK | SIGCHLD, 0, 0, 0, 0));
    if (child == 0) RunChild(start_up);
#else
    child = clone(RunChild, stack_top, CLONE_VM | CLONE_VFORK | SIGCHLD, start_up);
#endif
    if (child < 0) {
      error = errno;
    } else if (start_up->Error == 0) {
      if (!plan.Limited) setpgid(child, child);
      AddChildGroup(child);
    }
  }
  const int start_error = start_up->Error;
  munmap(memory, size);
  if (child < 0) return -error;
  if (start_error != 0) {
    WaitStatus(child);
    return -start_error;
  }
  return child;
}

bool ChildHasEnded(int child) {
  siginfo_t info;
  info.si_pid = 0;
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

int ReapChildGroup(int child, std::int64_t deadline) {
  for (;;) {
    if (deadline < 0) {
      siginfo_t info;
      if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) == 0 || errno != EINTR) break;
      continue;
    }
    if (ChildHasEnded(child)) break;
    if (MonotonicMilliseconds() >= deadline) break;
    struct timespec pause = {0, 2 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  // Ended (or out of time): the rest of its group goes before the child is
  // reaped, while its id still names the group.
  kill(-child, SIGKILL);
  if (!ChildHasEnded(child)) kill(child, SIGKILL);
  const int status = WaitStatus(child);
  ForgetChildGroup(child);
  return status;
}

int KillChildGroup(int child) {
  kill(-child, SIGKILL);
  kill(child, SIGKILL);
  return ReapChildGroup(child, -1);
}

}  // namespace internal
}  // namespace host
