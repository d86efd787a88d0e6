#include "orbalink/LoginFileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "base/Translation.h"
#include "data/DbError.h"

namespace orbalink {
namespace {

constexpr std::chrono::milliseconds kPoll{100};

// FNV-1a: the same byte for the same login in every process and build.
off_t ByteOf(const std::string& user) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : user) hash = (hash ^ c) * 16777619u;
  return static_cast<off_t>(hash & 0x3fffffffu);
}

[[noreturn]] void Fail(const std::string& what) {
  throw talbreno::DbError(talbreno::kErrStorage, what);
}

// Tries once; true when taken, false when another holds it.
bool TryLock(int fd, off_t byte, const std::filesystem::path& file) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) return false;
  Fail(talbreno::Tr("cannot lock {1}: {2}", {file.string(), std::strerror(errno)}));
}

// Every login that may write the database must be able to open its lock file for writing:
// the lock file takes the database's permissions when this process owns it (as SQLite does
// for its own side files), whatever the umask made of it.
void ShareLikeTheDatabase(int fd, const std::filesystem::path& database) {
  struct stat lockStat {};
  struct stat databaseStat {};
  if (fstat(fd, &lockStat) != 0 || stat(database.c_str(), &databaseStat) != 0) return;
  if (lockStat.st_uid != geteuid()) return;
  const mode_t wanted = databaseStat.st_mode & 0666;
  if ((lockStat.st_mode & 0777) != wanted) (void)fchmod(fd, wanted);
}

}  // namespace

std::filesystem::path LoginFileLock::LockFile(const std::filesystem::path& database) {
  return database.string() + "-talbreno.lock";
}

std::unique_ptr<LoginFileLock> LoginFileLock::Acquire(const std::filesystem::path& database,
                                                      const std::string& user,
                                                      std::chrono::milliseconds wait,
                                                      const std::function<void()>& waiting) {
  const std::filesystem::path file = LockFile(database);
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    Fail(talbreno::Tr("cannot open the lock file {1}: {2}", {file.string(), std::strerror(errno)}));
  }
  std::unique_ptr<LoginFileLock> lock(new LoginFileLock(fd));
  ShareLikeTheDatabase(fd, database);
  const off_t byte = ByteOf(user);
  if (TryLock(fd, byte, file)) return lock;
  if (waiting) waiting();
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPoll);
    if (TryLock(fd, byte, file)) return lock;
  }
  Fail(talbreno::Tr(
      "another run of {1} on {2} is still in progress after {3} s; try again once it has ended",
      {user, database.string(),
       std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count())}));
}

LoginFileLock::~LoginFileLock() {
  close(fd_);
}

}  // namespace orbalink
