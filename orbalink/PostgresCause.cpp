#include "orbalink/PostgresCause.h"

namespace orbalink::pg {
namespace {

// "5 s", or "250 ms" for a wait shorter than a whole number of seconds.
std::string Duration(std::chrono::milliseconds wait) {
  if (wait.count() % 1000 == 0) return std::to_string(wait.count() / 1000) + " s";
  return std::to_string(wait.count()) + " ms";
}

std::string WithoutPasswordParameter(std::string address) {
  const std::size_t at = address.find("password=");
  if (at == std::string::npos) return address;
  const std::size_t end = address.find('&', at);
  // The separator before it goes too, so the address stays well formed.
  const std::size_t from =
      at > 0 && (address[at - 1] == '&' || address[at - 1] == '?') && end == std::string::npos
          ? at - 1
          : at;
  address.erase(from, end == std::string::npos ? std::string::npos : end + 1 - from);
  return address;
}

}  // namespace

std::string ShownAddress(std::string_view address) {
  std::string shown(address);
  const std::size_t scheme = shown.find("://");
  if (scheme != std::string::npos) {
    const std::size_t authority = scheme + 3;
    const std::size_t at = shown.find('@', authority);
    const std::size_t path = shown.find_first_of("/?", authority);
    if (at != std::string::npos && (path == std::string::npos || at < path)) {
      const std::size_t colon = shown.find(':', authority);
      if (colon != std::string::npos && colon < at) shown.erase(colon, at - colon);
    }
  }
  return WithoutPasswordParameter(std::move(shown));
}

std::string FirstLine(std::string_view message) {
  std::string line(message.substr(0, message.find('\n')));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

std::string PlainCause(std::string_view sqlState, const std::string& server,
                       std::chrono::milliseconds busyWait, std::string_view serverMessage) {
  const std::string database = "the database '" + server + "'";
  const std::string_view type = sqlState.substr(0, 2);
  if (sqlState == "55P03") {
    return database + " is locked by another workstation's or process's change (waited " +
           Duration(busyWait) + ")";
  }
  if (sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03") {
    return "the database server of " + database + " is shutting down or restarting (" +
           FirstLine(serverMessage) + ")";
  }
  if (type == "08") return "the connection to the database server of " + database + " was lost";
  if (sqlState == "53100")
    return "the database server's disk is full (" + database + " cannot grow)";
  if (sqlState == "42501" || type == "28") {
    return "the database server refuses access to " + database + ": " + FirstLine(serverMessage);
  }
  if (sqlState == "25006") return database + " is read-only";
  if (sqlState == "40001" || sqlState == "40P01") {
    return "another workstation's change met this one on " + database;
  }
  if (type == "XX") return database + " is damaged (" + FirstLine(serverMessage) + ")";
  if (type == "58") {
    return "the server failed to read or write " + database + " (" + FirstLine(serverMessage) + ")";
  }
  return FirstLine(serverMessage);
}

}  // namespace orbalink::pg
