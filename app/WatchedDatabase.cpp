#include "app/WatchedDatabase.h"
#include "app/Translation.h"

#include <exception>

#include "data/DbError.h"
#include "orbalink/Orbalink.h"

namespace talbreno::app {

std::shared_ptr<DynamicArray> WatchedDatabase::Select(const std::string& query,
                                                      const std::string& option,
                                                      std::int32_t& status) {
  try {
    return DatabaseWrapper::Select(query, option, status);
  } catch (const std::exception& failure) {
    log_.Fail(Tr("the selection failed: {1}", {failure.what()}));
    throw;
  }
}

std::shared_ptr<DynamicArray> WatchedDatabase::Execute(const std::string& request,
                                                       const std::string& option,
                                                       std::int32_t& status) {
  std::shared_ptr<DynamicArray> answer;
  try {
    answer = DatabaseWrapper::Execute(request, option, status);
  } catch (const DbError& failure) {
    log_.Fail(failure.what());
    if (failure.Number() == kErrCommitUnknown && DynamicArray(request).Value(1) == "P") {
      log_.billingUnknown = true;
    }
    throw;
  } catch (const std::exception& failure) {
    log_.Fail(failure.what());
    throw;
  }
  NoteArchived(DynamicArray(request));
  return answer;
}

// After an archive generation ("P", then its command line whose first argument is the
// user), the statements it wrote are the user's work list. Read now, before the run prints
// (and perhaps deletes the list), so that a failure later on can still name them.
void WatchedDatabase::NoteArchived(const DynamicArray& request) {
  if (request.Value(1) != "P") return;
  const std::vector<std::string> arguments = orbalink::CommandArguments(request.Value(2));
  if (arguments.empty()) return;
  const std::string& user = arguments.front();
  try {
    const auto list = OpenFile("TEMPO")->Read("ARCHIVEBORDCAISSE" + user);
    for (long key = 1; key <= list->DCount(1); ++key) log_.archived.push_back(list->Value(1, key));
  } catch (const std::exception& failure) {
    log_.Fail(Tr("cannot read the statements the run archived: {1}", {failure.what()}));
  }
}

}  // namespace talbreno::app
