// The one thread that takes SIGTERM, SIGINT and SIGHUP: every other thread
// keeps them blocked, so nothing is ever interrupted halfway by a handler.
// It hands the signal to the run's stop handler (which writes its lines as
// any other writer does, under the writers' locks, and keeps the run from
// writing more), flushes the console and keeps it, then clears the
// temporary outputs and ends the process with exit code 1.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {
namespace {

std::mutex& HandlerLock() {
  static std::mutex lock;
  return lock;
}

std::function<void(const char*)>& Handler() {
  static std::function<void(const char*)> handler;
  return handler;
}

const char* SignalName(int signal_number) {
  switch (signal_number) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

[[noreturn]] void TakeSignals(sigset_t set) {
  int signal_number = 0;
  while (sigwait(&set, &signal_number) != 0) {
  }
  // Held to the end: the handler is never taken away meanwhile.
  HandlerLock().lock();
  if (Handler()) Handler()(SignalName(signal_number));
  ConsoleHold();
  internal::CleanUpLock().lock();
  internal::ClearTemporaryOutputs();
  _exit(1);
}

// A write to a closed pipe fails with EPIPE instead of ending the run. A
// handler, not SIG_IGN: a program the run starts gets the default back.
void OnBrokenPipe(int) {}

}  // namespace

namespace internal {

void KeepSignalsOut() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

int StartSignalThread() {
  struct sigaction pipe_action {};
  pipe_action.sa_handler = OnBrokenPipe;
  sigemptyset(&pipe_action.sa_mask);
  sigaction(SIGPIPE, &pipe_action, nullptr);

  std::size_t count = 0;
  const int* signals = CleanUpSignals(&count);
  sigset_t set;
  sigemptyset(&set);
  for (std::size_t i = 0; i < count; ++i) {
    // A signal the caller ignores (nohup) stays ignored.
    struct sigaction previous;
    if (sigaction(signals[i], nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaddset(&set, signals[i]);
  }
  // Blocked here first: every thread started later inherits the mask.
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &set, &before);
  try {
    std::thread(TakeSignals, set).detach();
  } catch (const std::system_error& refused) {
    // Nobody would take them: they act as they did before.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return refused.code().value();
  }
  return 0;
}

}  // namespace internal

void SetStopHandler(std::function<void(const char*)> handler) {
  std::lock_guard<std::mutex> hold(HandlerLock());
  Handler() = std::move(handler);
}

}  // namespace host
