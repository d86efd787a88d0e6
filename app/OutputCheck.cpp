#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/Checks.h"
#include "app/ExitCode.h"
#include "orbalink/Orbalink.h"
#include "platform/PrinterCollection.h"

// Where a file printer writes, checked before the database is opened so that a run that could
// not deliver its document bills nothing.
namespace talbreno::app {
namespace {

namespace fs = std::filesystem;

// A place compared by its folders' real paths, so that "db/../run.db-wal" or a linked folder
// is found to be the same file even before the file exists.
fs::path Place(const fs::path& path) {
  std::error_code error;
  const fs::path place = fs::weakly_canonical(path, error);
  return error ? fs::absolute(path, error).lexically_normal() : place;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error);
  return Place(a) == Place(b);
}

// The database, and the files SQLite keeps beside it while it is open (it names them after the
// database's real path when that is a link).
void CheckNotTheDatabase(const fs::path& path, const fs::path& database) {
  if (database.empty()) return;
  if (SameFile(path, database)) {
    throw BadInput("output " + path.string() + " is the database " + database.string() +
                   ": the document would replace it");
  }
  for (const fs::path& base : {database, Place(database)}) {
    for (const fs::path& side : orbalink::SideFiles(base)) {
      if (SameFile(path, side)) {
        throw BadInput("output " + path.string() + " is a file SQLite keeps beside the database " +
                       database.string() + ": the document would be lost");
      }
    }
  }
}

std::string KindName(fs::file_type type) {
  switch (type) {
    case fs::file_type::symlink:
      return "a symbolic link";
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::fifo:
      return "a pipe (FIFO)";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

// A document replaces a regular file only: a link would lead it elsewhere, and a device, pipe
// or socket would be replaced by a file.
void CheckKind(const fs::path& path) {
  std::error_code error;
  const fs::file_type type = fs::symlink_status(path, error).type();
  if (type == fs::file_type::not_found || type == fs::file_type::regular) return;
  if (error) throw BadInput("output " + path.string() + " cannot be examined: " + error.message());
  throw BadInput("output " + path.string() + " is " + KindName(type) +
                 ": expected a regular file, or a name not in use");
}

// Makes, writes a block into and removes a file of its own in folder: answers why not, or "".
std::string ProbeWriting(const fs::path& folder) {
  std::string probe = (folder / ".talbreno-probe-XXXXXX").string();
  const int fd = mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const std::array<char, 4096> block{};
  const bool written = write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
  const int error = errno;
  close(fd);
  unlink(probe.c_str());
  return written ? "" : std::strerror(error);
}

void CheckFolder(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    throw BadInput("output " + path.string() + ": folder " + folder.string() + " does not exist");
  }
  const std::string refusal = ProbeWriting(folder);
  if (!refusal.empty()) {
    throw BadInput("output " + path.string() + ": cannot write in its folder " + folder.string() +
                   " (" + refusal + "); expected a folder where files can be made");
  }
}

}  // namespace

void CheckOutputFile(const fs::path& path, const fs::path& database, bool mayReplace) {
  if (path.empty()) throw BadInput("the output file name is empty");
  if (path == platform::kStandardOutput) return;
  CheckNotTheDatabase(path, database);
  CheckKind(path);
  std::error_code error;
  if (!mayReplace && fs::exists(path, error)) {
    throw BadInput("output " + path.string() +
                   " exists already: give --force to replace it, or name another file");
  }
  CheckFolder(path);
}

}  // namespace talbreno::app
