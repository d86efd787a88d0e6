#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/DatabaseWrapper.h"
#include "data/DbError.h"

namespace talbreno::testing {

// The real database seen through a spy: logs every call in a few words, and fails OpenFile
// for one chosen file name.
class SpyDatabase : public DatabaseWrapper {
 public:
  using DatabaseWrapper::DatabaseWrapper;

  std::shared_ptr<File> OpenFile(const std::string& name) override {
    calls.push_back("OpenFile " + name);
    if (name == failOpenFile) throw DbError(kErrNoSuchFile, "injected failure opening " + name);
    return DatabaseWrapper::OpenFile(name);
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
};

}  // namespace talbreno::testing
