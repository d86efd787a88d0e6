#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Commands.h"
#include "app/DatabaseCommands.h"
#include "app/Settings.h"

namespace talbreno::app {
namespace {

// The database of an import or export comes, like a run's, from --db, TALBRENO_DB or the
// settings, so that a clerk who set it once never types it.
void DeclareDatabase(CLI::App& command, std::string& database) {
  command.add_option("-d,--db", database,
                     "Database file (it must exist); default $TALBRENO_DB, or db in the settings "
                     "(see `talbreno config`)");
}

std::string DatabaseOf(const CLI::App& command, const std::string& given) {
  if (command.count("--db") > 0) return given;
  const auto setting = Settings::OfThisLogin().Get("db");
  if (!setting) throw BadInput("no --db given, and no db in the settings (see `talbreno config`)");
  return setting->value;
}

Handler DefineCreate(CLI::App& command, Console& console) {
  auto path = std::make_shared<std::string>();
  command.add_option("FILE", *path, "The new database file (it must not exist)")->required();
  return [path, &console] {
    CreateDatabase(*path);
    console.out << "Created " << *path << "\n";
    return ExitCode::kDone;
  };
}

Handler DefineImport(CLI::App& command, Console& console) {
  auto database = std::make_shared<std::string>();
  auto source = std::make_shared<std::string>();
  DeclareDatabase(command, *database);
  command.add_option("JSONL", *source, "JSON lines to import; standard input when absent or -");
  CLI::App* app = &command;
  return [app, database, source, &console] {
    const std::string path = DatabaseOf(*app, *database);
    ImportCount count;
    if (source->empty() || *source == "-") {
      count = ImportItems(path, console.in, "standard input");
    } else {
      std::error_code error;
      if (!std::filesystem::is_regular_file(*source, error)) {
        throw BadInput("cannot read " + *source + ": not a file");
      }
      std::ifstream in(*source, std::ios::binary);
      if (!in) throw BadInput("cannot read " + *source);
      count = ImportItems(path, in, *source);
    }
    console.out << "Imported " << count.items << " items into " << count.files << " files\n";
    return ExitCode::kDone;
  };
}

Handler DefineExport(CLI::App& command, Console& console) {
  auto database = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  DeclareDatabase(command, *database);
  command.add_option("--file", *file,
                     "Only this file (e.g. ARCHIVEBORDCAISSE, \"DICT FACTURORG\")");
  CLI::App* app = &command;
  return [app, database, file, &console] {
    std::optional<std::string> only;
    if (app->count("--file") > 0) only = *file;
    ExportItems(DatabaseOf(*app, *database), only, console.out);
    console.out.flush();
    if (!console.out) throw std::runtime_error("cannot write the exported items");
    return ExitCode::kDone;
  };
}

}  // namespace

Handler DefineDb(CLI::App& command, Console& console) {
  command.require_subcommand(1);
  std::vector<std::pair<CLI::App*, Handler>> handlers;
  CLI::App* create = command.add_subcommand("create", "Make a new database with the run's files");
  handlers.emplace_back(create, DefineCreate(*create, console));
  CLI::App* import = command.add_subcommand(
      "import", "Load items from JSON lines, all or nothing: a bad line names its number");
  handlers.emplace_back(import, DefineImport(*import, console));
  CLI::App* exported =
      command.add_subcommand("export", "Write the items out as JSON lines, by file and key");
  handlers.emplace_back(exported, DefineExport(*exported, console));
  return [handlers] {
    for (const auto& [sub, handler] : handlers) {
      if (sub->parsed()) return handler();
    }
    return ExitCode::kBadInput;
  };
}

}  // namespace talbreno::app
