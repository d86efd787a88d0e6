#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace talbreno {

// Statements handed from the archive generation to the run that prints them, each as soon as
// it is written: the run lays out and prints one while the generation composes the next, on
// another thread. A statement handed over is not yet archived: its generation may still fail
// and be undone, so whoever prints it must hold its document back until the generation has
// committed, and drop it otherwise.
//
// The feed holds statements up to a budget of bytes: a generation that runs ahead of its
// printer by more waits, so that a large month is never held laid out whole, while a small
// one is handed over whole and the generation goes on to mark its invoices billed as the
// printer catches up.
class StatementFeed {
 public:
  struct Statement {
    std::string key;
    std::string text;  // the archive record, as written
  };

  // budget: the bytes of the statements' texts waiting at most; one statement, however
  // long, may always wait.
  explicit StatementFeed(std::size_t budget) : budget_(budget) {}

  // From the generation: waits while the statement would pass the budget; the statement is
  // let go at once when the reader has given up.
  void Put(Statement statement);
  // The generation has ended (committed, failed or undone): no statement comes after.
  void Close();

  // From the reader: the next statement, or nothing once the generation has ended and every
  // statement it handed over was taken.
  std::optional<Statement> Next();
  // The reader takes no more: the generation is never kept waiting, and goes on to its end.
  void Abandon();

  // The feed the archive generation running on this thread hands its statements to, if any:
  // the run that prints them sets it around its call of the generation.
  static StatementFeed* OfThisThread();

  class Scope {
   public:
    explicit Scope(StatementFeed& feed);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    StatementFeed* previous_;
  };

 private:
  std::size_t budget_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Statement> waiting_;
  std::size_t waitingBytes_ = 0;
  bool closed_ = false;
  bool abandoned_ = false;
};

}  // namespace talbreno
