// The thread that runs tasks one after another in the order given.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/host.h"
#include "platform/host_internal.h"

namespace host {

struct SerialWork {
  std::mutex Lock;
  std::condition_variable Changed;  // a task given or taken, or the end
  std::deque<std::function<void()>> Waiting;
  std::size_t MostWaiting = 1;
  bool Running = false;  // a task taken and not yet done
  bool Ending = false;
  std::thread Thread;  // not joinable: no thread could be had

  // Runs on the worker thread until Ending is set; tasks still queued then are never run.
  void Work() {
    internal::KeepSignalsOut();
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> hold(Lock);
        Changed.wait(hold, [this] { return Ending || !Waiting.empty(); });
        if (Ending) return;
        task = std::move(Waiting.front());
        Waiting.pop_front();
        // Set under the same lock as the removal, so AwaitSerialWork cannot see an empty queue and
        // miss the task just taken.
        Running = true;
      }
      Changed.notify_all();
      // Runs without the lock, so more tasks can be given meanwhile.
      task();
      {
        std::lock_guard<std::mutex> hold(Lock);
        Running = false;
      }
      Changed.notify_all();
    }
  }
};

// Drops tasks not yet begun; the join lets a running one finish before the state is deleted.
void SerialWorkEnd::operator()(SerialWork* work) const {
  {
    std::lock_guard<std::mutex> hold(work->Lock);
    work->Ending = true;
    work->Waiting.clear();
  }
  work->Changed.notify_all();
  if (work->Thread.joinable()) work->Thread.join();
  delete work;
}

SerialWorker StartSerialWork(std::size_t most_waiting) {
  SerialWorker work(new SerialWork);
  // A limit of 0 would keep GiveSerialWork waiting for room forever.
  work->MostWaiting = most_waiting > 0 ? most_waiting : 1;
  SerialWork* raw = work.get();
  try {
    work->Thread = std::thread([raw] { raw->Work(); });
  } catch (const std::system_error&) {
  }
  return work;
}

void GiveSerialWork(SerialWork& work, std::function<void()> task) {
  // Without a thread the task runs on the caller's, so nothing is ever queued.
  if (!work.Thread.joinable()) {
    task();
    return;
  }
  {
    std::unique_lock<std::mutex> hold(work.Lock);
    // The running task does not count: with MostWaiting 1, one runs, one waits and a third blocks
    // its giver.
    work.Changed.wait(hold, [&work] { return work.Waiting.size() < work.MostWaiting; });
    work.Waiting.push_back(std::move(task));
  }
  work.Changed.notify_all();
}

void AwaitSerialWork(SerialWork& work) {
  std::unique_lock<std::mutex> hold(work.Lock);
  work.Changed.wait(hold, [&work] { return work.Waiting.empty() && !work.Running; });
}

}  // namespace host
