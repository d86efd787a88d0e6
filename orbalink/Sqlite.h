#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orbalink/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

// The store's SQL connection on a SQLite file. Every SQLite result code is turned into a
// DbError here and nowhere else.
namespace orbalink::sqlite {

class Connection;

class Statement : public sql::Statement {
 public:
  Statement(const Connection& connection, sqlite3_stmt* statement)
      : connection_(connection), statement_(statement) {}
  ~Statement() override;

  bool Step() override;
  std::string_view View(int column) const override;
  std::int64_t Integer(int column) const override;
  void Reset() override;

 protected:
  void BindText(int index, std::string_view text) override;
  void BindBytes(int index, std::string_view bytes) override;
  void BindInteger(int index, std::int64_t number) override;

 private:
  const Connection& connection_;
  sqlite3_stmt* statement_;
};

class Connection : public sql::Connection {
 public:
  // A write waits up to busyWait for another process's lock before it fails.
  Connection(const std::string& path, std::chrono::milliseconds busyWait);
  ~Connection() override;

  void Exec(const std::string& sql, std::string_view doing) override;
  const std::string& Name() const override { return path_; }
  bool InTransaction() const override;
  std::int64_t Changes() const override;
  bool StepsCheaply() const override { return true; }
  void MakeLoadTable() override;
  std::unique_ptr<Held> LockLogin(const std::string& login, std::chrono::milliseconds wait,
                                  const std::function<void()>& waiting) override;

  // Turns a SQLite failure into the database's error: the cause in plain words, then what
  // was being done ("the database 'dept.db' is read-only, while running INSERT ...").
  [[noreturn]] void Fail(int code, std::string_view doing) const;

 protected:
  std::unique_ptr<sql::Statement> Prepare(std::string_view sql) override;
  void BeginWrite() override;
  void CommitWrite() override;
  void RollbackWrite() noexcept override;
  void BeginRead() override;
  void EndRead() noexcept override;

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  std::chrono::milliseconds busyWait_;
};

}  // namespace orbalink::sqlite
