#include "orbalink/Sqlite.h"

#include <sqlite3.h>

#include "base/Translation.h"
#include "data/DbError.h"
#include "orbalink/LoginFileLock.h"
#include "orbalink/SqliteCause.h"
#include "orbalink/Steps.h"

namespace orbalink::sqlite {

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

void Statement::BindText(int index, std::string_view text) {
  const int code = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
  if (code != SQLITE_OK) connection_.Fail(code, "binding a value");
}

void Statement::BindBytes(int index, std::string_view bytes) {
  // An empty item is a zero-length blob, never NULL.
  const int code = sqlite3_bind_blob(statement_, index, bytes.empty() ? "" : bytes.data(),
                                     static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) connection_.Fail(code, "binding a value");
}

void Statement::BindInteger(int index, std::int64_t number) {
  const int code = sqlite3_bind_int64(statement_, index, number);
  if (code != SQLITE_OK) connection_.Fail(code, "binding a value");
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  sqlite3_reset(statement_);
  connection_.Fail(code, std::string("running ") + sqlite3_sql(statement_));
}

std::string_view Statement::View(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes == nullptr ? std::string_view()
                          : std::string_view(static_cast<const char*>(bytes), size);
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Connection::Connection(const std::string& path, std::chrono::milliseconds busyWait)
    : path_(path), busyWait_(busyWait) {
  // Without the connection's own mutex: a connection is one thread's at a time already (its
  // prepared statements and known items are not shared either), and a billing run's hundreds of
  // thousands of calls would each take and give it back for nothing.
  const int code =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    try {
      Fail(code, "opening it");
    } catch (...) {
      sqlite3_close(db_);
      throw;
    }
  }
  sqlite3_busy_timeout(db_, static_cast<int>(busyWait.count()));
}

Connection::~Connection() {
  sqlite3_close_v2(db_);
}

void Connection::Exec(const std::string& sql, std::string_view doing) {
  const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(code, doing);
}

void Connection::Fail(int code, std::string_view doing) const {
  // The connection's own message when it has one: it may name a constraint or trigger that
  // the bare result code does not.
  const std::string_view sqliteMessage =
      db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  throw talbreno::DbError(talbreno::kErrStorage,
                          WhileDoing(PlainCause(code, path_, busyWait_, sqliteMessage), doing));
}

std::unique_ptr<sql::Statement> Connection::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) Fail(code, "preparing " + std::string(sql));
  return std::make_unique<Statement>(*this, statement);
}

bool Connection::InTransaction() const {
  return sqlite3_get_autocommit(db_) == 0;
}

std::int64_t Connection::Changes() const {
  return sqlite3_changes64(db_);
}

void Connection::MakeLoadTable() {
  Exec(
      "CREATE TEMP TABLE IF NOT EXISTS loaded(file INTEGER NOT NULL, key TEXT NOT NULL, "
      "PRIMARY KEY(file, key)) WITHOUT ROWID",
      "preparing a load");
}

// IMMEDIATE takes the write lock at once, waiting up to busyWait for another process's.
void Connection::BeginWrite() {
  Prepared("BEGIN IMMEDIATE").Run();
}

void Connection::RollbackWrite() noexcept {
  try {
    Exec("ROLLBACK", "undoing a transaction");
  } catch (...) {
    // Nothing more can be done from a destructor; SQLite has already undone what it could.
  }
}

// The change is in the log before the log is synced: when the sync (or any write after the
// first) fails, the log may hold the whole change, which the database then finds there when
// it is next opened, unless a later write goes over it first. Nobody can tell which yet, so
// the failure says so rather than that nothing was kept.
void Connection::CommitWrite() {
  try {
    Prepared("COMMIT").Run();
  } catch (const talbreno::DbError& failure) {
    throw talbreno::DbError(
        talbreno::kErrCommitUnknown,
        talbreno::Tr("{1}; the change may have been kept or not: the database shows which when "
                     "it is next opened",
                     {failure.what()}));
  }
}

// A deferred BEGIN: SQLite takes its read lock once instead of at every statement.
void Connection::BeginRead() {
  Prepared("BEGIN").Run();
}

void Connection::EndRead() noexcept {
  try {
    Exec("COMMIT", "ending a read");
  } catch (...) {
    // A read that cannot end cleanly has nothing to keep: SQLite releases it with the
    // connection.
  }
}

// A store in memory is this process's alone: no other run can reach its work items.
std::unique_ptr<Held> Connection::LockLogin(const std::string& login,
                                            std::chrono::milliseconds wait,
                                            const std::function<void()>& waiting) {
  if (path_.empty() || path_ == ":memory:") return nullptr;
  return LoginFileLock::Acquire(path_, login, wait, waiting);
}

}  // namespace orbalink::sqlite
