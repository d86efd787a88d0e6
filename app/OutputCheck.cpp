#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/Checks.h"
#include "app/ExitCode.h"
#include "app/StandardStreams.h"
#include "app/Translation.h"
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
  if (database.empty() || orbalink::IsServerAddress(database.string())) return;
  if (SameFile(path, database)) {
    throw BadInput(Tr("output {1} is the database {2}: the document would replace it",
                      {path.string(), database.string()}));
  }
  for (const fs::path& base : {database, Place(database)}) {
    for (const fs::path& side : orbalink::SideFiles(base)) {
      if (SameFile(path, side)) {
        throw BadInput(
            Tr("output {1} is a file SQLite keeps beside the database {2}: the "
               "document would be lost",
               {path.string(), database.string()}));
      }
    }
  }
}

// A document replaces a regular file only: a link would lead it elsewhere, and a device, pipe
// or socket would be replaced by a file.
void CheckKind(const fs::path& path) {
  std::error_code error;
  const fs::file_type type = fs::symlink_status(path, error).type();
  if (type == fs::file_type::not_found || type == fs::file_type::regular) return;
  if (error) {
    throw BadInput(Tr("output {1} cannot be examined: {2}", {path.string(), error.message()}));
  }
  throw BadInput(Tr("output {1} is {2}: expected a regular file, or a name not in use",
                    {path.string(), KindName(type)}));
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
    throw BadInput(Tr("output {1}: folder {2} does not exist", {path.string(), folder.string()}));
  }
  const std::string refusal = ProbeWriting(folder);
  if (!refusal.empty()) {
    throw BadInput(
        Tr("output {1}: cannot write in its folder {2} ({3}); expected a folder where "
           "files can be made",
           {path.string(), folder.string(), refusal}));
  }
}

}  // namespace

void CheckOutputFile(const fs::path& path, const fs::path& database, bool mayReplace) {
  if (path.empty()) throw BadInput(Tr("the output file name is empty"));
  if (path == platform::kStandardOutput) {
    CheckStandardOutput();
    return;
  }
  CheckNotTheDatabase(path, database);
  CheckKind(path);
  std::error_code error;
  if (!mayReplace && fs::exists(path, error)) {
    throw BadInput(
        Tr("output {1} exists already: give --force to replace it, or name another "
           "file",
           {path.string()}));
  }
  CheckFolder(path);
}

}  // namespace talbreno::app
