#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbalink/KnownItems.h"

// What the item store asks of an SQL database, whichever one holds it: prepared statements
// with numbered parameters (?1, ?2 ...), transactions that nest, and the few verbs whose
// wording differs between SQLite and PostgreSQL. The store's own logic (files, items,
// indexes, selections) is written once against this.
namespace orbalink {
class Held;
}

namespace orbalink::sql {

class Statement {
 public:
  virtual ~Statement() = default;

  Statement& Bind(int index, std::string_view text) {
    BindText(index, text);
    return *this;
  }
  Statement& BindBlob(int index, std::string_view bytes) {
    BindBytes(index, bytes);
    return *this;
  }
  Statement& Bind(int index, std::int64_t number) {
    BindInteger(index, number);
    return *this;
  }
  // Steps once: true when a row is there to read.
  virtual bool Step() = 0;
  // Steps to the end, for statements that return no row.
  void Run() {
    while (Step()) {
    }
  }
  // The column's bytes without a copy, valid until the next Step or Reset.
  virtual std::string_view View(int column) const = 0;
  std::string Text(int column) const { return std::string(View(column)); }
  virtual std::int64_t Integer(int column) const = 0;
  // Ready to run again with new bindings.
  virtual void Reset() = 0;

 protected:
  virtual void BindText(int index, std::string_view text) = 0;
  virtual void BindBytes(int index, std::string_view bytes) = 0;
  virtual void BindInteger(int index, std::int64_t number) = 0;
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
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  virtual ~Connection() = default;

  // Runs one or more statements that return nothing; doing says what they are for, should
  // they fail.
  virtual void Exec(const std::string& sql, std::string_view doing) = 0;
  // A prepared statement kept for the connection's life, reset and ready to bind; reset
  // again when its use goes.
  InUse Prepared(std::string_view sql);
  // A prepared query whose rows are read as they come rather than all at once, for a pass
  // over a whole file: memory stays the same however many rows. Nothing else may use the
  // connection until its use ends.
  InUse Scanned(std::string_view sql);
  // A prepared write whose outcome nothing waits for: inside a transaction a server may take
  // it with the next statements in one exchange, and a failure then comes out of a later
  // statement of the transaction, which can only be undone. Its Changes() are not known.
  InUse Deferred(std::string_view sql);
  // The database as its user named it (a file's path, a server's address without password).
  virtual const std::string& Name() const = 0;
  // True while a transaction is open on the connection.
  virtual bool InTransaction() const = 0;
  // The rows the last insert, update or delete changed.
  virtual std::int64_t Changes() const = 0;

  // Makes the connection's table for a load's keys (loaded(file, key)), empty or not.
  virtual void MakeLoadTable() = 0;

  // One statement that moves key's entry of attribute from one value to another (?1 file,
  // ?2 attribute, ?3 the value before, ?4 key, ?5 the value after), where the database has
  // one; nothing, and the entry is deleted and inserted.
  virtual const char* MoveEntrySql() const { return nullptr; }

  // How many items a read may fetch ahead in key order inside a transaction: 1 where a read
  // costs no exchange with a server (SQLite).
  virtual std::int64_t MostReadAhead() const { return 1; }
  // Whether a read may step to the next item from the last one (StepTo, StepOnto).
  virtual bool StepsCheaply() const { return false; }

  // The database's own lock for login's runs (see Store::LockLogin); nothing by default.
  virtual std::unique_ptr<Held> LockLogin(const std::string& login, std::chrono::milliseconds wait,
                                          const std::function<void()>& waiting);

  // How many Transactions are open, the outermost counted. A change made at depth 0 must
  // open its own.
  std::size_t Depth() const { return spoiled_.size(); }
  // Marks the innermost open Transaction as holding a change that failed half-way: it can
  // then only be undone, never committed.
  void SpoilInnermost() {
    if (!spoiled_.empty()) spoiled_.back() = true;
  }

  // Answers worth remembering between statements (which attributes of a file are indexed),
  // kept only while a transaction is open: no other connection can write then, and every
  // rollback, begin or end forgets them all.
  std::map<std::int64_t, std::vector<long>>& Remembered() { return remembered_; }

  // The items last read inside the open transaction, by file and key (nothing for an item
  // known to be absent), so that writing an item just read does not read it again to follow
  // its index entries: a billing run reads each invoice, then writes it. A few MiB at most
  // (Know); forgotten with the answers above.
  const std::optional<std::string>* KnownItem(std::int64_t file, std::string_view key) const;
  void Know(std::int64_t file, std::string_view key, std::optional<std::string_view> body);
  // An item written is not kept: a billing run writes each invoice and statement once and
  // reads none back, and keeping them would hold the whole month until the commit.
  void ForgetItem(std::int64_t file, std::string_view key);

  // An item read inside a transaction by stepping from the last one read of its file, where
  // stepping from row to row costs far less than finding a row from the root of its table
  // (SQLite) and key comes after that one, not far: a billing run reads its invoices in key
  // order, most of them neighbours in the file. nullopt when the read is not one for
  // stepping; otherwise the item's body, or nothing when there is no such item.
  std::optional<std::optional<std::string>> StepTo(std::int64_t file, std::string_view key);
  // The same read for one pass over a file's items in rising key order outside a transaction
  // (a selection through an index, whose read keeps one state of the store while it lasts):
  // the item's body, valid until the next read, or nothing when there is no such item. Only
  // where StepsCheaply; the pass ends with StopStepping.
  std::optional<std::string_view> StepOnto(std::int64_t file, std::string_view key);
  // Puts the stepping aside: at every change of the items and at every transaction's start
  // and end, as a statement may or may not see a change made after it started.
  void StopStepping() noexcept;

 protected:
  virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;
  // By default a statement's rows are read one at a time already (SQLite).
  virtual std::unique_ptr<Statement> PrepareScan(std::string_view sql) { return Prepare(sql); }
  // By default a write is run when asked (SQLite has no exchange to save).
  virtual std::unique_ptr<Statement> PrepareDeferred(std::string_view sql) { return Prepare(sql); }

  // The outermost write transaction: begun holding the store's write lock, so that it never
  // fails half way for want of it and no other writer works beside it.
  virtual void BeginWrite() = 0;
  // Fails with kErrCommitUnknown when the storage fails under the commit and nobody can
  // tell yet whether the change was kept.
  virtual void CommitWrite() = 0;
  virtual void RollbackWrite() noexcept = 0;
  // One read of one state of the store, written nothing.
  virtual void BeginRead() = 0;
  virtual void EndRead() noexcept = 0;

 private:
  friend class Transaction;
  friend class ReadTransaction;

  // Keyed by the SQL text itself; less<> finds a literal without building a string.
  using Statements = std::map<std::string, std::unique_ptr<Statement>, std::less<>>;

  // The statement kept in kept for sql, prepared by prepare the first time.
  InUse Kept(Statements& kept, std::string_view sql,
             std::unique_ptr<Statement> (Connection::*prepare)(std::string_view));

  // The read StepTo steps with, standing on the row of its last item when on.
  struct Stepping {
    std::unique_ptr<Statement> statement;
    std::int64_t file = 0;
    bool on = false;
  };

  // Moves the stepping read to the first item of file at or after key: false when none is.
  bool SeekFrom(std::int64_t file, std::string_view key);
  // The same from where it stands, no further than key, stepping when key is near.
  bool StepForward(std::int64_t file, std::string_view key);

  Statements statements_;
  Statements scans_;
  Statements deferred_;
  Stepping stepping_;
  std::vector<bool> spoiled_;  // one flag per open Transaction, innermost last
  std::map<std::int64_t, std::vector<long>> remembered_;
  std::map<std::int64_t, KnownItems> known_;
  std::size_t knownBytes_ = 0;  // since the last time all were forgotten

  void Forget() {
    StopStepping();
    remembered_.clear();
    known_.clear();
    knownBytes_ = 0;
  }
};

// Puts the connection's stepping read aside when it goes, however its scope ends: a pass
// that stepped through the items, or a change of them.
class SteppingSetAside {
 public:
  explicit SteppingSetAside(Connection& connection) : connection_(connection) {}
  ~SteppingSetAside() { connection_.StopStepping(); }
  SteppingSetAside(const SteppingSetAside&) = delete;
  SteppingSetAside& operator=(const SteppingSetAside&) = delete;

 private:
  Connection& connection_;
};

// All or nothing: the writes made while it lives stay only when Commit is called. The
// outermost one takes the store's write lock at once; one opened inside another is a
// savepoint, so a failing inner step can be undone alone. Commit refuses, and everything is
// undone, when a change made inside it failed half-way (see Connection::SpoilInnermost).
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  // Fails with kErrCommitUnknown when the storage fails under the outermost commit.
  void Commit();

 private:
  Connection& connection_;
  bool outermost_;
  bool done_ = false;
};

// One read of the store: what is read while it lives is one snapshot of the database. It
// writes nothing, so it ends the same whether it is left normally or by an exception.
class ReadTransaction {
 public:
  explicit ReadTransaction(Connection& connection) : connection_(connection) {
    connection_.BeginRead();
  }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;
  ~ReadTransaction() { connection_.EndRead(); }

 private:
  Connection& connection_;
};

}  // namespace orbalink::sql
