/*
 * Implements the bounded hand-over between the generation thread and the printing reader. One
 * mutex guards the queue, its byte count and the closed and abandoned flags, and one condition
 * variable wakes both sides after every change.
 */
#include "data/StatementFeed.h"

namespace talbreno {
namespace {

// This is per thread, so a generation finds only the feed that a Scope set on its own thread.
thread_local StatementFeed* currentFeed = nullptr;

}  // namespace

void StatementFeed::Put(Statement statement) {
  std::unique_lock lock(mutex_);
  // One statement always goes in, however long: a statement larger than the budget waits
  // only for the feed to be empty.
  changed_.wait(lock, [&] {
    return abandoned_ || waiting_.empty() || waitingBytes_ + statement.text.size() <= budget_;
  });
  // Once the reader has abandoned the feed, the statement is dropped rather than queued.
  if (abandoned_) return;
  waitingBytes_ += statement.text.size();
  waiting_.push_back(std::move(statement));
  changed_.notify_all();
}

void StatementFeed::Close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

std::optional<StatementFeed::Statement> StatementFeed::Next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return closed_ || !waiting_.empty(); });
  // This is reached empty only after Close; statements still waiting are handed out first.
  if (waiting_.empty()) return std::nullopt;
  Statement next = std::move(waiting_.front());
  waiting_.pop_front();
  waitingBytes_ -= next.text.size();
  changed_.notify_all();
  return next;
}

void StatementFeed::Abandon() {
  const std::lock_guard lock(mutex_);
  abandoned_ = true;
  waiting_.clear();
  waitingBytes_ = 0;
  changed_.notify_all();
}

StatementFeed* StatementFeed::OfThisThread() {
  return currentFeed;
}

// The previous feed is kept and restored on destruction, so scopes nest.
StatementFeed::Scope::Scope(StatementFeed& feed) : previous_(currentFeed) {
  currentFeed = &feed;
}

StatementFeed::Scope::~Scope() {
  currentFeed = previous_;
}

}  // namespace talbreno
