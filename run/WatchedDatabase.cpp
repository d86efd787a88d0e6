/*
 * Wraps a run's database so that failures land in the outcome before they are rethrown. A failed
 * Select is noted at the selection stage and a failed Execute at the generation stage. After a
 * successful Execute whose request is a generation, the login's work list is read and its
 * statement keys are appended to outcome.archived.
 */
#include "run/WatchedDatabase.h"

#include <exception>

#include "data/DbError.h"
#include "data/WorkItems.h"

namespace talbreno::run {
namespace {

bool IsGeneration(const std::string& request) {
  // A request whose first attribute is "P" is a generation.
  return DynamicArray(request).Value(1) == "P";
}

}  // namespace

std::shared_ptr<DynamicArray> WatchedDatabase::Select(const std::string& query,
                                                      const std::string& option,
                                                      std::int32_t& status) {
  try {
    return DatabaseWrapper::Select(query, option, status);
  } catch (const std::exception& failure) {
    // The failure is noted, then rethrown unchanged so the caller still handles it.
    outcome_.Fail(FailureStage::kSelection, NumberOf(failure), failure.what());
    throw;
  }
}

std::shared_ptr<DynamicArray> WatchedDatabase::Execute(const std::string& request,
                                                       const std::string& option,
                                                       std::int32_t& status) {
  std::shared_ptr<DynamicArray> answer;
  try {
    answer = DatabaseWrapper::Execute(request, option, status);
  } catch (const std::exception& failure) {
    // Taken under the lock because the outcome is shared with the printing thread.
    const std::lock_guard noting(OutcomeLock());
    outcome_.Fail(FailureStage::kGeneration, NumberOf(failure), failure.what());
    // A generation whose commit result is unknown may or may not have billed, so the outcome flags
    // it.
    if (NumberOf(failure) == kErrCommitUnknown && IsGeneration(request)) {
      outcome_.billingUnknown = true;
    }
    throw;
  }
  // Noted only after a generation that succeeded.
  if (IsGeneration(request)) NoteArchived();
  return answer;
}

// Read now, before the run prints (and perhaps deletes the list), so that a failure later
// on can still name them.
void WatchedDatabase::NoteArchived() {
  try {
    const auto list = OpenFile(workitems::kFile)->Read(workitems::StatementListKey(user_));
    const std::lock_guard noting(OutcomeLock());
    // Each value of attribute 1 is one statement key, appended in list order.
    for (long key = 1; key <= list->DCount(1); ++key)
      outcome_.archived.push_back(list->Value(1, key));
  } catch (const std::exception& failure) {
    const std::lock_guard noting(OutcomeLock());
    outcome_.Fail(FailureStage::kWorkList, NumberOf(failure), failure.what());
  }
}

}  // namespace talbreno::run
