/*
 * Chooses the store from the path's prefix. Connection URIs go to the server store, and everything
 * else, ":memory:" included, goes to the SQLite store. ShownName hides secrets only in server
 * addresses.
 */
#include "data/DbError.h"
#include "orbalink/ItemStore.h"
#include "orbalink/PostgresCause.h"

namespace orbalink {

bool IsServerAddress(std::string_view name) {
  return name.starts_with("postgresql://") || name.starts_with("postgres://");
}

std::string ShownName(std::string_view path) {
  return IsServerAddress(path) ? pg::ShownAddress(path) : std::string(path);
}

std::shared_ptr<Store> Open(const std::string& path, const OpenOptions& options) {
  // An empty path is refused here, before either store tries to use it.
  if (path.empty()) {
    throw talbreno::DbError(talbreno::kErrBadName, "database path is empty");
  }
  if (IsServerAddress(path)) return OpenServerStore(path, options);
  return OpenSqliteStore(path, options);
}

}  // namespace orbalink
