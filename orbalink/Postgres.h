#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DbError.h"
#include "orbalink/SqlConnection.h"

struct pg_conn;
struct pg_result;

// The store's SQL connection to a PostgreSQL server, through libpq. Statements are prepared
// on the server once per connection; text and bytes travel in binary form, so an item's
// bytes reach the server exactly as they are, and every libpq failure becomes a DbError here
// and nowhere else.
namespace orbalink::pg {

class Connection;

// One run of a prepared statement: its name and its parameters as libpq takes them, results
// asked in binary form.
struct Call {
  const std::string& name;
  const std::string& sql;  // for messages
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;

  // PQsendQueryPrepared: 0 when it could not be sent.
  int Send(pg_conn* connection) const;
};

class Statement : public sql::Statement {
 public:
  // sql uses ?1, ?2 ...; the server's $1, $2 ... are numbered as they first appear. A
  // scanning statement reads its rows from the server one at a time.
  enum class Kind { kPlain, kScanning, kDeferred };
  Statement(Connection& connection, std::string sql, Kind kind = Kind::kPlain);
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
  struct Parameter {
    std::string value;
    int format = 0;  // 0 text, 1 binary
  };
  Parameter& At(int index);
  void Execute();
  bool StepScan();

  Connection& connection_;
  std::string sql_;
  std::string name_;
  std::map<int, int> positions_;  // ?N -> $k
  std::vector<Parameter> parameters_;
  pg_result* result_ = nullptr;
  int row_ = -1;
  Kind kind_;
  bool started_ = false;
};

class Connection : public sql::Connection {
 public:
  // address: a libpq connection URI. A transaction waits up to busyWait for another
  // workstation's write to end before it fails; any other wait for the server, up to
  // silence (see OpenOptions::serverTimeout). The address's own connect_timeout, keepalives
  // and tcp_user_timeout stand over the ones silence gives.
  Connection(const std::string& address, std::chrono::milliseconds busyWait,
             std::chrono::milliseconds silence);
  ~Connection() override;

  void Exec(const std::string& sql, std::string_view doing) override;
  const std::string& Name() const override { return name_; }
  bool InTransaction() const override;
  std::int64_t Changes() const override { return changes_; }
  void MakeLoadTable() override;
  // A statement whose parts modify data: the delete and the insert in one.
  const char* MoveEntrySql() const override;
  // One exchange costs more than reading a few hundred items.
  std::int64_t MostReadAhead() const override { return 256; }
  // A session lock on a connection of its own, which the server drops when the connection
  // ends, however the process ends; let go, it is given back before the connection ends.
  std::unique_ptr<Held> LockLogin(const std::string& login, std::chrono::milliseconds wait,
                                  const std::function<void()>& waiting) override;

  // The result's rows, or a DbError saying in plain words what failed while doing.
  pg_result* Checked(pg_result* result, std::string_view doing);
  // The answer to what was just sent (sent: what the libpq send call returned): the first
  // failed result, else the last one; nullptr when nothing could be sent.
  pg_result* Answer(int sent, std::string_view doing);
  // Waits until the next result can be read without blocking, sending what is still to go;
  // a server silent for longer than allowed fails doing, and the connection with it.
  void Await(std::string_view doing);

  // Writes inside a transaction are sent ahead in a pipeline and their results read with
  // the next statement that waits for its own: one exchange with the server for them all.
  void SendDeferred(const Call& call);
  // Runs a statement after the writes sent ahead, in the same exchange: its result, or the
  // first failure among them all.
  pg_result* ExecuteAfterDeferred(const Call& call);
  // Reads the results of the writes sent ahead; the first failure among them is thrown.
  void Flush();
  bool HasDeferred() const { return !deferred_.empty(); }
  pg_conn* Handle() const { return connection_; }
  // From now on, waits for the server no longer than silence: for a last exchange on a
  // connection about to close, which must not keep a process from ending.
  void LimitWaits(std::chrono::milliseconds silence) { silence_ = silence; }
  std::string NextStatementName() { return "s" + std::to_string(++statements_); }
  void CountChanges(pg_result* result);

 protected:
  std::unique_ptr<sql::Statement> Prepare(std::string_view sql) override;
  std::unique_ptr<sql::Statement> PrepareScan(std::string_view sql) override;
  std::unique_ptr<sql::Statement> PrepareDeferred(std::string_view sql) override;
  void BeginWrite() override;
  void CommitWrite() override;
  void RollbackWrite() noexcept override;
  void BeginRead() override;
  void EndRead() noexcept override;

 private:
  pg_conn* connection_ = nullptr;
  std::string address_;
  std::string name_;
  std::string schema_;  // the store's schema's number, as text
  std::chrono::milliseconds busyWait_;
  std::chrono::milliseconds silence_;
  // The wait for the write lock may add busyWait_ to the answer's.
  std::chrono::milliseconds lockWait_{0};
  bool silent_ = false;  // the server did not answer in time: the connection is given up
  std::string writeLock_;
  std::int64_t changes_ = 0;
  int statements_ = 0;
  std::vector<std::string> deferred_;  // the SQL of each write sent ahead, unread

  // The error a failed result stands for; result is cleared.
  talbreno::DbError Failure(pg_result* result, std::string_view doing);
  // Reads one query's results in the pipeline; keeps the first failure in failure, and the
  // result itself when keep is given.
  void ReadQuery(const std::string& sql, std::optional<talbreno::DbError>& failure,
                 pg_result** keep = nullptr);
  // Reads the results of every write sent ahead, in the order they went.
  void ReadDeferred(std::optional<talbreno::DbError>& failure);
  void EndPipeline(std::optional<talbreno::DbError>& failure);
};

}  // namespace orbalink::pg
