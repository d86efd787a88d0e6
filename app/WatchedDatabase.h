#pragma once

#include <memory>
#include <string>

#include "app/RunLog.h"
#include "data/DatabaseWrapper.h"

namespace talbreno::app {

// The run's database: a failing selection or server program is noted in the run log before
// it travels on, so that a run whose archive generation failed ends as a failure instead
// of "nothing printed".
class WatchedDatabase : public DatabaseWrapper {
 public:
  WatchedDatabase(std::shared_ptr<Database> inner, RunLog& log)
      : DatabaseWrapper(std::move(inner)), log_(log) {}

  std::shared_ptr<DynamicArray> Select(const std::string& query, const std::string& option,
                                       std::int32_t& status) override;
  std::shared_ptr<DynamicArray> Execute(const std::string& request, const std::string& option,
                                        std::int32_t& status) override;

 private:
  void NoteArchived(const DynamicArray& request);

  RunLog& log_;
};

}  // namespace talbreno::app
