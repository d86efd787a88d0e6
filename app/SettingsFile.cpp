#include "app/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/Checks.h"
#include "app/ExitCode.h"
#include "app/Translation.h"

namespace talbreno::app {
namespace {

namespace fs = std::filesystem;

fs::file_type TypeOf(mode_t mode) {
  if (S_ISDIR(mode)) return fs::file_type::directory;
  if (S_ISCHR(mode)) return fs::file_type::character;
  if (S_ISBLK(mode)) return fs::file_type::block;
  if (S_ISFIFO(mode)) return fs::file_type::fifo;
  if (S_ISSOCK(mode)) return fs::file_type::socket;
  return fs::file_type::unknown;
}

[[noreturn]] void CannotRead(const fs::path& path, int error) {
  throw BadInput(
      Tr("settings file {1} cannot be read: {2}", {path.string(), std::strerror(error)}));
}

// Closes the file however the reading ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opened without waiting, so that a FIFO is seen for what it is instead of waiting for a
// writer, then looked at through the descriptor itself: what was looked at is what is read.
int OpenSettingsFile(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) return fd;
  const int error = errno;
  std::error_code ignored;
  if (error == ENOENT && fs::is_symlink(path, ignored)) {
    throw BadInput(Tr("settings file {1} is a link to {2}, which does not exist",
                      {path.string(), fs::read_symlink(path, ignored).string()}));
  }
  // No file there, or a folder on the way that is a file: there are no such settings.
  if (error == ENOENT || error == ENOTDIR) return -1;
  CannotRead(path, error);
}

std::string ReadText(const fs::path& path, int fd) {
  std::string text(kMaxSettingsFileBytes + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) CannotRead(path, errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

}  // namespace

std::optional<std::string> ReadSettingsFile(const fs::path& path) {
  const int fd = OpenSettingsFile(path);
  if (fd < 0) return std::nullopt;
  const Descriptor file(fd);
  struct stat status {};
  if (fstat(file.get(), &status) != 0) CannotRead(path, errno);
  if (!S_ISREG(status.st_mode)) {
    throw BadInput(Tr("settings file {1} is {2}: expected a regular file of \"name = value\" lines",
                      {path.string(), KindName(TypeOf(status.st_mode))}));
  }
  // The size is checked on what is read too: the file may grow meanwhile.
  const std::string text = ReadText(path, file.get());
  if (text.size() > kMaxSettingsFileBytes) {
    throw BadInput(
        Tr("settings file {1} is larger than {2} bytes: expected a few \"name = value\" "
           "lines",
           {path.string(), std::to_string(kMaxSettingsFileBytes)}));
  }
  if (text.find('\0') != std::string::npos) {
    throw BadInput(Tr("settings file {1} holds a NUL byte: expected text, \"name = value\" lines",
                      {path.string()}));
  }
  return text;
}

}  // namespace talbreno::app
