#include "platform/JobOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "base/Translation.h"
#include "platform/PrinterError.h"
#include "platform/Spooler.h"
#include "platform/WorkFile.h"

namespace talbreno::platform {
namespace {

constexpr std::string_view kPart = ".part";

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

// A temporary work file only this user may read: statements name people.
std::unique_ptr<WorkFile> TemporaryWorkFile(const std::string& prefix) {
  return std::make_unique<WorkFile>(std::filesystem::temp_directory_path(), prefix, "",
                                    S_IRUSR | S_IWUSR);
}

// What every output does with its work file; each says where the document goes.
class WorkFileJob : public JobOutput {
 public:
  ~WorkFileJob() override { Abandon(); }

  void Write(std::string_view bytes) override { work_->Write(bytes); }

  void Abandon() noexcept override {
    if (work_) work_->Remove();
    work_.reset();
  }

 protected:
  std::unique_ptr<WorkFile> work_;
};

class FileJob : public WorkFileJob {
 public:
  explicit FileJob(std::filesystem::path path)
      : path_(std::move(path)), replace_(IsRegularFile(path_)) {}

  // "out.pdf" is written as "out.Ab12Cd.pdf.part", a name no other run can have.
  void Begin() override {
    Abandon();
    const std::filesystem::path name = path_.filename();
    try {
      work_ = std::make_unique<WorkFile>(path_.parent_path(), name.stem().string() + ".",
                                         name.extension().string() + std::string(kPart), 0666);
    } catch (const Error& failure) {
      throw PrinterError(Tr("cannot write {1}: {2}", {path_.string(), failure.what()}));
    }
  }

  void Deliver() override {
    work_->Sync();
    if (!work_->MoveTo(path_.filename().string(), replace_)) KeepBeside();
    work_->SyncFolder();
    work_.reset();
    replace_ = true;  // the file there is this output's own document now
  }

 private:
  // Whatever took the name during the run is not ours to replace: the document stays beside
  // it, complete, as "out.Ab12Cd.pdf".
  [[noreturn]] void KeepBeside() {
    const std::string work = work_->Name();
    work_->MoveTo(work.substr(0, work.size() - kPart.size()), false);
    const std::filesystem::path kept = work_->Path();
    work_.reset();
    throw PrinterError(
        Tr("cannot put the printed document in {1}: another file took that name during the "
           "run; the document is kept as {2}",
           {path_.string(), kept.string()}));
  }

  std::filesystem::path path_;
  bool replace_;
};

class StandardOutputJob : public WorkFileJob {
 public:
  void Begin() override {
    Abandon();
    work_ = TemporaryWorkFile("talbreno-out-");
  }

  void Deliver() override {
    std::fflush(stdout);  // what the process wrote there before comes first
    work_->CopyTo(STDOUT_FILENO, "the standard output");
    Abandon();
  }
};

class SpooledJob : public WorkFileJob {
 public:
  SpooledJob(Spooler& spooler, std::string destination, std::string title, bool raw)
      : spooler_(spooler),
        destination_(std::move(destination)),
        title_(std::move(title)),
        raw_(raw) {}

  void Begin() override {
    Abandon();
    work_ = TemporaryWorkFile("talbreno-job-");
  }

  void Deliver() override {
    work_->Flush();
    spooler_.Submit(destination_, work_->Path(), title_, raw_);
    Abandon();
  }

 private:
  Spooler& spooler_;
  std::string destination_;
  std::string title_;
  bool raw_;
};

}  // namespace

std::unique_ptr<JobOutput> FileOutput(std::filesystem::path path) {
  return std::make_unique<FileJob>(std::move(path));
}

std::unique_ptr<JobOutput> StandardOutput() {
  return std::make_unique<StandardOutputJob>();
}

std::unique_ptr<JobOutput> SpooledOutput(Spooler& spooler, std::string destination,
                                         std::string title, bool raw) {
  return std::make_unique<SpooledJob>(spooler, std::move(destination), std::move(title), raw);
}

}  // namespace talbreno::platform
