#include "orbalink/Indexes.h"

#include <algorithm>
#include <set>

#include "orbalink/Dictionary.h"
#include "orbalink/Items.h"

namespace orbalink {
namespace {

constexpr const char* kInsertEntry =
    "INSERT INTO entries(file, attribute, value, key) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT DO NOTHING";
constexpr const char* kDeleteEntry =
    "DELETE FROM entries WHERE file = ?1 AND attribute = ?2 AND value = ?3 AND key = ?4";

}  // namespace

std::vector<long> Indexes::IndexedAttributes(std::int64_t file) {
  // Asked at every write: inside a transaction the answer is remembered until the indexes
  // change or the transaction ends.
  const bool remember = connection_.Depth() > 0;
  if (remember) {
    const auto found = connection_.Remembered().find(file);
    if (found != connection_.Remembered().end()) return found->second;
  }
  auto list = connection_.Prepared("SELECT attribute FROM indexes WHERE file = ?1");
  list.Bind(1, file);
  std::vector<long> attributes;
  while (list.Step()) attributes.push_back(static_cast<long>(list.Integer(0)));
  if (remember) connection_.Remembered()[file] = attributes;
  return attributes;
}

void Indexes::Enter(const char* sql, std::int64_t file, long attribute, const std::string& key,
                    std::string_view body) {
  for (std::string_view value : AttributeValues(key, body, attribute)) {
    auto statement = connection_.Deferred(sql);
    statement.Bind(1, file).Bind(2, std::int64_t{attribute}).BindBlob(3, IndexedPart(value));
    statement.Bind(4, key);
    statement.Run();
  }
}

// A billing run changes one value of one indexed attribute of every invoice it bills: where
// the database can move the entry in one statement, that is one statement instead of two.
bool Indexes::Move(std::int64_t file, long attribute, const std::string& key,
                   std::string_view before, std::string_view after) {
  const char* sql = connection_.MoveEntrySql();
  if (sql == nullptr) return false;
  const std::vector<std::string_view> from = AttributeValues(key, before, attribute);
  const std::vector<std::string_view> to = AttributeValues(key, after, attribute);
  if (from.size() != 1 || to.size() != 1) return false;
  // Two values alike in their indexed part have the same entry, which stays.
  if (IndexedPart(from[0]) == IndexedPart(to[0])) return true;
  auto move = connection_.Deferred(sql);
  move.Bind(1, file).Bind(2, std::int64_t{attribute}).BindBlob(3, IndexedPart(from[0]));
  move.Bind(4, key).BindBlob(5, IndexedPart(to[0])).Run();
  return true;
}

void Indexes::Replace(std::int64_t file, const std::string& key,
                      std::optional<std::string_view> before,
                      std::optional<std::string_view> after) {
  for (long attribute : IndexedAttributes(file)) {
    // A rewrite that leaves the attribute's values as they were leaves its entries too.
    if (before && after && AttributeText(*before, attribute) == AttributeText(*after, attribute)) {
      continue;
    }
    if (before && after && Move(file, attribute, key, *before, *after)) continue;
    if (before) Enter(kDeleteEntry, file, attribute, key, *before);
    if (after) Enter(kInsertEntry, file, attribute, key, *after);
  }
}

void Indexes::Build(std::int64_t file, long attribute) {
  connection_.Remembered().erase(file);
  auto insert = connection_.Prepared("INSERT INTO indexes(file, attribute) VALUES (?1, ?2)");
  insert.Bind(1, file).Bind(2, std::int64_t{attribute}).Run();
  sql::InUse items = connection_.Prepared("SELECT key, body FROM items WHERE file = ?1");
  items.Bind(1, file);
  while (items.Step()) {
    Enter(kInsertEntry, file, attribute, items.Text(0), items.Text(1));
  }
}

void Indexes::Drop(std::int64_t file, long attribute) {
  connection_.Remembered().erase(file);
  auto remove = connection_.Prepared("DELETE FROM indexes WHERE file = ?1 AND attribute = ?2");
  remove.Bind(1, file).Bind(2, std::int64_t{attribute}).Run();
  auto entries = connection_.Prepared("DELETE FROM entries WHERE file = ?1 AND attribute = ?2");
  entries.Bind(1, file).Bind(2, std::int64_t{attribute}).Run();
}

void Indexes::Refresh(const std::string& fileName, std::int64_t file, std::int64_t dictionary) {
  std::set<long> declared;
  auto items = connection_.Prepared("SELECT key, body FROM items WHERE file = ?1");
  items.Bind(1, dictionary);
  while (items.Step()) {
    const std::optional<Field> field = ParseDictionaryItem(fileName, items.Text(0), items.Text(1));
    // The key needs no index of its own: items are stored in key order.
    if (field && field->indexed && field->attribute > 0) declared.insert(field->attribute);
  }
  const std::vector<long> existing = IndexedAttributes(file);
  for (long attribute : existing) {
    if (!declared.contains(attribute)) Drop(file, attribute);
  }
  for (long attribute : declared) {
    if (std::find(existing.begin(), existing.end(), attribute) == existing.end()) {
      Build(file, attribute);
    }
  }
}

}  // namespace orbalink
