#include "platform/JobOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/PrinterError.h"
#include "platform/Spooler.h"

namespace talbreno::platform {
namespace {

void RemoveQuietly(const std::filesystem::path& file) noexcept {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

class FileJob : public JobOutput {
 public:
  explicit FileJob(std::filesystem::path path)
      : path_(std::move(path)), work_(path_.string() + ".part") {}
  ~FileJob() override { Abandon(); }

  std::filesystem::path Begin() override { return work_; }

  void Deliver() override {
    std::error_code error;
    std::filesystem::rename(work_, path_, error);
    if (error) {
      throw PrinterError("cannot put the printed document in " + path_.string() + ": " +
                         error.message());
    }
  }

  void Abandon() noexcept override { RemoveQuietly(work_); }

 private:
  std::filesystem::path path_;
  std::filesystem::path work_;
};

class SpooledJob : public JobOutput {
 public:
  SpooledJob(Spooler& spooler, std::string destination, std::string title, bool raw)
      : spooler_(spooler),
        destination_(std::move(destination)),
        title_(std::move(title)),
        raw_(raw) {}
  ~SpooledJob() override { Abandon(); }

  std::filesystem::path Begin() override {
    Abandon();
    std::string pattern = (std::filesystem::temp_directory_path() / "talbreno-job-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
      throw PrinterError("cannot create a spool file for printer " + destination_ + ": " +
                         std::strerror(errno));
    }
    close(fd);
    work_ = pattern;
    return work_;
  }

  void Deliver() override {
    spooler_.Submit(destination_, work_, title_, raw_);
    Abandon();
  }

  void Abandon() noexcept override {
    if (!work_.empty()) RemoveQuietly(work_);
    work_.clear();
  }

 private:
  Spooler& spooler_;
  std::string destination_;
  std::string title_;
  bool raw_;
  std::filesystem::path work_;
};

}  // namespace

std::unique_ptr<JobOutput> FileOutput(std::filesystem::path path) {
  return std::make_unique<FileJob>(std::move(path));
}

std::unique_ptr<JobOutput> SpooledOutput(Spooler& spooler, std::string destination,
                                         std::string title, bool raw) {
  return std::make_unique<SpooledJob>(spooler, std::move(destination), std::move(title), raw);
}

}  // namespace talbreno::platform
