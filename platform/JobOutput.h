#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace talbreno::platform {

class Spooler;

// Where a finished document goes. A surface begins a document, writes it, and then either
// delivers it (Deliver) or drops it (Abandon); until it is delivered the destination does not
// see it, so a failed or abandoned run leaves nothing half written. The document is written
// into a work file of its own, never opened by name, so no file put in its way receives it.
class JobOutput {
 public:
  virtual ~JobOutput() = default;

  // Starts the next document in an empty work file.
  virtual void Begin() = 0;
  // Appends to the document; fails with a printer error saying why (a full disk).
  virtual void Write(std::string_view bytes) = 0;
  // Hands the completed document to its destination.
  virtual void Deliver() = 0;
  // Removes the work file of a document that will not be completed.
  virtual void Abandon() noexcept = 0;
};

// Writes a work file beside path and renames it onto path once the document is on the disk.
// A regular file at path when the output is made (the start of a run) is replaced: it is the
// file the user named. Otherwise any file that appears at path meanwhile is left alone and
// delivery fails, keeping the document beside it under its own name.
std::unique_ptr<JobOutput> FileOutput(std::filesystem::path path);
// Writes a temporary file and copies it to the process's standard output once complete, so a
// failed document writes nothing there.
std::unique_ptr<JobOutput> StandardOutput();
// Writes a temporary file and submits it as a job on a spooler destination; raw jobs reach
// the printer unfiltered.
std::unique_ptr<JobOutput> SpooledOutput(Spooler& spooler, std::string destination,
                                         std::string title, bool raw);

}  // namespace talbreno::platform
