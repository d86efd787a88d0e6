#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace talbreno::platform {

// Runs tasks one after another on a thread of its own, in the order they were given, while
// the thread that gives them goes on with its own work: a PDF's pages are compressed and
// written on the second core while the next page is laid out. At most depth tasks wait, so
// memory stays flat however fast they come. The first task that fails keeps its failure,
// which the next Run or Drain throws; the tasks after it are dropped.
class OrderedWorker {
 public:
  explicit OrderedWorker(std::size_t depth);
  OrderedWorker(const OrderedWorker&) = delete;
  OrderedWorker& operator=(const OrderedWorker&) = delete;
  // Drops the tasks not begun and waits for the one running.
  ~OrderedWorker();

  // Queues task, first waiting while depth tasks wait already.
  void Run(std::function<void()> task);
  // Waits until every task given has run: what they did is then seen by the caller.
  void Drain();

 private:
  void Loop();
  void ThrowFailure();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  std::size_t depth_;
  bool running_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last, so that it starts once the rest is made
};

}  // namespace talbreno::platform
