#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace talbreno::platform {

// A document being written. The file is made exclusively, under a name no file had (prefix,
// six random characters, suffix), never through a symbolic link, and written through its own
// descriptor: no file that appears under its name later can receive the document. Writes are
// buffered; every failure is a printer error with the system's reason (a full disk), and after
// a failed write every later one fails the same way.
class WorkFile {
 public:
  // mode is before the umask.
  WorkFile(const std::filesystem::path& folder, const std::string& prefix,
           const std::string& suffix, mode_t mode);
  ~WorkFile();  // the name stays unless removed
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  const std::string& Name() const { return name_; }
  std::filesystem::path Path() const { return folder_ / name_; }

  void Write(std::string_view bytes);
  void Flush();
  // Flushes and waits until the content is on the disk.
  void Sync();
  // Renames the file to target, in the same folder. With replace, a regular file there gives
  // way; without, any file there stays. Returns false, keeping the name, when a file is in the
  // way.
  bool MoveTo(const std::string& target, bool replace);
  // Waits until the folder's entries (a rename) are on the disk.
  void SyncFolder();
  // Sends the whole content to fd.
  void CopyTo(int fd, const std::string& where);
  // Removes the name if it still names this file (nobody else's file is ever removed).
  void Remove() noexcept;

 private:
  // failed: "cannot write {1}: {2}", marked with ToTranslate; {1} the file, {2} the reason.
  [[noreturn]] void Fail(const char* failed);
  void CheckNotFailed() const;
  bool StillOurs() const;

  std::filesystem::path folder_;
  int folderFd_ = -1;
  int fd_ = -1;
  std::string name_;  // empty once removed
  std::string buffer_;
  std::string failure_;  // of the first failed write
};

}  // namespace talbreno::platform
