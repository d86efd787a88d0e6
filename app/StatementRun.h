#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/ExitCode.h"

namespace talbreno::platform {
class Spooler;
}

namespace talbreno::app {

// One run of the control as the command line hands it over.
struct RunRequest {
  std::filesystem::path database;
  std::string period;  // "yyyymm"
  std::string entity;
  std::string activity;  // empty: every activity (a first printing bills every one anyway)
  std::vector<std::string> funds;  // one to four
  bool reprint = false;
  std::optional<std::string> printer;  // a name or an index; none: ask, or choose none
  // On the collection's own "PDF" file printer, even when a spooler queue is named "PDF" too.
  bool onPdfFilePrinter = false;
  std::optional<std::filesystem::path> output;  // the file of the "PDF" and "MATRIC" printers
  // How long to wait for another run of the same login on the same database to end.
  std::chrono::seconds wait{60};
};

// Fails with a BadInput on the first thing the run cannot take; nothing is opened.
void CheckRequest(const RunRequest& request);

// Checks the request, opens the database and the printers (the spooler's queues and the two
// file printers), hands the funds to the control's Impression and reports how it went: a
// line on the output naming what was printed and where, or on the error stream why nothing
// was.
ExitCode RunStatements(const RunRequest& request, platform::Spooler& spooler, Console& console);

// The same on the system's CUPS scheduler.
ExitCode RunStatements(const RunRequest& request, Console& console);

}  // namespace talbreno::app
