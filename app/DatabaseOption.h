#pragma once

#include <string>

namespace CLI {
class App;
}

namespace talbreno::app {

// The database of a command that only reads or adds items comes, like a run's, from --db,
// TALBRENO_DB or the settings, so that a clerk who set it once never types it.
void DeclareDatabase(CLI::App& command, std::string& database);

// The database command names: --db when given, else the settings'; a BadInput when neither.
std::string DatabaseOf(const CLI::App& command, const std::string& given);

}  // namespace talbreno::app
