/*
 * Checks how storage failures reach the caller. A write blocked by another SQLite connection's
 * lock, or by another server session's open transaction, waits the store's busy wait, fails with
 * kErrStorage and a message naming the cause, and succeeds once the blocker ends. Two table tests
 * feed SQLite result codes and server SQLSTATE codes to each PlainCause and compare the words a
 * clerk sees.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "orbalink/Orbalink.h"
#include "orbalink/PostgresCause.h"
#include "orbalink/SqliteCause.h"
#include "tests/orbalink/Helpers.h"
#include "tests/support/BothStores.h"

namespace orbalink {
namespace {

using namespace orbalink::testing;
using namespace std::chrono_literals;

TEST(StorageFailureTest, AWriteBehindAnotherProcesssLockFailsSayingSoThenWorksOnceItGoes) {
  TempDir dir;
  const std::string path = dir.File("base.db");
  auto store = Open(path, OpenOptions{.busyWait = 100ms});
  store->CreateFile("TEMPO");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock on the raw connection, so the store's write waits its 100
  // ms busy wait and then fails.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  std::string message;
  EXPECT_EQ(ErrorOf([&] { store->OpenFile("TEMPO")->Write("K", "x"); }, &message),
            talbreno::kErrStorage);
  // rfind at position 0 checks that the message starts with the cause; what follows "while " is
  // left unchecked.
  EXPECT_EQ(
      message.rfind(
          "the database '" + path + "' is locked by another process (waited 100 ms), while ", 0),
      0u)
      << message;

  // Rolling back and closing the other connection frees the lock, so the same write now succeeds.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->OpenFile("TEMPO")->Write("K", "x");
  EXPECT_EQ(store->OpenFile("TEMPO")->Read("K")->Value(), "x");
}

// On the server, one workstation writes at a time: a second one's write waits for the first
// one's transaction, then fails saying why, and works once the first has ended.
TEST(StorageFailureTest, OnTheServerAWriteWaitsForAnotherWorkstationsTransaction) {
  // Skipped when no test server is configured.
  if (talbreno::testing::TestServer().empty()) GTEST_SKIP() << talbreno::testing::kNoServer;
  talbreno::testing::StorePlace place(talbreno::testing::StoreKind::kPostgres);
  auto first = place.Open();
  first->CreateFile("TEMPO");
  auto second = place.Open(OpenOptions{.busyWait = 100ms});
  std::string message;
  first->InTransaction([&] {
    first->OpenFile("TEMPO")->Write("FIRST", "x");
    // Tried while the first store's transaction is still open, so the second store's write waits
    // its 100 ms and fails.
    EXPECT_EQ(ErrorOf([&] { second->OpenFile("TEMPO")->Write("SECOND", "y"); }, &message),
              talbreno::kErrStorage);
  });
  EXPECT_EQ(message.rfind("the database '" + place.Location() +
                              "' is locked by another workstation's or process's change "
                              "(waited 100 ms), while ",
                          0),
            0u)
      << message;
  // After the transaction commits, the second store's write goes through and each connection reads
  // the other's item.
  second->OpenFile("TEMPO")->Write("SECOND", "y");
  EXPECT_EQ(second->OpenFile("TEMPO")->Read("FIRST")->Value(), "x");
  EXPECT_EQ(first->OpenFile("TEMPO")->Read("SECOND")->Value(), "y");
}

TEST(StorageFailureTest, EachServerCauseIsSaidInPlainWords) {
  const std::string server = "postgresql://clerk@srv/dept";
  const std::pair<const char*, std::string> cases[] = {
      {"55P03", "the database '" + server +
                    "' is locked by another workstation's or process's change (waited 5 s)"},
      {"57P01", "the database server of the database '" + server +
                    "' is shutting down or restarting (permission denied for table items)"},
      {"08006", "the connection to the database server of the database '" + server + "' was lost"},
      {"53100", "the database server's disk is full (the database '" + server + "' cannot grow)"},
      {"42501", "the database server refuses access to the database '" + server +
                    "': permission denied for table items"},
      {"23505", "the database server reports: permission denied for table items"},
  };
  for (const auto& [state, words] : cases) {
    // Only the detail's first line shows, never the text after its newline; 23505 has no words of
    // its own and passes the detail on, and kBusyWait reads as 5 s.
    EXPECT_EQ(pg::PlainCause(state, server, kBusyWait, "permission denied for table items\nmore"),
              words)
        << state;
  }
}

// The words a clerk's one-line error gives for each cause; extended codes read as their
// primary code.
TEST(StorageFailureTest, EachCauseIsSaidInPlainWords) {
  const std::pair<int, const char*> cases[] = {
      {SQLITE_BUSY, "the database 'dept.db' is locked by another process (waited 5 s)"},
      {SQLITE_BUSY_SNAPSHOT, "the database 'dept.db' is locked by another process (waited 5 s)"},
      {SQLITE_LOCKED, "the database 'dept.db' is locked by another process (waited 5 s)"},
      {SQLITE_READONLY, "the database 'dept.db' is read-only"},
      {SQLITE_READONLY_DBMOVED, "the database 'dept.db' is read-only"},
      {SQLITE_FULL, "the disk is full (the database 'dept.db' cannot grow)"},
      {SQLITE_IOERR_WRITE,
       "the system failed to read or write the database 'dept.db' (input/output error)"},
      {SQLITE_CANTOPEN,
       "the database 'dept.db' cannot be opened: its folder is missing or not writable, or it "
       "is not a file"},
      {SQLITE_NOTADB, "the database 'dept.db' is not a database file"},
      {SQLITE_CORRUPT, "the database 'dept.db' is damaged (its content is corrupt)"},
      {SQLITE_CONSTRAINT, "the database engine reports: entry refused"},
  };
  for (const auto& [code, words] : cases) {
    // Extended codes such as SQLITE_BUSY_SNAPSHOT and SQLITE_IOERR_WRITE give their primary code's
    // words; SQLITE_CONSTRAINT passes the engine's text through.
    EXPECT_EQ(sqlite::PlainCause(code, "dept.db", kBusyWait, "entry refused"), words) << code;
  }
  // An in-memory database has no path to name, so the words leave it out.
  EXPECT_EQ(sqlite::PlainCause(SQLITE_READONLY, ":memory:", kBusyWait, ""),
            "the database is read-only");
}

}  // namespace
}  // namespace orbalink
