#include "orbalink/Postgres.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/Translation.h"
#include "data/DbError.h"
#include "orbalink/Orbalink.h"
#include "orbalink/PostgresCause.h"
#include "orbalink/Steps.h"

namespace orbalink::pg {
namespace {

// The store's write lock: one advisory lock per schema, so that two stores kept in two
// schemas of one database do not wait for each other. 0x54424C4E is "TBLN".
constexpr const char* kWriteLockOwner = "1413565518";

// ?N becomes $k, k counting the distinct parameters as they first appear: the server wants
// its parameters numbered without gaps, and a range's SQL may leave some out.
std::string ServerSql(std::string_view sql, std::map<int, int>& positions) {
  std::string translated;
  bool quoted = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] == '\'') quoted = !quoted;
    if (quoted || sql[i] != '?' || i + 1 >= sql.size() ||
        std::isdigit(static_cast<unsigned char>(sql[i + 1])) == 0) {
      translated += sql[i];
      continue;
    }
    int number = 0;
    while (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])) != 0) {
      number = number * 10 + (sql[++i] - '0');
    }
    const int position = static_cast<int>(positions.size()) + 1;
    translated += "$" + std::to_string(positions.emplace(number, position).first->second);
  }
  return translated;
}

std::int64_t BigEndian(const char* bytes, int length) {
  std::uint64_t value = 0;
  for (int i = 0; i < length; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  // Sign-extend the narrower integers (int2, int4) to 64 bits.
  const int unused = 64 - 8 * length;
  return unused == 0 ? static_cast<std::int64_t>(value)
                     : static_cast<std::int64_t>(value << unused) >> unused;
}

void IgnoreNotice(void*, const char*) {
  // "relation already exists, skipping" and the like are not for the clerk's terminal.
}

std::string Seconds(std::chrono::milliseconds span) {
  return std::to_string(std::max<std::int64_t>(1, (span.count() + 999) / 1000));
}

// Connects with the limits silence gives, under whatever the address (or the environment's
// PGCONNECT_TIMEOUT) sets itself: libpq takes the expanded address's parameters over the ones
// before it. The network is probed after a third of the silence, then every sixth, three
// times, so that a server gone without a word (a cable, a black hole) shows within it.
pg_conn* Connect(const std::string& address, std::chrono::milliseconds silence) {
  const std::string seconds = Seconds(silence);
  const std::string idle = Seconds(silence / 3);
  const std::string interval = Seconds(silence / 6);
  const std::string sending = std::to_string(std::max<std::int64_t>(1000, silence.count()));
  std::vector<const char*> keywords{"keepalives", "keepalives_idle", "keepalives_interval",
                                    "keepalives_count", "tcp_user_timeout"};
  std::vector<const char*> values{"1", idle.c_str(), interval.c_str(), "3", sending.c_str()};
  if (std::getenv("PGCONNECT_TIMEOUT") == nullptr) {
    keywords.push_back("connect_timeout");
    values.push_back(seconds.c_str());
  }
  keywords.push_back("dbname");
  values.push_back(address.c_str());
  keywords.push_back(nullptr);
  values.push_back(nullptr);
  return PQconnectdbParams(keywords.data(), values.data(), 1);
}

}  // namespace

Statement::Statement(Connection& connection, std::string sql, Kind kind)
    : connection_(connection),
      sql_(std::move(sql)),
      name_(connection.NextStatementName()),
      kind_(kind) {
  const std::string translated = ServerSql(sql_, positions_);
  parameters_.resize(positions_.size());
  connection_.Flush();  // preparing waits for the server: what was sent ahead is read first
  const std::string doing = "preparing " + sql_;
  PQclear(connection_.Checked(connection_.Answer(PQsendPrepare(connection_.Handle(), name_.c_str(),
                                                               translated.c_str(), 0, nullptr),
                                                 doing),
                              doing));
}

Statement::~Statement() {
  PQclear(result_);
}

Statement::Parameter& Statement::At(int index) {
  const auto found = positions_.find(index);
  if (found == positions_.end()) {
    throw talbreno::DbError(
        talbreno::kErrStorage,
        talbreno::Tr("binding a value: no parameter ?{1} in {2}", {std::to_string(index), sql_}));
  }
  return parameters_[static_cast<std::size_t>(found->second) - 1];
}

void Statement::BindText(int index, std::string_view text) {
  At(index) = Parameter{std::string(text), 1};
}

void Statement::BindBytes(int index, std::string_view bytes) {
  At(index) = Parameter{std::string(bytes), 1};
}

void Statement::BindInteger(int index, std::int64_t number) {
  At(index) = Parameter{std::to_string(number), 0};
}

int Call::Send(pg_conn* connection) const {
  return PQsendQueryPrepared(connection, name.c_str(), static_cast<int>(values.size()),
                             values.data(), lengths.data(), formats.data(), 1);
}

void Statement::Execute() {
  started_ = true;
  Call call{name_, sql_, {}, {}, {}};
  for (const Parameter& parameter : parameters_) {
    call.values.push_back(parameter.value.data());
    call.lengths.push_back(static_cast<int>(parameter.value.size()));
    call.formats.push_back(parameter.format);
  }
  if (kind_ == Kind::kDeferred && connection_.InTransaction()) {
    connection_.SendDeferred(call);
    return;
  }
  if (connection_.HasDeferred() && kind_ != Kind::kScanning) {
    result_ = connection_.ExecuteAfterDeferred(call);
    connection_.CountChanges(result_);
    return;
  }
  connection_.Flush();
  if (kind_ == Kind::kScanning) {
    if (call.Send(connection_.Handle()) == 0 || PQsetSingleRowMode(connection_.Handle()) == 0) {
      connection_.Checked(nullptr, "running " + sql_);
    }
    return;
  }
  const std::string doing = "running " + sql_;
  result_ = connection_.Checked(connection_.Answer(call.Send(connection_.Handle()), doing), doing);
  connection_.CountChanges(result_);
}

// One row per result in single-row mode, then an empty result, then none.
bool Statement::StepScan() {
  if (!started_) Execute();
  PQclear(result_);
  result_ = nullptr;
  connection_.Await("running " + sql_);
  result_ = PQgetResult(connection_.Handle());
  if (result_ == nullptr) return false;
  if (PQresultStatus(result_) == PGRES_SINGLE_TUPLE) {
    row_ = 0;
    return true;
  }
  pg_result* last = result_;
  result_ = nullptr;
  Reset();  // reads what the server still sends, so the connection is free again
  PQclear(connection_.Checked(last, "running " + sql_));
  return false;
}

bool Statement::Step() {
  if (kind_ == Kind::kScanning) return StepScan();
  if (result_ == nullptr) {
    Execute();
    row_ = -1;
    if (result_ == nullptr) return false;  // sent ahead: no row to read
  }
  return ++row_ < PQntuples(result_);
}

std::string_view Statement::View(int column) const {
  return {PQgetvalue(result_, row_, column),
          static_cast<std::size_t>(PQgetlength(result_, row_, column))};
}

std::int64_t Statement::Integer(int column) const {
  return BigEndian(PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column));
}

void Statement::Reset() {
  PQclear(result_);
  result_ = nullptr;
  row_ = -1;
  if (kind_ == Kind::kScanning && started_) {
    // A scan left before its end: its remaining rows are read and dropped. A server that
    // stopped answering has made the connection unusable anyway.
    try {
      connection_.Await("reading the rest of " + sql_);
      while (pg_result* rest = PQgetResult(connection_.Handle())) {
        PQclear(rest);
        connection_.Await("reading the rest of " + sql_);
      }
    } catch (const talbreno::DbError&) {
    }
  }
  started_ = false;
  for (Parameter& parameter : parameters_) parameter = Parameter{};
}

Connection::Connection(const std::string& address, std::chrono::milliseconds busyWait,
                       std::chrono::milliseconds silence)
    : connection_(Connect(address, silence)),
      address_(address),
      name_(ShownAddress(address)),
      busyWait_(busyWait),
      silence_(silence) {
  if (PQstatus(connection_) != CONNECTION_OK) {
    const std::string cause = FirstLine(PQerrorMessage(connection_));
    PQfinish(connection_);
    // libpq's own words, in its own language, after a sentence of ours.
    throw talbreno::DbError(
        talbreno::kErrStorage,
        talbreno::Tr("cannot connect to the database server of '{1}': {2}", {name_, cause}));
  }
  PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
  // Never blocked in a send: every wait for the server is one Await can bound.
  PQsetnonblocking(connection_, 1);
  // A lock_timeout of 0 would wait for ever: the shortest wait is a millisecond. The server
  // gives up on its side too: a statement running past the client's patience, or a session
  // left idle in its transaction (a client frozen or cut off), which would otherwise keep the
  // office's write lock for ever.
  const std::string lockWait = std::to_string(std::max<std::int64_t>(1, busyWait.count()));
  const std::string patience = std::to_string((silence + busyWait).count());
  const std::string probe = Seconds(silence / 3);
  Exec("SET client_encoding = 'UTF8'; SET lock_timeout = '" + lockWait +
           "ms'; SET statement_timeout = '" + patience +
           "ms'; SET idle_in_transaction_session_timeout = '" + patience +
           "ms'; SET tcp_keepalives_idle = " + probe + "; SET tcp_keepalives_interval = " +
           Seconds(silence / 6) + "; SET tcp_keepalives_count = 3",
       "setting up the connection");
  const std::string finding = "finding the store's schema";
  PGresult* schema =
      Checked(Answer(PQsendQuery(connection_,
                                 "SELECT coalesce((SELECT oid::int FROM pg_namespace WHERE "
                                 "nspname = current_schema()), 0)"),
                     finding),
              finding);
  schema_ = PQgetvalue(schema, 0, 0);
  writeLock_ =
      std::string("SELECT pg_advisory_xact_lock(") + kWriteLockOwner + ", " + schema_ + ")";
  PQclear(schema);
}

Connection::~Connection() {
  PQfinish(connection_);
}

PGresult* Connection::Checked(PGresult* result, std::string_view doing) {
  const ExecStatusType status = PQresultStatus(result);
  if (result != nullptr &&
      (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE)) {
    return result;
  }
  throw Failure(result, doing);
}

talbreno::DbError Connection::Failure(PGresult* result, std::string_view doing) {
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // libpq gives a lost connection no SQLSTATE of its own.
  const std::string sqlState =
      state != nullptr ? state : (PQstatus(connection_) == CONNECTION_BAD ? "08006" : "");
  // The primary message alone: the whole one begins with its severity ("FATAL:  ...").
  const char* primary =
      result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string message = primary != nullptr ? primary : "";
  if (message.empty()) message = PQerrorMessage(connection_);
  PQclear(result);
  return talbreno::DbError(talbreno::kErrStorage,
                           WhileDoing(PlainCause(sqlState, name_, busyWait_, message), doing));
}

void Connection::SendDeferred(const Call& call) {
  // A pipeline the client never reads could fill the server's output and stall both sides;
  // a few hundred writes' answers are far below that.
  constexpr std::size_t kMostAhead = 256;
  if (deferred_.size() >= kMostAhead) Flush();
  if (PQpipelineStatus(connection_) == PQ_PIPELINE_OFF && PQenterPipelineMode(connection_) == 0) {
    Checked(nullptr, "sending " + call.sql);
  }
  if (call.Send(connection_) == 0) Checked(nullptr, "sending " + call.sql);
  deferred_.push_back(call.sql);
}

void Connection::ReadQuery(const std::string& sql, std::optional<talbreno::DbError>& failure,
                           PGresult** keep) {
  for (;;) {
    Await("running " + sql);
    PGresult* result = PQgetResult(connection_);
    if (result == nullptr) break;
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
      if (keep != nullptr && *keep == nullptr) {
        *keep = result;
        continue;
      }
    } else if (status != PGRES_PIPELINE_ABORTED && !failure) {
      failure = Failure(result, "running " + sql);
      continue;
    }
    PQclear(result);
  }
}

// The sync's own result ends the exchange; a lost connection gives none.
void Connection::EndPipeline(std::optional<talbreno::DbError>& failure) {
  Await("ending a pipeline of writes");
  PGresult* sync = PQgetResult(connection_);
  const bool synced = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
  PQclear(sync);
  deferred_.clear();
  if (!synced || PQexitPipelineMode(connection_) == 0) {
    if (!failure) failure = Failure(nullptr, "ending a pipeline of writes");
  }
  if (failure) {
    SpoilInnermost();
    throw *failure;
  }
}

void Connection::ReadDeferred(std::optional<talbreno::DbError>& failure) {
  for (const std::string& write : deferred_) ReadQuery(write, failure);
}

PGresult* Connection::ExecuteAfterDeferred(const Call& call) {
  std::optional<talbreno::DbError> failure;
  if (call.Send(connection_) == 0 || PQpipelineSync(connection_) == 0) {
    failure = Failure(nullptr, "running " + call.sql);
  }
  ReadDeferred(failure);
  PGresult* result = nullptr;
  ReadQuery(call.sql, failure, &result);
  try {
    EndPipeline(failure);
  } catch (...) {
    PQclear(result);
    throw;
  }
  return result;
}

void Connection::Flush() {
  if (deferred_.empty()) return;
  std::optional<talbreno::DbError> failure;
  if (PQpipelineSync(connection_) == 0) failure = Failure(nullptr, "sending writes");
  ReadDeferred(failure);
  EndPipeline(failure);
}

void Connection::CountChanges(PGresult* result) {
  const char* tuples = PQcmdTuples(result);
  changes_ = tuples[0] == '\0' ? 0 : std::strtoll(tuples, nullptr, 10);
}

void Connection::Exec(const std::string& sql, std::string_view doing) {
  Flush();
  PGresult* result = Checked(Answer(PQsendQuery(connection_, sql.c_str()), doing), doing);
  CountChanges(result);
  PQclear(result);
}

std::unique_ptr<sql::Statement> Connection::Prepare(std::string_view sql) {
  return std::make_unique<Statement>(*this, std::string(sql));
}

std::unique_ptr<sql::Statement> Connection::PrepareScan(std::string_view sql) {
  return std::make_unique<Statement>(*this, std::string(sql), Statement::Kind::kScanning);
}

std::unique_ptr<sql::Statement> Connection::PrepareDeferred(std::string_view sql) {
  return std::make_unique<Statement>(*this, std::string(sql), Statement::Kind::kDeferred);
}

bool Connection::InTransaction() const {
  const PGTransactionStatusType status = PQtransactionStatus(connection_);
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

const char* Connection::MoveEntrySql() const {
  return "WITH gone AS (DELETE FROM entries WHERE file = ?1 AND attribute = ?2 AND value = ?3 "
         "AND key = ?4) INSERT INTO entries(file, attribute, value, key) VALUES (?1, ?2, ?5, ?4) "
         "ON CONFLICT DO NOTHING";
}

void Connection::MakeLoadTable() {
  Exec(
      "CREATE TEMP TABLE IF NOT EXISTS loaded(file BIGINT NOT NULL, key BYTEA NOT NULL, "
      "PRIMARY KEY(file, key))",
      "preparing a load");
}

namespace {

// Released by the server when its session ends; but the session ends after the client has
// gone, so a run started at once after (the next run of a script, a widget's second click)
// could still find it held. The lock is given back first, in an exchange the server answers.
class LoginLock : public Held {
 public:
  // key: the lock's key as SQL, the login bound as ?1.
  LoginLock(std::unique_ptr<Connection> connection, std::string key, std::string login)
      : connection_(std::move(connection)), key_(std::move(key)), login_(std::move(login)) {}
  ~LoginLock() override {
    try {
      // A server gone silent releases the lock with the session, in its own time.
      connection_->LimitWaits(std::chrono::seconds(1));
      connection_->Prepared("SELECT pg_advisory_unlock(" + key_ + ")").Bind(1, login_).Step();
    } catch (...) {
      // A connection already lost has nothing left to release.
    }
  }

 private:
  std::unique_ptr<Connection> connection_;
  std::string key_;
  std::string login_;
};

}  // namespace

// A 64-bit advisory key, a space apart from the write lock's pair of 32-bit keys: the
// schema's number above, the login's hash below. Tried every tenth of a second, as the lock
// file is beside a file, so that a failure of the server is told as itself and never as a
// run in progress.
std::unique_ptr<Held> Connection::LockLogin(const std::string& login,
                                            std::chrono::milliseconds wait,
                                            const std::function<void()>& waiting) {
  auto own = std::make_unique<Connection>(address_, busyWait_, silence_);
  const std::string key = "(" + schema_ + "::bigint << 32) | (hashtext(?1)::bigint & 4294967295)";
  auto taken = [&] {
    auto tryLock = own->Prepared("SELECT pg_try_advisory_lock(" + key + ")");
    tryLock.Bind(1, login).Step();
    return tryLock.View(0) == std::string_view("\1", 1);
  };
  if (taken()) return std::make_unique<LoginLock>(std::move(own), key, login);
  if (waiting) waiting();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (taken()) return std::make_unique<LoginLock>(std::move(own), key, login);
  }
  throw talbreno::DbError(
      talbreno::kErrStorage,
      talbreno::Tr(
          "another run of {1} on {2} is still in progress after {3} s; try again once "
          "it has ended",
          {login, name_,
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count())}));
}

// One writer at a time, as on the embedded store: the write lock is taken with the BEGIN, in
// one exchange with the server, and waits up to busyWait (the connection's lock_timeout)
// for another workstation's transaction to end. Every statement after it reads what the
// writers before it committed, so no two runs bill the same invoice.
void Connection::BeginWrite() {
  lockWait_ = busyWait_;
  try {
    Exec("BEGIN; " + writeLock_, "waiting for the database's write lock");
  } catch (...) {
    lockWait_ = {};
    RollbackWrite();
    throw;
  }
  lockWait_ = {};
}

void Connection::CommitWrite() {
  if (PQtransactionStatus(connection_) == PQTRANS_INERROR) {
    RollbackWrite();
    throw talbreno::DbError(
        talbreno::kErrStorage,
        talbreno::Tr("a statement failed inside this transaction: nothing of it is kept"));
  }
  try {
    Exec("COMMIT", "committing");
  } catch (const talbreno::DbError& failure) {
    // Lost with the COMMIT on its way, or unanswered, the change may have been committed or
    // not; any other refusal of a commit is the server undoing the whole transaction.
    if (PQstatus(connection_) != CONNECTION_BAD && !silent_) throw;
    throw talbreno::DbError(
        talbreno::kErrCommitUnknown,
        talbreno::Tr("{1}; the change may have been kept or not: the database shows which when "
                     "it is next read",
                     {failure.what()}));
  }
}

void Connection::RollbackWrite() noexcept {
  try {
    Flush();
  } catch (const talbreno::DbError&) {
    // What was sent ahead is undone with the rest.
  }
  try {
    if (!silent_) PQclear(Answer(PQsendQuery(connection_, "ROLLBACK"), "rolling back"));
  } catch (const talbreno::DbError&) {
    // A server that no longer answers undoes the transaction as the session ends.
  }
}

// REPEATABLE READ: every statement of the read sees the snapshot its first one took.
void Connection::BeginRead() {
  Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", "beginning a read");
}

void Connection::EndRead() noexcept {
  try {
    if (!silent_) PQclear(Answer(PQsendQuery(connection_, "COMMIT"), "ending a read"));
  } catch (const talbreno::DbError&) {
    // Nothing was written: there is nothing to keep.
  }
}

PGresult* Connection::Answer(int sent, std::string_view doing) {
  if (sent == 0) return nullptr;
  PGresult* answer = nullptr;
  try {
    for (;;) {
      Await(doing);
      PGresult* next = PQgetResult(connection_);
      if (next == nullptr) return answer;
      const ExecStatusType status = PQresultStatus(answer);
      if (answer != nullptr && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        PQclear(next);  // the first failure is the answer
        continue;
      }
      PQclear(answer);
      answer = next;
    }
  } catch (...) {
    PQclear(answer);
    throw;
  }
}

void Connection::Await(std::string_view doing) {
  const auto limit = silence_ + lockWait_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const int socket = PQsocket(connection_);
  while (!silent_ && socket >= 0) {
    const int sending = PQflush(connection_);
    if (sending < 0 || (sending == 0 && PQisBusy(connection_) == 0)) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      silent_ = true;
      break;
    }
    pollfd watch{socket, static_cast<short>(POLLIN | (sending == 1 ? POLLOUT : 0)), 0};
    const int ready = poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return;  // PQgetResult says what failed
    if (ready > 0 && (watch.revents & (POLLIN | POLLERR | POLLHUP)) != 0 &&
        PQconsumeInput(connection_) == 0) {
      return;
    }
  }
  if (!silent_) return;
  throw talbreno::DbError(
      talbreno::kErrStorage,
      talbreno::Tr("{1}: the server or the network to it is down",
                   {WhileDoing(talbreno::Tr("the database server of '{1}' has not answered for "
                                            "{2} s",
                                            {name_, Seconds(limit)}),
                               doing)}));
}

}  // namespace orbalink::pg
