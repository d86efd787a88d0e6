#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace talbreno::platform {

class Spooler;

// Where a finished document goes. A surface writes the document into WorkFile() and then
// either delivers it (Deliver) or drops it (Abandon); until it is delivered the destination
// does not see it, so a failed or abandoned run leaves nothing half written.
class JobOutput {
 public:
  virtual ~JobOutput() = default;

  // The file to write the next document into; it exists, empty, after the call.
  virtual std::filesystem::path Begin() = 0;
  // Hands the completed work file to its destination.
  virtual void Deliver() = 0;
  // Removes the work file of a document that will not be completed.
  virtual void Abandon() noexcept = 0;
};

// Writes next to path and renames onto it once the document is complete.
std::unique_ptr<JobOutput> FileOutput(std::filesystem::path path);
// Writes a temporary file and submits it as a job on a spooler destination; raw jobs reach
// the printer unfiltered.
std::unique_ptr<JobOutput> SpooledOutput(Spooler& spooler, std::string destination,
                                         std::string title, bool raw);

}  // namespace talbreno::platform
