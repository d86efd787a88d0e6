/*
 * Loads items into one file by one of three paths. A fresh file with unique keys uses Insert, and
 * any other fresh file uses AddNew. Every other file records each key in the loaded table, then
 * uses Write.
 */
#include "orbalink/ItemLoader.h"

#include "orbalink/Names.h"

namespace orbalink {
namespace {

bool HoldsAnItem(sql::Connection& connection, std::int64_t file) {
  auto any = connection.Prepared("SELECT 1 FROM items WHERE file = ?1 LIMIT 1");
  return any.Bind(1, file).Step();
}

}  // namespace

ItemLoader::ItemLoader(std::shared_ptr<sql::Connection> connection, std::shared_ptr<ItemFile> file,
                       bool uniqueKeys)
    : connection_(std::move(connection)), file_(std::move(file)), uniqueKeys_(uniqueKeys) {
  // Fixed at construction: items this load adds never move it off the fresh path.
  fresh_ = !file_->IsDictionary() && !HoldsAnItem(*connection_, file_->Id());
  if (fresh_) return;
  connection_->MakeLoadTable();
  // Keys left from an earlier load of this file are cleared, so they are not taken as repeats.
  auto forget = connection_->Prepared("DELETE FROM loaded WHERE file = ?1");
  forget.Bind(1, file_->Id()).Run();
}

bool ItemLoader::Load(const std::string& key, std::string_view text) {
  if (fresh_ && uniqueKeys_) {
    file_->Insert(key, text);
    return true;
  }
  if (fresh_) return file_->AddNew(key, text);
  RequireKeyToWrite(key);
  auto remember =
      connection_->Prepared("INSERT INTO loaded(file, key) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
  remember.Bind(1, file_->Id()).Bind(2, key).Run();
  // This load already wrote the key, so it is refused and keeps its first text.
  if (connection_->Changes() == 0) return false;
  file_->Write(key, std::string(text));
  return true;
}

}  // namespace orbalink
