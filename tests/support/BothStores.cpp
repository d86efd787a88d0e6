/*
 * Provides a place for each test's store: a SQLite file in a fresh temporary folder, or a fresh
 * schema on the PostgreSQL server named by TALBRENO_TEST_PG. ServerSession holds one libpq
 * connection and runs SQL, throwing on failure. ServerScratch creates a schema open to the clerk
 * logins and drops it when destroyed. StorePlace builds one or the other for its StoreKind and
 * answers with the location a store is opened from.
 */
#include "tests/support/BothStores.h"

#include <libpq-fe.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace talbreno::testing {
namespace {

// Each scratch schema's name is unique across the test programs ctest runs side by side.
std::string NewSchemaName() {
  static std::atomic<int> counter{0};
  // The process id separates programs, and the counter separates schemas within one. The leading
  // "t" gives a name such as "t4242_1" that starts with a letter.
  return "t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

std::string WithLogin(const std::string& address, const std::string& login) {
  if (login.empty()) return address;
  const std::string superuser = "postgresql://talbreno@";
  if (address.rfind(superuser, 0) != 0) {
    throw std::runtime_error("unexpected test server address " + address);
  }
  return "postgresql://" + login + "@" + address.substr(superuser.size());
}

}  // namespace

std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::kSqlite ? "Sqlite" : "Postgres";
}

std::string TestServer() {
  const char* address = getenv("TALBRENO_TEST_PG");
  return address != nullptr ? address : "";
}

void RunOnServer(const std::string& sql) {
  ServerSession().Run(sql);
}

namespace {

void IgnoreNotice(void*, const char*) {
  // "drop cascades to ..." is not for the test's output.
}

}  // namespace

ServerSession::ServerSession() : connection_(PQconnectdb(TestServer().c_str())) {
  PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
}

ServerSession::~ServerSession() {
  PQfinish(connection_);
}

std::string ServerSession::Run(const std::string& sql) {
  PGresult* result = PQexec(connection_, sql.c_str());
  // Both plain commands and statements returning rows count as success.
  const bool ok =
      PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
  const std::string first =
      ok && PQntuples(result) > 0 && PQnfields(result) > 0 ? PQgetvalue(result, 0, 0) : "";
  // Read before the result is cleared, and the result is cleared before any throw, so it is never
  // leaked.
  const std::string message = PQerrorMessage(connection_);
  PQclear(result);
  if (!ok) throw std::runtime_error("on the test server, " + sql + ": " + message);
  return first;
}

ServerScratch::ServerScratch() : schema_(NewSchemaName()) {
  // The default privileges give the clerks the tables the superuser later creates in the schema.
  RunOnServer("CREATE SCHEMA " + schema_ + "; GRANT USAGE, CREATE ON SCHEMA " + schema_ +
              " TO clerk_a, clerk_b, clerk_pw; ALTER DEFAULT PRIVILEGES IN SCHEMA " + schema_ +
              " GRANT ALL ON TABLES TO clerk_a, clerk_b, clerk_pw");
}

ServerScratch::~ServerScratch() {
  try {
    // A destructor must not throw, so a failed drop is swallowed.
    RunOnServer("DROP SCHEMA " + schema_ + " CASCADE");
  } catch (const std::exception&) {
    // A schema left behind goes with the private server at the end of the run.
  }
}

std::string ServerScratch::Address(const std::string& login) const {
  // The URL-encoded option is "-c search_path=<schema>", so unqualified table names resolve inside
  // the scratch schema.
  return WithLogin(TestServer(), login) + "&options=-c%20search_path%3D" + schema_;
}

StorePlace::StorePlace(StoreKind kind) : kind_(kind) {
  if (kind == StoreKind::kPostgres) {
    // A server place has no folder, so the destructor removes nothing for it.
    scratch_.emplace();
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "talbreno-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why the string's writable buffer is passed.
  folder_ = mkdtemp(pattern.data());
}

StorePlace::~StorePlace() {
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::string StorePlace::Location(const std::string& login) const {
  if (scratch_) return scratch_->Address(login);
  return (std::filesystem::path(folder_) / "store.db").string();
}

}  // namespace talbreno::testing
