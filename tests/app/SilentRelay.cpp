/*
 * Relays each connection made to a Unix socket in a fresh temporary folder on to a new connection
 * to the real server's socket. Serve copies bytes both ways on its own thread until a client's
 * bytes hold the marker. The constructor binds and listens before starting that thread, so
 * connections made right after construction wait in the queue. Through points an address here. The
 * destructor sets stopping_, joins the thread, then closes the listener and removes the folder.
 */
#include "tests/app/SilentRelay.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace talbreno::testing {
namespace {

// The file name libpq gives the socket of a server on port 5432 in its host folder.
constexpr const char* kSocketName = ".s.PGSQL.5432";

sockaddr_un SocketIn(const std::filesystem::path& folder) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (folder / kSocketName).string();
  // sun_path must also hold the terminating NUL copied below, hence >= rather than >.
  if (path.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// Returns the text after host= up to the next & or the end: "...?host=/tmp/pg&user=x" gives
// "/tmp/pg".
std::string HostOf(const std::string& address) {
  const std::size_t host = address.find("host=");
  if (host == std::string::npos) throw std::runtime_error("no host= in " + address);
  const std::size_t end = address.find('&', host);
  return address.substr(host + 5, end == std::string::npos ? std::string::npos : end - host - 5);
}

// Copies what is waiting on from to to; false when from has closed.
bool Pass(int from, int to, std::string* seen) {
  char buffer[65536];
  const ssize_t got = read(from, buffer, sizeof buffer);
  if (got <= 0) return false;
  // seen holds only this read's bytes, at most 64 KiB, not what came earlier on the connection.
  if (seen != nullptr) seen->assign(buffer, static_cast<std::size_t>(got));
  // Loops because write may take fewer bytes than it is given.
  for (ssize_t sent = 0; sent < got;) {
    const ssize_t wrote = write(to, buffer + sent, static_cast<std::size_t>(got - sent));
    if (wrote <= 0) return false;
    sent += wrote;
  }
  return true;
}

}  // namespace

SilentRelay::SilentRelay(const std::string& server, std::string marker)
    : serverFolder_(HostOf(server)), marker_(std::move(marker)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "talbreno-relay-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in pattern in place with a unique name and creates that folder.
  folder_ = mkdtemp(pattern.data());
  listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = SocketIn(folder_);
  if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0) {
    throw std::runtime_error("cannot listen in " + folder_.string());
  }
  thread_ = std::thread([this] { Serve(); });
}

SilentRelay::~SilentRelay() {
  stopping_ = true;
  thread_.join();
  close(listener_);
  std::filesystem::remove_all(folder_);
}

std::string SilentRelay::Through(const std::string& address) const {
  std::string through = address;
  const std::size_t host = through.find("host=" + serverFolder_);
  through.replace(host + 5, serverFolder_.size(), folder_.string());
  return through;
}

// Each client's connection is paired with one to the server. Once silent, nothing is read
// any more: what either side sends waits in the sockets.
void SilentRelay::Serve() {
  // Index 0 is the listener. Each accepted connection adds its client socket at an odd index and
  // its server socket at the next even one, and peers at the same index holds the opposite socket.
  std::vector<pollfd> watched{{listener_, POLLIN, 0}};
  std::vector<int> peers{-1};  // the other end of each watched socket
  while (!stopping_) {
    // Once silent, only the listener is polled, so no connection is read again; the dropped
    // sockets stay open, held in peers, until the loop ends.
    if (silent_) watched.resize(1);
    // The 20 ms timeout lets the loop see stopping_ soon after the destructor sets it.
    if (poll(watched.data(), watched.size(), 20) <= 0) continue;
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if ((watched[i].revents & (POLLIN | POLLHUP)) == 0) continue;
      if (i == 0) {
        const int client = accept(listener_, nullptr, nullptr);
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = SocketIn(serverFolder_);
        connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        watched.push_back({client, POLLIN, 0});
        peers.push_back(server);
        watched.push_back({server, POLLIN, 0});
        peers.push_back(client);
        continue;
      }
      const bool fromClient = i % 2 == 1;
      std::string seen;
      // A side that has closed or failed is set to -1, which poll then ignores.
      if (!Pass(watched[i].fd, peers[i], fromClient ? &seen : nullptr)) watched[i].fd = -1;
      if (fromClient && seen.find(marker_) != std::string::npos) silent_ = true;
      // Stops at once, so nothing more is copied in this pass either.
      if (silent_) break;
    }
  }
  // Each client and server socket appears once in peers, so each is closed here once; peers[0] is
  // the listener's -1.
  for (std::size_t i = 1; i < peers.size(); ++i) close(peers[i]);
}

}  // namespace talbreno::testing
