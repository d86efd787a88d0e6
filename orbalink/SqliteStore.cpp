#include <algorithm>

#include "data/DbError.h"
#include "orbalink/Names.h"
#include "orbalink/Orbalink.h"
#include "orbalink/Sqlite.h"
#include "orbalink/SqliteFile.h"

namespace orbalink {
namespace {

// Items are stored whole, as the bytes of their multi-value text; keys sort bytewise, which
// for UTF-8 is the order of the characters.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS files(
  id   INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS items(
  file INTEGER NOT NULL REFERENCES files(id),
  key  TEXT NOT NULL,
  body BLOB NOT NULL,
  PRIMARY KEY(file, key)) WITHOUT ROWID;
)sql";

std::string DictionaryOf(const std::string& name) { return "DICT " + name; }

class SqliteStore : public Store {
 public:
  explicit SqliteStore(const std::string& path)
      : connection_(std::make_shared<sqlite::Connection>(path)) {
    // WAL lets a reader work beside the writer; FULL makes a returned write survive a crash.
    connection_->Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
    connection_->Exec(kSchema);
  }

  std::shared_ptr<talbreno::File> OpenFile(const std::string& name) override {
    RequireName("file name", name);
    auto& find = connection_->Prepared("SELECT id FROM files WHERE name = ?1");
    find.Bind(1, name);
    if (!find.Step()) {
      find.Reset();
      throw talbreno::DbError(talbreno::kErrNoSuchFile, "no file named " + name +
                                                            " in database '" +
                                                            connection_->Path() + "'");
    }
    const std::int64_t id = find.Integer(0);
    find.Reset();
    return std::make_shared<SqliteFile>(connection_, id, name);
  }

  std::shared_ptr<talbreno::DynamicArray> Select(const std::string&, const std::string&,
                                                 std::int32_t&) override {
    throw talbreno::DbError(talbreno::kErrNotSupported,
                            "Select is not supported by this database yet");
  }

  std::shared_ptr<talbreno::DynamicArray> Execute(const std::string&, const std::string&,
                                                  std::int32_t&) override {
    throw talbreno::DbError(talbreno::kErrNotSupported,
                            "Execute is not supported by this database yet");
  }

  void CreateFile(const std::string& name) override {
    RequireName("file name", name);
    auto& insert = connection_->Prepared("INSERT OR IGNORE INTO files(name) VALUES (?1)");
    connection_->Exec("BEGIN IMMEDIATE");
    try {
      insert.Bind(1, name).Run();
      insert.Reset();
      insert.Bind(1, DictionaryOf(name)).Run();
      connection_->Exec("COMMIT");
    } catch (...) {
      connection_->Exec("ROLLBACK");
      throw;
    }
  }

  bool HasFile(const std::string& name) override {
    auto& find = connection_->Prepared("SELECT 1 FROM files WHERE name = ?1");
    const bool found = find.Bind(1, name).Step();
    find.Reset();
    return found;
  }

  std::vector<std::string> FileNames() override {
    auto& list = connection_->Prepared("SELECT name FROM files ORDER BY name");
    std::vector<std::string> names;
    while (list.Step()) names.push_back(list.Text(0));
    return names;
  }

 private:
  std::shared_ptr<sqlite::Connection> connection_;
};

}  // namespace

std::shared_ptr<Store> Open(const std::string& path) {
  if (path.empty()) {
    throw talbreno::DbError(talbreno::kErrBadName, "database path is empty");
  }
  return std::make_shared<SqliteStore>(path);
}

}  // namespace orbalink
