#pragma once

#include <optional>
#include <string>
#include <vector>

namespace talbreno::app {

// What the command line sees of a run. The control skips failing steps and reports nothing
// to its host, so the host's own collaborators keep the first failure for the exit code.
struct RunLog {
  bool printerChosen = false;
  std::vector<std::string> messages;   // message boxes, "title: text"
  std::optional<std::string> failure;  // the first database or printer failure
  int statements = 0;
  int pages = 0;
  // The statements the archive generation wrote, in printing order: the invoices on them are
  // billed whether or not they reach paper, so a failed run names them for the reprint.
  std::vector<std::string> archived;
  // The archive generation ran, but the storage failed under its commit: whether its
  // statements were archived and their invoices billed shows only when the database is next
  // opened.
  bool billingUnknown = false;
  // The document reached its printer or file whole (its EndDoc returned).
  bool delivered = false;

  void Fail(const std::string& what) {
    if (!failure) failure = what;
  }
};

}  // namespace talbreno::app
