#include "orbalink/SqliteCause.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "base/Translation.h"
#include "orbalink/Waits.h"

namespace orbalink::sqlite {
namespace {

std::string Database(const std::string& file) {
  if (file.empty() || file == ":memory:") return talbreno::Tr("the database");
  return talbreno::Tr("the database '{1}'", {file});
}

bool Writable(const std::filesystem::path& path) {
  return access(path.empty() ? "." : path.c_str(), W_OK) == 0;
}

// A store in WAL mode keeps its log files beside it (-wal, -shm) and cannot be opened, even
// to read, where it cannot make them.
bool InReadOnlyFolder(const std::string& file) {
  std::error_code error;
  return !file.empty() && std::filesystem::is_regular_file(file, error) &&
         !Writable(std::filesystem::path(file).parent_path());
}

std::string ReadOnlyFolder(const std::string& database) {
  return talbreno::Tr(
      "{1} is in a read-only folder, where its log files (-wal, -shm) cannot be made", {database});
}

}  // namespace

std::string PlainCause(int code, const std::string& file, std::chrono::milliseconds busyWait,
                       std::string_view sqliteMessage) {
  const std::string database = Database(file);
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return talbreno::Tr("{1} is locked by another process (waited {2})",
                          {database, Duration(busyWait)});
    case SQLITE_READONLY:
      // Unable to make the log files, SQLite calls the database read-only though the file is not.
      if (Writable(file) && InReadOnlyFolder(file)) return ReadOnlyFolder(database);
      return talbreno::Tr("{1} is read-only", {database});
    case SQLITE_FULL:
      return talbreno::Tr("the disk is full ({1} cannot grow)", {database});
    case SQLITE_IOERR:
      return talbreno::Tr("the system failed to read or write {1} (input/output error)",
                          {database});
    case SQLITE_CANTOPEN:
      if (InReadOnlyFolder(file)) return ReadOnlyFolder(database);
      return talbreno::Tr(
          "{1} cannot be opened: its folder is missing or not writable, or it is not a file",
          {database});
    case SQLITE_NOTADB:
      return talbreno::Tr("{1} is not a database file", {database});
    case SQLITE_CORRUPT:
      return talbreno::Tr("{1} is damaged (its content is corrupt)", {database});
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return talbreno::Tr("the system refuses access to {1}", {database});
    case SQLITE_NOMEM:
      return talbreno::Tr("out of memory");
    default:
      // A cause not named here: SQLite's own words, beside a sentence of ours.
      return talbreno::Tr("the database engine reports: {1}", {std::string(sqliteMessage)});
  }
}

}  // namespace orbalink::sqlite
