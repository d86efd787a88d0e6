/*
 * Opens an existing store for the command line and reads the server timeout it uses.
 * OpenExistingStore checks the path and never makes tables. For a server address it lengthens the
 * busy wait and applies ServerTimeout. A not-a-database refusal becomes a BadInput. PrepareStore
 * then registers the server programs on the opened store.
 */
#include "app/ServerSide.h"

#include <algorithm>

#include "app/Checks.h"
#include "app/ExitCode.h"
#include "app/Settings.h"
#include "app/Translation.h"
#include "data/DbError.h"
#include "server/Server.h"

namespace talbreno::app {

std::chrono::seconds ServerTimeout() {
  const auto setting = Settings::OfThisLogin().Get("server-timeout");
  if (!setting) return orbalink::kServerTimeout;
  constexpr long kMost = 24 * 3600;
  std::size_t used = 0;
  long seconds = 0;
  try {
    seconds = std::stol(setting->value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // used must span the whole value: "30s" parses as 30 with used 2 of 3 and is refused. A stol
  // failure (used 0), 0 and 86401 are refused too.
  if (used == 0 || used != setting->value.size() || seconds < 1 || seconds > kMost) {
    throw BadInput(Tr("server-timeout = {1} in {2}: expected a number of seconds from 1 to {3}",
                      {setting->value, setting->origin, std::to_string(kMost)}));
  }
  return std::chrono::seconds(seconds);
}

std::shared_ptr<orbalink::Store> OpenExistingStore(const std::filesystem::path& path,
                                                   std::chrono::milliseconds serverWait) {
  CheckExistingDatabase(path);
  orbalink::OpenOptions options;
  // Only the commands that make a store (db create, db copy's target, demo) make its tables.
  options.makeWhenMissing = false;
  if (orbalink::IsServerAddress(path.string())) {
    // max keeps the store's own wait when serverWait is shorter.
    options.busyWait = std::max(options.busyWait, serverWait);
    options.serverTimeout = ServerTimeout();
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
