#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "orbalink/Orbalink.h"

struct pg_conn;

// The store tests and the run tests run once on each store: the embedded SQLite file and a
// PostgreSQL server. The server is the private one scripts/with-postgres starts, found
// through $TALBRENO_TEST_PG; without it the PostgreSQL cases are skipped, saying so.
namespace talbreno::testing {

enum class StoreKind { kSqlite, kPostgres };

// "Sqlite" or "Postgres", for the parameterised tests' names.
std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info);

// The test server's address, or "" when the tests run without one.
std::string TestServer();
inline constexpr const char* kNoServer =
    "no PostgreSQL server for the tests: run them through scripts/with-postgres "
    "(PostgreSQL's server package installed)";

// Runs sql on the test server as its superuser, outside any store; fails the test on error.
void RunOnServer(const std::string& sql);

// One connection to the test server as its superuser, kept open: what it locks stays locked
// until it goes.
class ServerSession {
 public:
  ServerSession();
  ~ServerSession();
  ServerSession(const ServerSession&) = delete;
  ServerSession& operator=(const ServerSession&) = delete;

  // Runs sql; the first column of its first row, "" when it has none. Fails the test on error.
  std::string Run(const std::string& sql);

 private:
  ::pg_conn* connection_;
};

// A schema of its own on the test server, the clerks' logins allowed in it, dropped with
// everything in it when it goes.
class ServerScratch {
 public:
  ServerScratch();
  ~ServerScratch();
  ServerScratch(const ServerScratch&) = delete;
  ServerScratch& operator=(const ServerScratch&) = delete;

  // The address of a store in the schema, as the superuser or as login.
  std::string Address(const std::string& login = "") const;
  const std::string& Schema() const { return schema_; }

 private:
  std::string schema_;
};

// Where a test's store lives: a SQLite file in a folder of its own, or a schema on the
// server. The same place each time it is asked, so a store opened again is the same store.
class StorePlace {
 public:
  explicit StorePlace(StoreKind kind);
  ~StorePlace();
  StorePlace(const StorePlace&) = delete;
  StorePlace& operator=(const StorePlace&) = delete;

  // The --db of the command line: the file's path or the server's address.
  std::string Location(const std::string& login = "") const;
  std::shared_ptr<orbalink::Store> Open(const orbalink::OpenOptions& options = {}) const {
    return orbalink::Open(Location(), options);
  }
  StoreKind Kind() const { return kind_; }

 private:
  StoreKind kind_;
  std::string folder_;
  std::optional<ServerScratch> scratch_;
};

// A test run once per store. SetUp skips the PostgreSQL case, visibly, without a server;
// place() is then ready.
class BothStoresTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::kPostgres && TestServer().empty()) GTEST_SKIP() << kNoServer;
    place_.emplace(GetParam());
  }
  StorePlace& place() { return *place_; }

 private:
  std::optional<StorePlace> place_;
};

#define TALBRENO_ON_BOTH_STORES(suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(BothStores, suite,                                            \
                           ::testing::Values(::talbreno::testing::StoreKind::kSqlite,    \
                                             ::talbreno::testing::StoreKind::kPostgres), \
                           ::talbreno::testing::StoreKindName)

}  // namespace talbreno::testing
