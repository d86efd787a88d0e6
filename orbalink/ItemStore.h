#pragma once

#include <memory>

#include "orbalink/Orbalink.h"
#include "orbalink/SqlConnection.h"

namespace orbalink {

// The store over an SQL connection whose tables files, items, indexes and entries exist:
// the same files, items, indexes and selections whichever database holds them.
std::shared_ptr<Store> MakeItemStore(std::shared_ptr<sql::Connection> connection);

// Opens a store on a SQLite file (or ":memory:"), making it in a missing or empty file when
// options.makeWhenMissing.
std::shared_ptr<Store> OpenSqliteStore(const std::string& path, const OpenOptions& options);
// Opens a store on a PostgreSQL server, making its tables in the connection's schema when
// they are not there yet and options.makeWhenMissing.
std::shared_ptr<Store> OpenServerStore(const std::string& address, const OpenOptions& options);

}  // namespace orbalink
