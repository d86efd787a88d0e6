/*
 * Defines the four subcommands of db: create, import, export and copy. Each declares its options
 * and returns a handler that calls the matching function in DatabaseCommands. Option values live
 * in strings held by shared_ptr: the parser writes into them now, and the handler reads them after
 * parsing, once the Define call has returned. DefineDb keeps each subcommand with its handler and
 * runs the one the parser marked as parsed.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/CliLanguage.h"
#include "app/Commands.h"
#include "app/DatabaseCommands.h"
#include "app/DatabaseOption.h"
#include "app/Translation.h"
#include "orbalink/Orbalink.h"

namespace talbreno::app {
namespace {

Handler DefineCreate(CLI::App& command, Console& console) {
  // The parser binds to *path here; the lambda shares ownership, so the string is still there when
  // the handler runs.
  auto path = std::make_shared<std::string>();
  command
      .add_option(Tr("FILE"), *path,
                  Tr("The new database: a file (it must not exist), or a PostgreSQL address whose "
                     "schema holds no store yet"))
      ->required();
  return [path, &console] {
    CreateDatabase(*path);
    console.out << Tr("Created {1}", {orbalink::ShownName(*path)}) << "\n";
    return ExitCode::kDone;
  };
}

// The lines of a file, for the import's progress: read once ahead, a block at a time, which
// costs a small part of the import itself.
std::int64_t LineCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> block(1 << 20);
  std::int64_t lines = 0;
  // read fails on the last, shorter block, but gcount still holds its bytes, so the loop runs once
  // more for them. A 2.5 MiB file makes two full reads and one half read. A last line with no
  // newline is not counted.
  while (in.read(block.data(), std::ssize(block)) || in.gcount() > 0) {
    lines += std::count(block.begin(), block.begin() + in.gcount(), '\n');
  }
  return lines;
}

Handler DefineImport(CLI::App& command, Console& console) {
  auto database = std::make_shared<std::string>();
  auto source = std::make_shared<std::string>();
  DeclareDatabase(command, *database);
  command.add_option("JSONL", *source, Tr("JSON lines to import; standard input when absent or -"));
  // The pointer lets the handler ask the parsed subcommand whether --db was given.
  CLI::App* app = &command;
  return [app, database, source, &console] {
    const std::string path = DatabaseOf(*app, *database);
    ImportCount count;
    // An absent source or "-" reads standard input, whose length is not known ahead, so the
    // progress total is left at 0.
    if (source->empty() || *source == "-") {
      count = ImportItems(path, console.in, Tr("standard input"), console);
    } else {
      std::error_code error;
      // Checked before opening, so that a folder or a pipe is refused with a message instead of
      // being read. A path that cannot be examined is refused the same way.
      if (!std::filesystem::is_regular_file(*source, error)) {
        throw BadInput(Tr("cannot read {1}: not a file", {*source}));
      }
      std::ifstream in(*source, std::ios::binary);
      if (!in) throw BadInput(Tr("cannot read {1}", {*source}));
      // Lines are counted ahead only when progress is shown, which spares a second read of the
      // file otherwise.
      count =
          ImportItems(path, in, *source, console, console.showProgress ? LineCount(*source) : 0);
    }
    console.out << Tr("Imported {1} into {2}", {TrCount("{1} item", "{1} items", count.items),
                                                TrCount("{1} file", "{1} files", count.files)})
                << "\n";
    return ExitCode::kDone;
  };
}

Handler DefineExport(CLI::App& command, Console& console) {
  auto database = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  DeclareDatabase(command, *database);
  command
      .add_option("--file", *file,
                  Tr("Only this file (e.g. ARCHIVEBORDCAISSE, \"DICT FACTURORG\")"))
      ->type_name(Tr("FILE"));
  CLI::App* app = &command;
  return [app, database, file, &console] {
    std::optional<std::string> only;
    // One file is exported only when --file appears on the command line, even if its value is
    // empty.
    if (app->count("--file") > 0) only = *file;
    ExportItems(DatabaseOf(*app, *database), only, console);
    // A write error in the buffered output shows on the stream's state only after the flush.
    // Checking it makes the command fail instead of reporting success.
    console.out.flush();
    if (!console.out) throw std::runtime_error(Tr("cannot write the exported items"));
    return ExitCode::kDone;
  };
}

Handler DefineCopy(CLI::App& command, Console& console) {
  auto source = std::make_shared<std::string>();
  auto target = std::make_shared<std::string>();
  command.add_option(Tr("SOURCE"), *source, Tr("The database to copy: a file or postgresql://..."))
      ->required();
  command
      .add_option(Tr("TARGET"), *target,
                  Tr("Where the copy goes: a new file, or a PostgreSQL address whose schema "
                     "holds no store yet"))
      ->required();
  return [source, target, &console] {
    const CopyCount count = CopyStore(*source, *target, console);
    console.out << Tr("Copied {1} of {2} into {3}",
                      {TrCount("{1} item", "{1} items", count.items),
                       TrCount("{1} file", "{1} files", count.files), orbalink::ShownName(*target)})
                << "\n";
    return ExitCode::kDone;
  };
}

}  // namespace

Handler DefineDb(CLI::App& command, Console& console) {
  // Exactly one subcommand is required, so a bare db is a parse error.
  command.require_subcommand(1);
  std::vector<std::pair<CLI::App*, Handler>> handlers;
  CLI::App* create =
      command.add_subcommand("create", Tr("Make a new database with the run's files"));
  SpeakTheLocalesLanguage(*create);
  handlers.emplace_back(create, DefineCreate(*create, console));
  CLI::App* import = command.add_subcommand(
      "import", Tr("Load items from JSON lines, all or nothing: a bad line names its number"));
  SpeakTheLocalesLanguage(*import);
  handlers.emplace_back(import, DefineImport(*import, console));
  CLI::App* exported =
      command.add_subcommand("export", Tr("Write the items out as JSON lines, by file and key"));
  SpeakTheLocalesLanguage(*exported);
  handlers.emplace_back(exported, DefineExport(*exported, console));
  CLI::App* copy = command.add_subcommand(
      "copy", Tr("Copy a whole store between a file and a PostgreSQL server, all or nothing"));
  SpeakTheLocalesLanguage(*copy);
  handlers.emplace_back(copy, DefineCopy(*copy, console));
  // The handlers are copied into the lambda, and the subcommands are asked in the order they were
  // added. kBadInput is returned only if none of them was parsed.
  return [handlers] {
    for (const auto& [sub, handler] : handlers) {
      if (sub->parsed()) return handler();
    }
    return ExitCode::kBadInput;
  };
}

}  // namespace talbreno::app
