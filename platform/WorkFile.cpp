/*
 * Makes a new file under a random name and keeps descriptors to both the file and its folder.
 * Every later create, stat, rename and unlink is made relative to the folder descriptor, not the
 * folder path. Writes gather in a 64 KiB buffer, and the first failed write is remembered so that
 * every later Write or Flush throws it again. MoveTo renames within the folder, and Remove unlinks
 * the name only while it still leads to this file.
 */
#include "platform/WorkFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "base/Translation.h"
#include "platform/PrinterError.h"

namespace talbreno::platform {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;  // cairo writes in pieces of a few bytes
constexpr int kNameAttempts = 100;

std::string Reason(int error) {
  return std::strerror(error);
}

std::string RandomPiece() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string piece(6, ' ');
  // Six picks from 62 characters give 62^6 names, about 56.8 billion.
  for (char& c : piece) c = kLetters[pick(random)];
  return piece;
}

[[noreturn]] void FailToMake(const std::filesystem::path& folder, int error) {
  throw PrinterError(Tr("cannot make a work file in {1}: {2}", {folder.string(), Reason(error)}));
}

int OpenFolder(const std::filesystem::path& folder) {
  // O_DIRECTORY makes a path that is not a folder fail here, before any file is made.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) FailToMake(folder, errno);
  return fd;
}

// O_EXCL refuses any name that exists, a symbolic link included, so the file is a new one.
int CreateExclusive(int folderFd, const std::string& name, mode_t mode) {
  return openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    // An interrupted write is retried, and a short one continues from where it stopped.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool Exists(int folderFd, const std::string& name, struct stat& found) {
  return fstatat(folderFd, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0;
}

// Renames unless target exists: 0, or the errno (EEXIST when a file is in the way).
int RenameNoReplace(int folderFd, const std::string& from, const std::string& target) {
  if (renameat2(folderFd, from.c_str(), folderFd, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only the errors meaning the flag is unsupported fall through; any other error, EEXIST
  // included, is returned as it is.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // The filesystem cannot rename without replacing; a hard link can refuse an existing name.
  if (linkat(folderFd, from.c_str(), folderFd, target.c_str(), 0) == 0) {
    // The link succeeded, so the content already has its new name, and the old name goes.
    unlinkat(folderFd, from.c_str(), 0);
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return errno;
  // Nor links (FAT): look just before renaming.
  struct stat found;
  if (Exists(folderFd, target, found)) return EEXIST;
  return renameat(folderFd, from.c_str(), folderFd, target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

WorkFile::WorkFile(const std::filesystem::path& folder, const std::string& prefix,
                   const std::string& suffix, mode_t mode)
    : folder_(folder.empty() ? "." : folder), folderFd_(OpenFolder(folder_)) {
  for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
    name_ = prefix + RandomPiece() + suffix;
    fd_ = CreateExclusive(folderFd_, name_, mode);
    // Only a name that is already taken earns another try; any other error ends the loop.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    // errno is saved before close, which may change it; the folder is closed here because the
    // destructor will not run.
    const int error = errno;
    close(folderFd_);
    FailToMake(folder_, error);
  }
  buffer_.reserve(kBufferSize);
}

WorkFile::~WorkFile() {
  close(fd_);
  close(folderFd_);
}

void WorkFile::Write(std::string_view bytes) {
  CheckNotFailed();
  // With 60 KiB buffered, a 10 KiB write flushes first. A write of 64 KiB or more then goes
  // straight to the file after the buffer, so byte order holds.
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() >= kBufferSize) {
    if (!WriteAll(fd_, bytes.data(), bytes.size())) Fail(ToTranslate("cannot write {1}: {2}"));
    return;
  }
  buffer_.append(bytes);
}

void WorkFile::Flush() {
  CheckNotFailed();
  if (buffer_.empty()) return;
  if (!WriteAll(fd_, buffer_.data(), buffer_.size())) Fail(ToTranslate("cannot write {1}: {2}"));
  buffer_.clear();
}

void WorkFile::Sync() {
  Flush();
  if (fsync(fd_) != 0) Fail(ToTranslate("cannot write {1}: {2}"));
}

bool WorkFile::MoveTo(const std::string& target, bool replace) {
  struct stat found;
  int error = 0;
  if (!replace) {
    error = RenameNoReplace(folderFd_, name_, target);
  } else if (Exists(folderFd_, target, found) && !S_ISREG(found.st_mode)) {
    error = EEXIST;  // only a regular file may be replaced
  } else if (renameat(folderFd_, name_.c_str(), folderFd_, target.c_str()) != 0) {
    error = errno;
  }
  // A file in the way returns false and leaves name_ unchanged; any other error throws.
  if (error == EEXIST) return false;
  if (error != 0) {
    throw PrinterError(Tr("cannot rename {1} to {2}: {3}",
                          {Path().string(), (folder_ / target).string(), Reason(error)}));
  }
  // Later calls to Path, Remove and StillOurs use the new name.
  name_ = target;
  return true;
}

void WorkFile::SyncFolder() {
  // Some filesystems cannot sync a folder; the rename stands all the same.
  if (fsync(folderFd_) != 0 && errno != EINVAL && errno != ENOTSUP) {
    throw PrinterError(Tr("cannot sync the folder {1}: {2}", {folder_.string(), Reason(errno)}));
  }
}

void WorkFile::CopyTo(int fd, const std::string& where) {
  Flush();
  std::array<char, kBufferSize> chunk;
  for (off_t offset = 0;;) {
    // pread at an explicit offset leaves fd_'s own position alone, so later writes continue where
    // they stopped.
    const ssize_t got = pread(fd_, chunk.data(), chunk.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(ToTranslate("cannot read {1}: {2}"));
    if (got == 0) return;
    if (!WriteAll(fd, chunk.data(), static_cast<std::size_t>(got))) {
      throw PrinterError(Tr("cannot write the document to {1}: {2}", {where, Reason(errno)}));
    }
    offset += got;
  }
}

void WorkFile::Remove() noexcept {
  if (!name_.empty() && StillOurs()) unlinkat(folderFd_, name_.c_str(), 0);
  name_.clear();
}

void WorkFile::Fail(const char* failed) {
  const int error = errno;
  // errno is taken first because building the message may change it; the text is kept so
  // CheckNotFailed can repeat it.
  failure_ = Tr(failed, {Path().string(), Reason(error)});
  throw PrinterError(failure_);
}

// A write that failed left a hole in the document: nothing written after it may complete it.
void WorkFile::CheckNotFailed() const {
  if (!failure_.empty()) throw PrinterError(failure_);
}

bool WorkFile::StillOurs() const {
  struct stat mine, there;
  // The same device and inode mean the name still leads to the file this object created.
  return fstat(fd_, &mine) == 0 && Exists(folderFd_, name_, there) && mine.st_dev == there.st_dev &&
         mine.st_ino == there.st_ino;
}

}  // namespace talbreno::platform
