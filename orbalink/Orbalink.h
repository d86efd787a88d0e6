#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Database.h"

// The embedded multi-value database: files of items (numbered attributes of values) kept in
// a SQLite file. It plays the host's database library for the command line, the Qt widget
// and the tests, which open it on ":memory:".
namespace orbalink {

class Store : public talbreno::Database {
 public:
  // Administration: creates the file and its dictionary "DICT name". Creating a file that
  // exists already is not an error.
  virtual void CreateFile(const std::string& name) = 0;
  virtual bool HasFile(const std::string& name) = 0;
  // Every file, dictionaries included, sorted by name.
  virtual std::vector<std::string> FileNames() = 0;
};

// Opens (creating when missing) the database at path, or a private one on ":memory:".
std::shared_ptr<Store> Open(const std::string& path);

}  // namespace orbalink
