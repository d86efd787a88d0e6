#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "orbalink/Orbalink.h"

// What the command line needs of the database server's side.
namespace talbreno::app {

// Opens the database of a command that reads or changes one. A file that does not exist or
// is not a Talbreno database, and a server whose schema holds no store, are bad input naming
// it (nothing is made there); a database that fails is a failure.
// On a server, a transaction waits up to serverWait for another workstation's to end (its
// archive generation may take a while); a file keeps the store's own short wait.
std::shared_ptr<orbalink::Store> OpenExistingStore(
    const std::filesystem::path& path, std::chrono::milliseconds serverWait = orbalink::kBusyWait);

// How long a database server may stay silent: server-timeout in the settings, in seconds,
// or the store's default. A value that is not 1 to 86400 is bad input naming its file.
std::chrono::seconds ServerTimeout();

// Registers the server programs the control's runs execute (the archive generation).
void PrepareStore(orbalink::Store& store);

}  // namespace talbreno::app
