#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A thin C++ face on SQLite for the store. Every SQLite result code is turned into a DbError
// here and nowhere else.
namespace orbalink::sqlite {

class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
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
  sqlite3* db_;
  sqlite3_stmt* statement_;
};

class Connection {
 public:
  explicit Connection(const std::string& path);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Runs one or more statements that return nothing.
  void Exec(const std::string& sql);
  // A prepared statement kept for the connection's life, reset and ready to bind.
  Statement& Prepared(const std::string& sql);
  const std::string& Path() const { return path_; }
  // True while a transaction is open on the connection.
  bool InTransaction() const;

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  std::map<std::string, std::unique_ptr<Statement>> statements_;
};

// All or nothing: the writes made while it lives stay only when Commit is called. The
// outermost one takes the write lock at once (BEGIN IMMEDIATE) so that it never fails half
// way for want of it; one opened inside another is a savepoint, so a failing inner step can
// be undone alone.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  void Commit();

 private:
  Connection& connection_;
  bool outermost_;
  bool done_ = false;
};

// Turns a SQLite failure into the database's error, naming what was being done.
[[noreturn]] void Fail(sqlite3* db, int code, std::string_view doing);

}  // namespace orbalink::sqlite
