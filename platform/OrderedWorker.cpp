/*
 * One mutex and one condition variable guard the queue, the running flag, the stop flag and the
 * first failure. Every change of state notifies all waiters, because Run waits for room, Drain
 * waits for an empty queue with nothing running, and Loop waits for work or a stop.
 */
#include "platform/OrderedWorker.h"

namespace talbreno::platform {

OrderedWorker::OrderedWorker(std::size_t depth) : depth_(depth), thread_([this] { Loop(); }) {}

OrderedWorker::~OrderedWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // With the queue cleared, Loop finds it empty on waking and returns without starting another
    // task.
    tasks_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void OrderedWorker::Run(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  // A failure also ends the wait, so Run throws at once instead of waiting for room.
  changed_.wait(lock, [&] { return failure_ || tasks_.size() < depth_; });
  ThrowFailure();
  tasks_.push_back(std::move(task));
  changed_.notify_all();
}

void OrderedWorker::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return tasks_.empty() && !running_; });
  ThrowFailure();
}

void OrderedWorker::ThrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

void OrderedWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // After a failure each remaining task is popped and discarded, and waiters are woken so Drain
    // can see the queue empty.
    if (failure_) {
      changed_.notify_all();
      continue;
    }
    running_ = true;
    // The task runs unlocked, so Run can queue more work meanwhile.
    lock.unlock();
    std::exception_ptr failed;
    try {
      task();
    } catch (...) {
      failed = std::current_exception();
    }
    // The task's captures are destroyed before the lock is taken again.
    task = nullptr;
    lock.lock();
    running_ = false;
    // Only the first failure is kept; later ones are dropped.
    if (failed && !failure_) failure_ = failed;
    changed_.notify_all();
  }
}

}  // namespace talbreno::platform
