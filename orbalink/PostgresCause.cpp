#include "orbalink/PostgresCause.h"

#include <algorithm>
#include <cctype>

namespace orbalink::pg {
namespace {

// "5 s", or "250 ms" for a wait shorter than a whole number of seconds.
std::string Duration(std::chrono::milliseconds wait) {
  if (wait.count() % 1000 == 0) return std::to_string(wait.count() / 1000) + " s";
  return std::to_string(wait.count()) + " ms";
}

// libpq decodes a parameter's name as it decodes its value: "pass%77ord" is "password".
std::string Decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escaped = text[i] == '%' && i + 2 < text.size() &&
                         std::isxdigit(static_cast<unsigned char>(text[i + 1])) != 0 &&
                         std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0;
    decoded += escaped
                   ? static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16))
                   : text[i];
    if (escaped) i += 2;
  }
  return decoded;
}

// The parameters after "?" without those holding a secret: the password, and the passphrase
// of the client's key.
std::string WithoutSecretParameters(std::string_view query) {
  std::string kept;
  std::size_t begin = 0;
  while (begin <= query.size()) {
    const std::size_t end = std::min(query.find('&', begin), query.size());
    const std::string_view parameter = query.substr(begin, end - begin);
    const std::string name = Decoded(parameter.substr(0, parameter.find('=')));
    if (name != "password" && name != "sslpassword") {
      kept += std::string(kept.empty() ? "" : "&") + std::string(parameter);
    }
    begin = end + 1;
  }
  return kept;
}

}  // namespace

// As libpq reads a URI: a login and its password end at the first "@" before any "/" (either
// may hold "?" or ":"), and the parameters start at the first "?" after them.
std::string ShownAddress(std::string_view address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return std::string(address);
  std::size_t host = scheme + 3;
  std::string shown(address.substr(0, host));
  const std::size_t credentials = address.find_first_of("@/", host);
  if (credentials != std::string_view::npos && address[credentials] == '@') {
    const std::string_view login = address.substr(host, credentials - host);
    shown += std::string(login.substr(0, login.find(':'))) + "@";
    host = credentials + 1;
  }
  const std::size_t query = address.find('?', host);
  if (query == std::string_view::npos) return shown + std::string(address.substr(host));
  shown += std::string(address.substr(host, query - host));
  const std::string kept = WithoutSecretParameters(address.substr(query + 1));
  return kept.empty() ? shown : shown + "?" + kept;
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
