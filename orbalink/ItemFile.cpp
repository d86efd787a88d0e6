#include "orbalink/ItemFile.h"

#include <algorithm>

#include "data/DbError.h"
#include "orbalink/Indexes.h"
#include "orbalink/Names.h"

namespace orbalink {

std::int64_t ItemFile::Window(const std::string& key) {
  const std::int64_t most = connection_->MostReadAhead();
  if (most <= 1 || connection_->Depth() == 0) return 1;
  // A read of one item is used by its reader; a window, when an eighth of it was: a run of
  // one fund reads every fourth unbilled invoice or so, and an item read for nothing costs
  // far less than an exchange with the server.
  const bool forward =
      key > window_.last && (window_.size == 1 || window_.used * 8 >= window_.size);
  window_.size = forward ? std::min(window_.size * 2, most) : 1;
  window_.used = 0;
  window_.first = window_.last = key;
  return window_.size;
}

std::optional<std::string> ItemFile::ReadAhead(const std::string& key, std::int64_t window) {
  auto range = connection_->Prepared(
      "SELECT key, body FROM items WHERE file = ?1 AND key >= ?2 ORDER BY key LIMIT ?3");
  range.Bind(1, id_).Bind(2, key).Bind(3, window);
  std::optional<std::string> body;
  window_.first = key;
  while (range.Step()) {
    const std::string_view found = range.View(0);
    if (found == key) body = range.Text(1);
    connection_->Know(id_, found, range.View(1));
    window_.last = found;
  }
  if (!body) connection_->Know(id_, key, std::nullopt);
  return body;
}

std::optional<std::string> ItemFile::Find(const std::string& key) {
  RequireName("item key", key);
  if (const std::optional<std::string>* known = connection_->KnownItem(id_, key)) {
    if (key >= window_.first && key <= window_.last) ++window_.used;
    return *known;
  }
  if (std::optional<std::optional<std::string>> stepped = connection_->StepTo(id_, key)) {
    connection_->Know(id_, key, *stepped);
    return std::move(*stepped);
  }
  if (const std::int64_t window = Window(key); window > 1) return ReadAhead(key, window);
  auto select = connection_->Prepared("SELECT body FROM items WHERE file = ?1 AND key = ?2");
  select.Bind(1, id_).Bind(2, key);
  std::optional<std::string> body;
  if (select.Step()) body = select.Text(0);
  connection_->Know(id_, key, body);
  return body;
}

std::shared_ptr<talbreno::Record> ItemFile::Read(const std::string& key) {
  std::optional<std::string> body = Find(key);
  if (!body) {
    throw talbreno::DbError(talbreno::kErrNotFound,
                            "item \"" + key + "\" not found in file " + name_);
  }
  return MakeRecord(key, std::move(*body));
}

std::shared_ptr<talbreno::Record> ItemFile::ReadForUpdate(const std::string& key) {
  return MakeRecord(key, Find(key).value_or(std::string()));
}

void ItemFile::FollowChange(const std::string& key, std::optional<std::string_view> before,
                            std::optional<std::string_view> after) {
  Indexes indexes(*connection_);
  if (described_) {
    indexes.Refresh(described_->name, described_->id, id_);
  } else {
    indexes.Replace(id_, key, before, after);
  }
}

void ItemFile::Delete(const std::string& key) {
  RequireName("item key", key);
  Change([&] {
    const std::optional<std::string> before = Find(key);
    auto remove = connection_->Deferred("DELETE FROM items WHERE file = ?1 AND key = ?2");
    remove.Bind(1, id_).Bind(2, key).Run();
    connection_->Know(id_, key, std::nullopt);
    FollowChange(key, before, std::nullopt);
  });
}

void ItemFile::Write(const std::string& key, const std::string& text) {
  RequireKeyToWrite(key);
  Change([&] {
    const std::optional<std::string> before = Find(key);
    // The read has told which of the two it is; each is one step of the table's b-tree.
    auto write =
        connection_->Deferred(before ? "UPDATE items SET body = ?3 WHERE file = ?1 AND key = ?2"
                                     : "INSERT INTO items(file, key, body) VALUES (?1, ?2, ?3)");
    write.Bind(1, id_).Bind(2, key).BindBlob(3, text).Run();
    connection_->ForgetItem(id_, key);
    FollowChange(key, before, text);
  });
}

bool ItemFile::AddNew(const std::string& key, std::string_view text) {
  RequireKeyToWrite(key);
  bool added = false;
  Change([&] {
    auto insert = connection_->Prepared(
        "INSERT INTO items(file, key, body) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING");
    insert.Bind(1, id_).Bind(2, key).BindBlob(3, text).Run();
    added = connection_->Changes() > 0;
    if (added) FollowChange(key, std::nullopt, text);
  });
  return added;
}

void ItemFile::Insert(const std::string& key, std::string_view text) {
  RequireKeyToWrite(key);
  Change([&] {
    auto insert = connection_->Deferred("INSERT INTO items(file, key, body) VALUES (?1, ?2, ?3)");
    insert.Bind(1, id_).Bind(2, key).BindBlob(3, text).Run();
    FollowChange(key, std::nullopt, text);
  });
}

// A change is the item and its index entries together. Alone it is its own transaction.
// Inside one already open (a server program billing thousands of invoices) a savepoint per
// change would cost more than the change itself, so a change that fails half-way spoils the
// open transaction instead: it can then only be undone, and the half change with it.
//
// A read stepping through the file is put aside before the change and after it (the change's
// own read of the item may have taken it up), so that no read goes on across a change.
void ItemFile::Change(const std::function<void()>& change) {
  connection_->StopStepping();
  const sql::SteppingSetAside afterwards(*connection_);
  if (connection_->Depth() == 0) {
    sql::Transaction transaction(*connection_);
    change();
    transaction.Commit();
    return;
  }
  try {
    change();
  } catch (...) {
    connection_->SpoilInnermost();
    throw;
  }
}

}  // namespace orbalink
