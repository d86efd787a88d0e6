#include "app/ServerSide.h"

#include "app/Checks.h"
#include "app/ExitCode.h"
#include "data/DbError.h"
#include "server/Server.h"

namespace talbreno::app {

std::shared_ptr<orbalink::Store> OpenExistingStore(const std::filesystem::path& path) {
  CheckExistingDatabase(path);
  try {
    return orbalink::Open(path.string());
  } catch (const DbError& refused) {
    if (refused.Number() == kErrNotADatabase) throw BadInput(refused.what());
    throw;
  }
}

void PrepareStore(orbalink::Store& store) {
  server::RegisterPrograms(store);
}

}  // namespace talbreno::app
