/*
 * Declares the handle the SQLite store gives out for one named file, carrying out the
 * talbreno::File operations as SQL on a shared connection.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/Database.h"
#include "orbalink/Sqlite.h"

namespace orbalink {

// One file of the store: the rows of the items table that carry its id.
class SqliteFile : public talbreno::File {
 public:
  // id_ is the files.id used in every items query; name_ is returned by Name() and appears in
  // not-found errors.
  SqliteFile(std::shared_ptr<sqlite::Connection> connection, std::int64_t id, std::string name)
      : connection_(std::move(connection)), id_(id), name_(std::move(name)) {}

  std::string Name() const override { return name_; }
  std::shared_ptr<talbreno::Record> Read(const std::string& key) override;
  void Delete(const std::string& key) override;
  std::shared_ptr<talbreno::Record> ReadForUpdate(const std::string& key) override;
  void Write(const std::string& key, const std::string& text) override;

 private:
  // Shared lookup of a key's body; nullopt when the key has no row.
  std::optional<std::string> Find(const std::string& key);

  std::shared_ptr<sqlite::Connection> connection_;
  std::int64_t id_;
  std::string name_;
};

}  // namespace orbalink
