#include <CLI/CLI.hpp>

#include <memory>

#include "app/Checks.h"
#include "app/Commands.h"
#include "app/Printers.h"
#include "app/StatementRun.h"
#include "platform/PrinterCollection.h"

namespace talbreno::app {
namespace {

// The options print and reprint share; returns the request they fill.
std::shared_ptr<RunRequest> DeclareRun(CLI::App& command, std::shared_ptr<std::string> printer,
                                       std::shared_ptr<std::string> output, bool reprint) {
  auto request = std::make_shared<RunRequest>();
  command
      .add_option("-d,--db", request->database,
                  "Database file (it must exist); default $TALBRENO_DB")
      ->envname("TALBRENO_DB")
      ->required();
  command.add_option("--period", request->period, "Period of the run, YYYYMM")->required();
  command.add_option("--entity", request->entity, "Entity code")->required();
  command.add_option("--activity", request->activity,
                     reprint ? "Activity code: only that activity's statements; without it, "
                               "every activity's, in the order of their first printing"
                             : "Not needed, and it limits nothing: a first printing bills and "
                               "prints every activity of the funds (accepted so that scripts "
                               "that give it still run)");
  command
      .add_option("--fund", request->funds, "Paying fund code; give --fund once per fund, up to 4")
      ->required()
      ->allow_extra_args(false);
  command.add_option("-p,--printer", *printer,
                     "Printer name or index (see `talbreno printers`); without it a terminal "
                     "offers a menu, and no printer is chosen otherwise");
  command.add_option("-o,--output", *output,
                     "File written by the \"PDF\" and \"MATRIC\" printers (default "
                     "bordereaux-PERIOD.pdf or .txt, bordereaux-PERIOD-reprint.pdf for a "
                     "reprint); - writes the standard output");
  if (!reprint) {
    command.add_flag("--preview", request->preview,
                     "Print the statements as they will print, to the PDF (or MATRIC) file "
                     "printer, then undo the run: nothing is billed, the numbers are provisional");
  }
  command.add_flag("--force", request->replace,
                   "Replace the output file when it exists already (without it the run refuses "
                   "and bills nothing)");
  command
      .add_option_function<int>(
          "--wait", [request](int seconds) { request->wait = std::chrono::seconds(seconds); },
          "Seconds to wait for another run of the same login on this database to end "
          "(default 60); then the run fails")
      ->check(CLI::NonNegativeNumber);
  return request;
}

Handler DefineRun(CLI::App& command, Console& console, bool reprint) {
  auto printer = std::make_shared<std::string>();
  auto output = std::make_shared<std::string>();
  auto request = DeclareRun(command, printer, output, reprint);
  CLI::App* app = &command;
  return [app, request, printer, output, reprint, &console] {
    request->reprint = reprint;
    if (app->count("--printer") > 0) request->printer = *printer;
    if (app->count("--output") > 0) request->output = *output;
    return RunStatements(*request, console);
  };
}

}  // namespace

Handler DefinePrint(CLI::App& command, Console& console) {
  return DefineRun(command, console, false);
}

Handler DefineReprint(CLI::App& command, Console& console) {
  return DefineRun(command, console, true);
}

Handler DefinePrinters(CLI::App& command, Console& console) {
  auto output = std::make_shared<std::string>();
  command.add_option("--output", *output, "File the \"PDF\" and \"MATRIC\" printers would write");
  CLI::App* app = &command;
  return [app, output, &console] {
    platform::PrinterSettings settings;
    // What a run writes without --output: its name carries the run's period.
    settings.pdfFile = "bordereaux-PERIOD.pdf";
    settings.textFile = "bordereaux-PERIOD.txt";
    if (app->count("--output") > 0) {
      CheckOutputFile(*output);
      settings.pdfFile = settings.textFile = *output;
    }
    const std::unique_ptr<platform::Spooler> spooler = platform::CupsSpooler();
    const platform::PrinterCollection printers(*spooler, settings);
    ListPrinters(printers, console.out);
    return ExitCode::kDone;
  };
}

}  // namespace talbreno::app
