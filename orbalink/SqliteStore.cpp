#include "data/DbError.h"
#include "orbalink/ItemStore.h"
#include "orbalink/Sqlite.h"
#include "orbalink/StoreMark.h"

namespace orbalink {
namespace {

// Items are stored whole, as the bytes of their multi-value text; keys sort bytewise, which
// for UTF-8 is the order of the characters. Index entries hold values as blobs, compared
// byte by byte like the keys.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS files(
  id   INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS items(
  file INTEGER NOT NULL REFERENCES files(id),
  key  TEXT NOT NULL,
  body BLOB NOT NULL,
  PRIMARY KEY(file, key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS indexes(
  file      INTEGER NOT NULL REFERENCES files(id),
  attribute INTEGER NOT NULL,
  PRIMARY KEY(file, attribute)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS entries(
  file      INTEGER NOT NULL,
  attribute INTEGER NOT NULL,
  value     BLOB NOT NULL,
  key       TEXT NOT NULL,
  PRIMARY KEY(file, attribute, value, key)) WITHOUT ROWID;
)sql";

const std::string kMark = "PRAGMA application_id = " + std::to_string(kApplicationId);

// A store made before stores were marked is marked the first time it is opened for writing.
// A read-only one is read all the same: its tables are what recognise it.
void MarkIfWritable(sqlite::Connection& connection) {
  try {
    connection.Exec(kMark, "marking the store");
  } catch (const talbreno::DbError&) {
  }
}

}  // namespace

// The file is recognised before SQLite opens it, so that a file that is not a store is never
// switched to WAL or given tables.
std::shared_ptr<Store> OpenSqliteStore(const std::string& path, const OpenOptions& options) {
  const StoreFile found = Recognise(path);
  if (found == StoreFile::kNone && !options.makeWhenMissing && path != ":memory:") {
    RefuseWithoutStore(path);
  }
  auto connection = std::make_shared<sqlite::Connection>(path, options.busyWait);
  // Marked before the switch to WAL, while a write still goes straight into the file: its
  // header carries the mark from the first byte written, even if the process dies next.
  if (found == StoreFile::kNone) connection->Exec(kMark, "marking a new store");
  // WAL lets a reader work beside the writer; FULL makes a returned write survive a crash.
  // An 8 MiB page cache: a billing run reads and marks its invoices in key order, so the
  // pages it changes come one after another; 32 MiB bought no time (100,000 invoices: 5.4 s
  // of processor time at 8 MiB, 6.1 at 32, medians of three) and cost 15 MiB. The log is
  // copied back into the database once it passes 64 MiB (and when the store closes) rather
  // than SQLite's 4 MiB: at 4 MiB a billing run's commit paid for that copy, five times the
  // commit itself.
  connection->Exec(
      "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -8192; "
      "PRAGMA wal_autocheckpoint = 16384;",
      "setting up the store");
  connection->Exec(kSchema, "making the store's tables");
  if (found == StoreFile::kUnmarked) MarkIfWritable(*connection);
  return MakeItemStore(std::move(connection));
}

}  // namespace orbalink
