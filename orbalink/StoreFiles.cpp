/*
 * Deletes a store's database file and the -wal, -shm and -journal files SQLite may keep beside it,
 * ignoring each failure so that an absent file is not an error.
 */
#include "orbalink/Orbalink.h"

namespace orbalink {

std::vector<std::filesystem::path> SideFiles(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> files;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) files.push_back(path.string() + suffix);
  return files;
}

void RemoveStoreFiles(const std::filesystem::path& path) noexcept {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  for (const std::filesystem::path& side : SideFiles(path)) std::filesystem::remove(side, ignored);
}

}  // namespace orbalink
