/*
 * Declares the --db option that several commands share, and resolves which database a command
 * uses.
 */
#include "app/DatabaseOption.h"

#include <CLI/CLI.hpp>

#include "app/ExitCode.h"
#include "app/Settings.h"
#include "app/Translation.h"

namespace talbreno::app {

void DeclareDatabase(CLI::App& command, std::string& database) {
  command
      .add_option("-d,--db", database,
                  Tr("Database: a file (it must exist) or a PostgreSQL address (postgresql://...); "
                     "default $TALBRENO_DB, or db in the settings (see `talbreno config`)"))
      ->type_name(Tr("DB"));
}

std::string DatabaseOf(const CLI::App& command, const std::string& given) {
  // count tells whether --db was given at all, so even an empty --db value is used as it stands.
  // Only when --db is absent do the login's settings decide.
  if (command.count("--db") > 0) return given;
  const auto setting = Settings::OfThisLogin().Get("db");
  if (!setting) {
    throw BadInput(
        Tr("no {1} given, and no {2} in the settings (see `talbreno config`)", {"--db", "db"}));
  }
  return setting->value;
}

}  // namespace talbreno::app
