#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A thin C++ face on SQLite for the store. Every SQLite result code is turned into a DbError
// here and nowhere else.
namespace orbalink::sqlite {

class Connection;

class Statement {
 public:
  Statement(const Connection& connection, sqlite3_stmt* statement)
      : connection_(connection), statement_(statement) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  Statement& Bind(int index, std::int64_t number);
  // Steps once: true when a row is there to read.
  bool Step();
  // Steps to the end, for statements that return no row.
  void Run();
  std::string Text(int column) const;
  // The column's bytes without a copy, valid until the next Step or Reset.
  std::string_view View(int column) const;
  std::int64_t Integer(int column) const;
  // Ready to run again with new bindings.
  void Reset();

 private:
  const Connection& connection_;
  sqlite3_stmt* statement_;
};

// A prepared statement in use, reset when it goes: a statement stepped part-way would
// otherwise keep its read open, and its bindings, until someone prepares it again.
class InUse {
 public:
  explicit InUse(Statement& statement) : statement_(statement) {}
  ~InUse() { statement_.Reset(); }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;

  InUse& Bind(int index, std::string_view text) {
    statement_.Bind(index, text);
    return *this;
  }
  InUse& BindBlob(int index, std::string_view bytes) {
    statement_.BindBlob(index, bytes);
    return *this;
  }
  InUse& Bind(int index, std::int64_t number) {
    statement_.Bind(index, number);
    return *this;
  }
  bool Step() { return statement_.Step(); }
  void Run() { statement_.Run(); }
  std::string Text(int column) const { return statement_.Text(column); }
  std::string_view View(int column) const { return statement_.View(column); }
  std::int64_t Integer(int column) const { return statement_.Integer(column); }
  void Reset() { statement_.Reset(); }
  operator Statement&() { return statement_; }  // NOLINT: a use is its statement

 private:
  Statement& statement_;
};

class Connection {
 public:
  // A write waits up to busyWait for another process's lock before it fails.
  Connection(const std::string& path, std::chrono::milliseconds busyWait);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Runs one or more statements that return nothing; doing says what they are for, should
  // they fail.
  void Exec(const std::string& sql, std::string_view doing);
  // A prepared statement kept for the connection's life, reset and ready to bind; reset
  // again when its use goes.
  InUse Prepared(std::string_view sql);
  const std::string& Path() const { return path_; }
  // True while a transaction is open on the connection.
  bool InTransaction() const;
  // The rows the last insert, update or delete changed.
  std::int64_t Changes() const;

  // How many Transactions are open, the outermost counted. A change made at depth 0 must
  // open its own.
  std::size_t Depth() const { return spoiled_.size(); }
  // Marks the innermost open Transaction as holding a change that failed half-way: it can
  // then only be undone, never committed.
  void SpoilInnermost();

  // Answers worth remembering between statements (which attributes of a file are indexed),
  // kept only while a transaction is open: no other connection can write then, and every
  // rollback, begin or end forgets them all.
  std::map<std::int64_t, std::vector<long>>& Remembered() { return remembered_; }

  // Turns a SQLite failure into the database's error: the cause in plain words, then what
  // was being done ("the database 'dept.db' is read-only, while running INSERT ...").
  [[noreturn]] void Fail(int code, std::string_view doing) const;

 private:
  friend class Transaction;

  sqlite3* db_ = nullptr;
  std::string path_;
  std::chrono::milliseconds busyWait_;
  // Keyed by the SQL text itself; less<> finds a literal without building a string.
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
  std::vector<bool> spoiled_;  // one flag per open Transaction, innermost last
  std::map<std::int64_t, std::vector<long>> remembered_;
};

// All or nothing: the writes made while it lives stay only when Commit is called. The
// outermost one takes the write lock at once (BEGIN IMMEDIATE) so that it never fails half
// way for want of it; one opened inside another is a savepoint, so a failing inner step can
// be undone alone. Commit refuses, and everything is undone, when a change made inside it
// failed half-way (see Connection::SpoilInnermost).
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  // Fails with kErrCommitUnknown when the storage fails under the outermost commit.
  void Commit();

 private:
  void CommitOutermost();

  Connection& connection_;
  bool outermost_;
  bool done_ = false;
};

// One read of the store (a deferred BEGIN): what is read while it lives is one snapshot of the
// database, and SQLite takes its read lock once instead of at every statement. It writes
// nothing, so it ends the same whether it is left normally or by an exception.
class ReadTransaction {
 public:
  explicit ReadTransaction(Connection& connection);
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;
  ~ReadTransaction();

 private:
  Connection& connection_;
};

}  // namespace orbalink::sqlite
