// Work run on a thread of its own, one task after another in the order
// given, with a bound on how many wait.
#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "platform/host.h"

namespace {

TEST(SerialWork, TasksRunOneAfterAnotherInTheOrderGiven) {
  for (const std::size_t most_waiting : {1u, 3u, 1000u}) {
    std::vector<int> done;
    host::SerialWorker work = host::StartSerialWork(most_waiting);
    for (int i = 0; i < 500; ++i) host::GiveSerialWork(*work, [&done, i] { done.push_back(i); });
    host::AwaitSerialWork(*work);
    std::vector<int> expected;
    for (int i = 0; i < 500; ++i) expected.push_back(i);
    EXPECT_EQ(done, expected) << most_waiting;
  }
}

// Waiting for the work waits for the task that is running too.
TEST(SerialWork, AwaitingWaitsForTheRunningTask) {
  host::SerialWorker work = host::StartSerialWork(1);
  std::promise<void> started;
  std::promise<void> go_on;
  std::shared_future<void> gate = go_on.get_future().share();
  bool finished = false;
  host::GiveSerialWork(*work, [&started, gate, &finished] {
    started.set_value();
    gate.wait();
    finished = true;
  });
  started.get_future().wait();
  go_on.set_value();
  host::AwaitSerialWork(*work);
  EXPECT_TRUE(finished);
}

}  // namespace
