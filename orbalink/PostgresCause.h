#pragma once

#include <chrono>
#include <string>
#include <string_view>

// What a PostgreSQL failure means, in the words a clerk reads on one line.
namespace orbalink::pg {

// The address as it may be shown: a password in it (user:secret@, password=secret) is left
// out.
std::string ShownAddress(std::string_view address);

// The cause of a failed statement from its SQLSTATE: "the database server 'X' is locked by
// another workstation (waited 5 s)"; serverMessage, the server's own words, quoted after a
// sentence of ours for the causes this function does not name itself. In the locale's
// language (base/Translation.h).
std::string PlainCause(std::string_view sqlState, const std::string& server,
                       std::chrono::milliseconds busyWait, std::string_view serverMessage);

// libpq's first line of a connection failure, without its "connection to server ... failed:"
// preamble repeated and without trailing blanks.
std::string FirstLine(std::string_view message);

}  // namespace orbalink::pg
