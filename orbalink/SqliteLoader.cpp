/*
 * Loads items into one file along one of two paths chosen at construction. A file that is not a
 * dictionary and holds no items is fresh, and each item goes straight to AddNew. Otherwise this
 * file's keys are first cleared from a temporary loaded table, and each key is recorded there
 * before its item is written.
 */
#include "orbalink/SqliteLoader.h"

#include "orbalink/Names.h"

namespace orbalink {
namespace {

bool HoldsAnItem(sqlite::Connection& connection, std::int64_t file) {
  auto any = connection.Prepared("SELECT 1 FROM items WHERE file = ?1 LIMIT 1");
  return any.Bind(1, file).Step();
}

}  // namespace

SqliteLoader::SqliteLoader(std::shared_ptr<sqlite::Connection> connection,
                           std::shared_ptr<SqliteFile> file)
    : connection_(std::move(connection)), file_(std::move(file)) {
  fresh_ = !file_->IsDictionary() && !HoldsAnItem(*connection_, file_->Id());
  if (fresh_) return;
  connection_->Exec(
      "CREATE TEMP TABLE IF NOT EXISTS loaded(file INTEGER NOT NULL, key TEXT NOT NULL, "
      "PRIMARY KEY(file, key)) WITHOUT ROWID",
      "preparing a load");
  auto forget = connection_->Prepared("DELETE FROM temp.loaded WHERE file = ?1");
  forget.Bind(1, file_->Id()).Run();
}

bool SqliteLoader::Load(const std::string& key, std::string_view text) {
  if (fresh_) return file_->AddNew(key, text);
  RequireName("item key", key);
  auto remember =
      connection_->Prepared("INSERT OR IGNORE INTO temp.loaded(file, key) VALUES (?1, ?2)");
  remember.Bind(1, file_->Id()).Bind(2, key).Run();
  // No row inserted means this load already saw the key, so the repeat is skipped, not written
  // again, and Load returns false.
  if (connection_->Changes() == 0) return false;
  file_->Write(key, std::string(text));
  return true;
}

}  // namespace orbalink
