#include "orbalink/SqliteCause.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

namespace orbalink::sqlite {
namespace {

std::string Database(const std::string& file) {
  return file.empty() || file == ":memory:" ? "the database" : "the database '" + file + "'";
}

// "5 s", or "250 ms" for a wait shorter than a whole number of seconds.
std::string Duration(std::chrono::milliseconds wait) {
  if (wait.count() % 1000 == 0) return std::to_string(wait.count() / 1000) + " s";
  return std::to_string(wait.count()) + " ms";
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
  return database + " is in a read-only folder, where its log files (-wal, -shm) cannot be made";
}

}  // namespace

std::string PlainCause(int code, const std::string& file, std::chrono::milliseconds busyWait,
                       std::string_view sqliteMessage) {
  const std::string database = Database(file);
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return database + " is locked by another process (waited " + Duration(busyWait) + ")";
    case SQLITE_READONLY:
      // Unable to make the log files, SQLite calls the database read-only though the file is not.
      if (Writable(file) && InReadOnlyFolder(file)) return ReadOnlyFolder(database);
      return database + " is read-only";
    case SQLITE_FULL:
      return "the disk is full (" + database + " cannot grow)";
    case SQLITE_IOERR:
      return "the system failed to read or write " + database + " (input/output error)";
    case SQLITE_CANTOPEN:
      if (InReadOnlyFolder(file)) return ReadOnlyFolder(database);
      return database + " cannot be opened: its folder is missing or not writable, or it is " +
             "not a file";
    case SQLITE_NOTADB:
      return database + " is not a database file";
    case SQLITE_CORRUPT:
      return database + " is damaged (its content is corrupt)";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "the system refuses access to " + database;
    case SQLITE_NOMEM:
      return "out of memory";
    default:
      return std::string(sqliteMessage);
  }
}

}  // namespace orbalink::sqlite
