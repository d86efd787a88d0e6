#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace talbreno::testing {

// A small tmpfs on folder for one test, unmounted with it: a disk that fills up, or a folder
// nobody can write in, even root. Mounting needs root; Why() says what stopped it otherwise.
class TmpfsMount {
 public:
  TmpfsMount(const std::filesystem::path& folder, const std::string& size, bool readOnly = false)
      : folder_(folder) {
    std::filesystem::create_directories(folder_);
    const std::string options = "size=" + size + ",mode=0755";
    if (mount("tmpfs", folder_.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) != 0) {
      why_ = "cannot mount a tmpfs on " + folder_.string() + " (" + std::strerror(errno) +
             "); it takes root";
    }
  }
  ~TmpfsMount() {
    if (why_.empty()) umount2(folder_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool Mounted() const { return why_.empty(); }
  const std::string& Why() const { return why_; }

 private:
  std::filesystem::path folder_;
  std::string why_;
};

}  // namespace talbreno::testing
