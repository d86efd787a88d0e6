#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

// A relay between the clients and the test server that goes silent, as a network black hole
// does: once a client has sent the marker, it forwards nothing more either way and closes
// nothing, so both ends wait for an answer that never comes. It listens on a Unix socket in a
// folder of its own, where libpq looks for a server given that folder as its host.
namespace talbreno::testing {

class SilentRelay {
 public:
  // server: the test server's address (its host is the folder of its socket).
  SilentRelay(const std::string& server, std::string marker);
  ~SilentRelay();
  SilentRelay(const SilentRelay&) = delete;
  SilentRelay& operator=(const SilentRelay&) = delete;

  // address with its host replaced by the relay's folder.
  std::string Through(const std::string& address) const;
  bool Silent() const { return silent_; }

 private:
  void Serve();

  std::filesystem::path folder_;
  std::string serverFolder_;
  std::string marker_;
  int listener_ = -1;
  std::atomic<bool> silent_{false};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace talbreno::testing
