#include "platform/OrderedWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

// The thread that writes a PDF's objects while the next page is laid out: the bytes must come
// in the order given, no more than a few tasks may wait, and a write that fails must reach
// the caller and stop the ones after it.
namespace talbreno::testing {
namespace {

using platform::OrderedWorker;

TEST(OrderedWorkerTest, RunsTasksInOrderAndNeverHoldsMoreThanItsDepth) {
  std::vector<int> done;
  std::atomic<int> waiting{0};
  std::atomic<int> most{0};
  {
    OrderedWorker worker(3);
    for (int task = 0; task < 500; ++task) {
      most = std::max(most.load(), ++waiting);
      worker.Run([&, task] {
        --waiting;
        done.push_back(task);
      });
    }
    worker.Drain();
    ASSERT_EQ(done.size(), 500u);
  }
  for (int task = 0; task < 500; ++task) EXPECT_EQ(done[task], task);
  // One running and three waiting, at most, when the next is given.
  EXPECT_LE(most.load(), 5);
}

TEST(OrderedWorkerTest, AFailureReachesTheCallerAndDropsTheTasksAfterIt) {
  OrderedWorker worker(2);
  std::vector<int> done;
  std::promise<void> queued;
  worker.Run([&] { done.push_back(1); });
  // Fails only once the task after it is queued, so that this one is surely dropped.
  worker.Run([&, after = queued.get_future().share()] {
    after.wait();
    throw std::runtime_error("No space left on device");
  });
  worker.Run([&] { done.push_back(3); });
  queued.set_value();
  try {
    worker.Drain();
    ADD_FAILURE() << "the failure was lost";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "No space left on device");
  }
  EXPECT_THROW(worker.Run([&] { done.push_back(4); }), std::runtime_error);
  EXPECT_EQ(done, std::vector<int>{1});
}

}  // namespace
}  // namespace talbreno::testing
