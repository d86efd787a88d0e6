#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talbreno::platform {

// A print queue the spooler knows.
struct Destination {
  std::string name;  // "queue" or "queue/instance"
  bool isDefault = false;
};

// The system's print spooler: its queues and job submission.
class Spooler {
 public:
  virtual ~Spooler() = default;

  // The queues in the spooler's own order; none when no spooler is reachable.
  virtual std::vector<Destination> Destinations() = 0;
  // Why the spooler cannot be reached, or nothing when it can (or when there is no way to
  // know): a listing without queues is then not taken for an office without printers.
  virtual std::optional<std::string> Unreachable() { return std::nullopt; }
  // Queues file as one job; raw sends its bytes to the printer unfiltered. Fails with a
  // printer error naming the destination when the spooler refuses the job.
  virtual void Submit(const std::string& destination, const std::filesystem::path& file,
                      const std::string& title, bool raw) = 0;
};

// The CUPS scheduler reached through libcups: server is a host name or a socket path; empty
// means the one libcups finds itself (CUPS_SERVER, client.conf, the local socket).
std::unique_ptr<Spooler> CupsSpooler(const std::string& server = {});

}  // namespace talbreno::platform
