/*
 * Makes libpq addresses and server failures fit to show. ShownAddress removes the password from a
 * URI's login and drops password parameters from its query, reading their names the way libpq
 * decodes them. PlainCause maps a SQLSTATE, first by exact code and then by its two-character
 * class, to one translated sentence that quotes at most the first line of the server's message.
 */
#include "orbalink/PostgresCause.h"

#include <algorithm>
#include <cctype>

#include "base/Translation.h"
#include "orbalink/Waits.h"

namespace orbalink::pg {
namespace {

// libpq decodes a parameter's name as it decodes its value: "pass%77ord" is "password".
std::string Decoded(std::string_view text) {
  // A '%' not followed by two hex digits is kept as it is; two hex digits become one byte, and the
  // loop steps past them.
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
  // Each piece between '&'s is judged by its decoded name, which is the part before '=' or the
  // whole piece when there is none; "sslmode=require&pass%77ord=x" keeps "sslmode=require".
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
  // Without "://" nothing is removed, and the address is returned whole.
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
  // Without a query the host and path are kept as they are; with one, "?" is written only when
  // some parameter is kept.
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
  using talbreno::Tr;
  const std::string database = Tr("the database '{1}'", {server});
  const std::string said = FirstLine(serverMessage);
  // A SQLSTATE's first two characters are its class, so the class tests below catch every code of
  // 08, 28, XX and 58 that no exact test before them names.
  const std::string_view type = sqlState.substr(0, 2);
  // The lock case reports busyWait, formatted by Duration, instead of the server's words.
  if (sqlState == "55P03") {
    return Tr("{1} is locked by another workstation's or process's change (waited {2})",
              {database, Duration(busyWait)});
  }
  if (sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03") {
    return Tr("the database server of {1} is shutting down or restarting ({2})", {database, said});
  }
  if (type == "08") return Tr("the connection to the database server of {1} was lost", {database});
  if (sqlState == "53100") {
    return Tr("the database server's disk is full ({1} cannot grow)", {database});
  }
  // 42501 and the whole of class 28 share one sentence, which quotes the server's first line.
  if (sqlState == "42501" || type == "28") {
    return Tr("the database server refuses access to {1}: {2}", {database, said});
  }
  if (sqlState == "25006") return Tr("{1} is read-only", {database});
  if (sqlState == "40001" || sqlState == "40P01") {
    return Tr("another workstation's change met this one on {1}", {database});
  }
  if (type == "XX") return Tr("{1} is damaged ({2})", {database, said});
  if (type == "58") return Tr("the server failed to read or write {1} ({2})", {database, said});
  // A cause not named here: the server's own words, beside a sentence of ours.
  return Tr("the database server reports: {1}", {said});
}

}  // namespace orbalink::pg
