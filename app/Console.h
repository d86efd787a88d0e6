#pragma once

#include <istream>
#include <ostream>

namespace talbreno::app {

// The command's streams and what they are connected to. Results go to out; messages,
// menus and progress to err, so that out can be piped.
struct Console {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // A person is there to answer: stdin and stderr are terminals.
  bool interactive = false;
  // Progress lines may overwrite each other on err: it is a terminal.
  bool showProgress = false;

  // The process's own streams, with the terminal tests made on them.
  static Console Standard();
};

}  // namespace talbreno::app
