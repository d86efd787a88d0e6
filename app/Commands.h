#pragma once

#include <functional>
#include <vector>

#include "app/Console.h"
#include "app/ExitCode.h"

namespace CLI {
class App;
}

namespace talbreno::app {

using Handler = std::function<ExitCode()>;

// One subcommand: its name, its line of help, what its --help says more, and what declares
// its options on the parser and gives back the handler that runs it once they are parsed.
struct Command {
  const char* name;
  const char* help;
  const char* details;
  std::function<Handler(CLI::App& command, Console& console)> define;
};

// Every subcommand, in the order --help lists them.
const std::vector<Command>& Commands();

Handler DefinePrint(CLI::App& command, Console& console);
Handler DefineReprint(CLI::App& command, Console& console);
Handler DefinePrinters(CLI::App& command, Console& console);
Handler DefineDemo(CLI::App& command, Console& console);
Handler DefineWords(CLI::App& command, Console& console);
Handler DefineDb(CLI::App& command, Console& console);
Handler DefineConfig(CLI::App& command, Console& console);
Handler DefineVerify(CLI::App& command, Console& console);

// Parses the command line, runs the subcommand and returns the process's exit code; every
// failure is one line on the error stream.
int Main(int argc, const char* const* argv, Console& console);

}  // namespace talbreno::app
