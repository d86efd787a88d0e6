#include "app/ServerSide.h"

#include <algorithm>

#include "app/Checks.h"
#include "app/ExitCode.h"
#include "data/DbError.h"
#include "server/Server.h"

namespace talbreno::app {

std::shared_ptr<orbalink::Store> OpenExistingStore(const std::filesystem::path& path,
                                                   std::chrono::milliseconds serverWait) {
  CheckExistingDatabase(path);
  orbalink::OpenOptions options;
  // Only the commands that make a store (db create, db copy's target, demo) make its tables.
  options.makeWhenMissing = false;
  if (orbalink::IsServerAddress(path.string())) {
    options.busyWait = std::max(options.busyWait, serverWait);
  }
  try {
    return orbalink::Open(path.string(), options);
  } catch (const DbError& refused) {
    if (refused.Number() == kErrNotADatabase) throw BadInput(refused.what());
    throw;
  }
}

void PrepareStore(orbalink::Store& store) {
  server::RegisterPrograms(store);
}

}  // namespace talbreno::app
