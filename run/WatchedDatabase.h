#pragma once

#include <memory>
#include <string>

#include "data/DatabaseWrapper.h"
#include "run/Outcome.h"

namespace talbreno::run {

// The run's database: a failing selection or server program is noted in the outcome before
// it travels on, so that a run whose archive generation failed ends as a failure instead of
// "nothing to print"; after the generation, the statements it archived are noted too.
class WatchedDatabase : public DatabaseWrapper {
 public:
  // user is the login upper-cased, whose work list the generation writes.
  WatchedDatabase(std::shared_ptr<Database> inner, std::string user, Outcome& outcome)
      : DatabaseWrapper(std::move(inner)), user_(std::move(user)), outcome_(outcome) {}

  std::shared_ptr<DynamicArray> Select(const std::string& query, const std::string& option,
                                       std::int32_t& status) override;
  std::shared_ptr<DynamicArray> Execute(const std::string& request, const std::string& option,
                                        std::int32_t& status) override;

 private:
  void NoteArchived();

  std::string user_;
  Outcome& outcome_;
};

}  // namespace talbreno::run
