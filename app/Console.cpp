/*
 * Builds the process's Console. It is interactive only when both stdin and stderr are terminals;
 * progress needs only stderr to be one.
 */
#include "app/Console.h"

#include <unistd.h>

#include <iostream>

namespace talbreno::app {

Console Console::Standard() {
  const bool errTerminal = isatty(STDERR_FILENO) == 1;
  return Console{std::cin, std::cout, std::cerr, errTerminal && isatty(STDIN_FILENO) == 1,
                 errTerminal};
}

}  // namespace talbreno::app
