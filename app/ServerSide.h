#pragma once

#include <filesystem>
#include <memory>

#include "orbalink/Orbalink.h"

// What the command line needs of the database server's side.
namespace talbreno::app {

// Opens the database of a command that reads or changes one. A file that does not exist or
// is not a Talbreno database is bad input naming it; a database that fails is a failure.
std::shared_ptr<orbalink::Store> OpenExistingStore(const std::filesystem::path& path);

// Registers the server programs the control's runs execute (the archive generation).
void PrepareStore(orbalink::Store& store);

}  // namespace talbreno::app
