/*
 * Wraps the database and its files for tests: each spied call appends a short entry to one calls
 * vector and then forwards to the wrapped object. Files opened through SpyDatabase are SpyFile
 * objects that write into the database's own calls. Database and file calls therefore appear
 * interleaved in the order they happened. Each SpyFile holds a reference to that vector, so it
 * must not outlive its SpyDatabase.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/DatabaseWrapper.h"
#include "data/DbError.h"

namespace talbreno::testing {

// A file seen through the spy: logs Read, ReadForUpdate, Delete and DBWrite with the key.
class SpyFile : public FileWrapper {
 public:
  SpyFile(std::shared_ptr<File> inner, std::vector<std::string>& calls)
      : FileWrapper(std::move(inner)), calls_(calls) {}

  std::shared_ptr<Record> Read(const std::string& key) override {
    calls_.push_back("Read " + Name() + " " + key);
    return FileWrapper::Read(key);
  }
  std::shared_ptr<Record> ReadForUpdate(const std::string& key) override {
    calls_.push_back("ReadForUpdate " + Name() + " " + key);
    return FileWrapper::ReadForUpdate(key);
  }
  void Delete(const std::string& key) override {
    calls_.push_back("Delete " + Name() + " " + key);
    FileWrapper::Delete(key);
  }
  void Write(const std::string& key, const std::string& text) override {
    calls_.push_back("DBWrite " + Name() + " " + key);
    FileWrapper::Write(key, text);
  }

 private:
  std::vector<std::string>& calls_;
};

// The real database seen through a spy: logs every call in a few words, and fails OpenFile
// for one chosen file name.
class SpyDatabase : public DatabaseWrapper {
 public:
  using DatabaseWrapper::DatabaseWrapper;

  std::shared_ptr<File> OpenFile(const std::string& name) override {
    calls.push_back("OpenFile " + name);
    // The call is logged before the check. Only the exact name in failOpenFile fails, and it fails
    // with failOpenFileWith as the error number. While failOpenFile is empty, only an open with an
    // empty name would fail.
    if (name == failOpenFile) throw DbError(failOpenFileWith, "injected failure opening " + name);
    return std::make_shared<SpyFile>(DatabaseWrapper::OpenFile(name), calls);
  }
  std::shared_ptr<DynamicArray> Select(const std::string& query, const std::string& option,
                                       std::int32_t& status) override {
    calls.push_back("Select " + query);
    return DatabaseWrapper::Select(query, option, status);
  }
  std::shared_ptr<DynamicArray> Execute(const std::string& request, const std::string& option,
                                        std::int32_t& status) override {
    calls.push_back("Execute " + request);
    return DatabaseWrapper::Execute(request, option, status);
  }

  std::vector<std::string> calls;
  std::string failOpenFile;
  // Defaults to the no-such-file error; a test sets another number, such as kErrStorage, to tell
  // that kind of failure apart.
  std::uint32_t failOpenFileWith = kErrNoSuchFile;
};

}  // namespace talbreno::testing
