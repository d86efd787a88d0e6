#include "app/WatchedDatabase.h"

#include <exception>

namespace talbreno::app {

std::shared_ptr<DynamicArray> WatchedDatabase::Select(const std::string& query,
                                                      const std::string& option,
                                                      std::int32_t& status) {
  try {
    return DatabaseWrapper::Select(query, option, status);
  } catch (const std::exception& failure) {
    log_.Fail(std::string("the selection failed: ") + failure.what());
    throw;
  }
}

std::shared_ptr<DynamicArray> WatchedDatabase::Execute(const std::string& request,
                                                       const std::string& option,
                                                       std::int32_t& status) {
  try {
    return DatabaseWrapper::Execute(request, option, status);
  } catch (const std::exception& failure) {
    log_.Fail(failure.what());
    throw;
  }
}

}  // namespace talbreno::app
