#include <CLI/CLI.hpp>

#include <memory>

#include "app/Commands.h"

namespace talbreno::app {

Handler DefineDemo(CLI::App& command, Console&) {
  auto database = std::make_shared<std::string>("talbreno-demo.db");
  auto output = std::make_shared<std::string>("talbreno-demo.pdf");
  command.add_option("--db", *database, "Demo database file, made when it does not exist")
      ->capture_default_str();
  command.add_option("--output", *output, "The PDF to write")->capture_default_str();
  return []() -> ExitCode {
    throw std::runtime_error(
        "the demo is not available in this build: the demo database and "
        "the archive generation are not part of it yet");
  };
}

}  // namespace talbreno::app
