#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/ExitCode.h"
#include "data/Database.h"
#include "run/Request.h"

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
  // The file of the "PDF" and "MATRIC" printers; none: DefaultOutput's.
  std::optional<std::filesystem::path> output;
  bool replace = false;                // an output file there already may be replaced
  std::filesystem::path outputFolder;  // where the default output goes; empty: here
  // Run and print everything in a transaction that is then undone: nothing is billed, the
  // statement numbers are provisional, the document goes to a file printer.
  bool preview = false;
  // How long to wait for another run of the same login on the same database to end.
  std::chrono::seconds wait{60};
};

// The file a file printer writes when no --output is given: the period and the kind of run
// in its name ("bordereaux-200206.pdf", "bordereaux-200206-reprint.txt",
// "bordereaux-200206-provisoire.pdf" for a preview), in the current folder.
std::filesystem::path DefaultOutput(const RunRequest& request, const std::string& extension);

// A word of a shell command, quoted when it needs to be.
std::string ShellQuoted(const std::string& word);

// The run as the run library takes it.
run::Request RunOf(const RunRequest& request);

// Fails with a BadInput on the first thing the run cannot take; nothing is opened.
void CheckRequest(const RunRequest& request);

// Checks the request, opens the database and the printers (the spooler's queues and the two
// file printers), hands the funds to the control's Impression and reports how it went: a
// line on the output naming what was printed and where, or on the error stream why nothing
// was.
ExitCode RunStatements(const RunRequest& request, platform::Spooler& spooler, Console& console);

// The same on the system's CUPS scheduler.
ExitCode RunStatements(const RunRequest& request, Console& console);

// The same on a database opened already (request.database only names it in messages), with
// the server's programs as it has them: what a test needs to run the command line's host on a
// store it has prepared.
ExitCode RunStatements(const RunRequest& request, std::shared_ptr<Database> database,
                       platform::Spooler& spooler, Console& console);

}  // namespace talbreno::app
