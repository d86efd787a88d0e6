/*
 * Reads and writes one file's items as rows of the items table, keyed by the file's id and the
 * item key. Find is the lookup every other method goes through. Delete and Write each open a
 * transaction, take the old body with Find, change the row, then pass the before and after bodies
 * to FollowChange for the indexes. The row and its index entries are therefore committed or rolled
 * back together.
 */
#include "orbalink/SqliteFile.h"

#include "data/DbError.h"
#include "orbalink/Indexes.h"
#include "orbalink/Names.h"

namespace orbalink {

// (file, key) is the primary key, so one step reads the only possible row; Reset lets the cached
// statement be bound again by the next call.
std::optional<std::string> SqliteFile::Find(const std::string& key) {
  RequireName("item key", key);
  auto& select = connection_->Prepared("SELECT body FROM items WHERE file = ?1 AND key = ?2");
  select.Bind(1, id_).Bind(2, key);
  std::optional<std::string> body;
  if (select.Step()) body = select.Text(0);
  select.Reset();
  return body;
}

std::shared_ptr<talbreno::Record> SqliteFile::Read(const std::string& key) {
  std::optional<std::string> body = Find(key);
  if (!body) {
    throw talbreno::DbError(talbreno::kErrNotFound,
                            "item \"" + key + "\" not found in file " + name_);
  }
  return MakeRecord(key, std::move(*body));
}

std::shared_ptr<talbreno::Record> SqliteFile::ReadForUpdate(const std::string& key) {
  // Unlike Read, a missing key gives a record with an empty body rather than a not-found error.
  return MakeRecord(key, Find(key).value_or(std::string()));
}

void SqliteFile::FollowChange(const std::string& key, const std::optional<std::string>& before,
                              const std::optional<std::string>& after) {
  Indexes indexes(*connection_);
  // With described_ set, Refresh is given its name and id together with this file's id; otherwise
  // only this key's change from before to after goes to Replace.
  if (described_) {
    indexes.Refresh(described_->name, described_->id, id_);
  } else {
    indexes.Replace(id_, key, before, after);
  }
}

void SqliteFile::Delete(const std::string& key) {
  RequireName("item key", key);
  sqlite::Transaction transaction(*connection_);
  // Read inside the transaction and before the delete, so FollowChange sees the body being
  // removed; nullopt means the key had no row.
  const std::optional<std::string> before = Find(key);
  auto& remove = connection_->Prepared("DELETE FROM items WHERE file = ?1 AND key = ?2");
  remove.Bind(1, id_).Bind(2, key).Run();
  FollowChange(key, before, std::nullopt);
  transaction.Commit();
}

void SqliteFile::Write(const std::string& key, const std::string& text) {
  RequireName("item key", key);
  sqlite::Transaction transaction(*connection_);
  const std::optional<std::string> before = Find(key);
  // One statement either inserts a new row or replaces the body of the existing (file, key) row.
  auto& write = connection_->Prepared(
      "INSERT INTO items(file, key, body) VALUES (?1, ?2, ?3) "
      "ON CONFLICT(file, key) DO UPDATE SET body = excluded.body");
  write.Bind(1, id_).Bind(2, key).BindBlob(3, text).Run();
  FollowChange(key, before, text);
  transaction.Commit();
}

}  // namespace orbalink
