#include "app/StatementRun.h"

#include <stdexcept>

#include "app/Checks.h"
#include "app/ConsolePlatform.h"
#include "app/Printers.h"
#include "app/ProgressControl.h"
#include "app/ServerSide.h"
#include "app/WatchedDatabase.h"
#include "control/Variables.h"
#include "orbalink/Orbalink.h"
#include "platform/PrinterCollection.h"

namespace talbreno::app {
namespace {

std::string Counted(int count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

platform::PrinterSettings Settings(const RunRequest& request) {
  platform::PrinterSettings settings;
  if (request.output) settings.pdfFile = settings.textFile = *request.output;
  return settings;
}

// The funds as elements 1 to 4 of the query object, the unused ones empty.
DynamicArray FundList(const std::vector<std::string>& funds) {
  DynamicArray list;
  for (std::size_t i = 0; i < 4; ++i) {
    list.SetValue(static_cast<long>(i) + 1, i < funds.size() ? funds[i] : "");
  }
  return list;
}

std::string Where(const platform::PrinterCollection& printers,
                  const platform::PrinterSettings& settings) {
  const std::vector<std::string> names = printers.Names();
  const std::size_t current = printers.CurrentIndex();
  // The collection ends with its two file printers: "PDF", then "MATRIC".
  if (current + 2 == names.size()) return std::filesystem::absolute(settings.pdfFile).string();
  if (current + 1 == names.size()) return std::filesystem::absolute(settings.textFile).string();
  return "printer " + names[current];
}

ExitCode Report(const RunLog& log, const RunRequest& request, const std::string& where,
                Console& console) {
  if (log.failure) {
    console.err << "talbreno: " << *log.failure << "\n";
    return ExitCode::kFailure;
  }
  // The utility has said so already.
  if (!log.printerChosen) return ExitCode::kNothingPrinted;
  // The message box has been shown.
  if (!log.messages.empty()) return ExitCode::kNothingPrinted;
  if (log.statements == 0) {
    console.err << "talbreno: nothing printed: no "
                << (request.reprint ? "archived statement" : "statement") << " of entity "
                << request.entity << ", activity " << request.activity << " for these funds in "
                << request.period << "\n";
    return ExitCode::kNothingPrinted;
  }
  console.out << "Printed " << Counted(log.statements, "statement") << " ("
              << Counted(log.pages, "page") << ") to " << where << "\n";
  return ExitCode::kDone;
}

}  // namespace

void CheckRequest(const RunRequest& request) {
  CheckPeriod(request.period);
  CheckCode("entity", request.entity);
  CheckCode("activity", request.activity);
  CheckFunds(request.funds);
  CheckExistingDatabase(request.database);
  if (request.output) CheckOutputFile(*request.output, request.database);
}

ExitCode RunStatements(const RunRequest& request, Console& console) {
  CheckRequest(request);
  const std::unique_ptr<platform::Spooler> spooler = platform::CupsSpooler();
  return RunStatements(request, *spooler, console);
}

ExitCode RunStatements(const RunRequest& request, platform::Spooler& spooler, Console& console) {
  CheckRequest(request);
  const platform::PrinterSettings settings = Settings(request);
  platform::PrinterCollection printers(spooler, settings);
  std::optional<std::int16_t> chosen;
  if (request.printer) chosen = ResolvePrinter(printers.Names(), *request.printer);
  // The collection ends with its two file printers: "PDF", then "MATRIC".
  if (request.onPdfFilePrinter) chosen = static_cast<std::int16_t>(printers.Names().size() - 2);

  const std::shared_ptr<orbalink::Store> store = OpenExistingStore(request.database);
  PrepareStore(*store);

  // One command is one session of the control: the run state starts fresh and goes with it.
  Variables::Reset();
  RunLog log;
  ConsolePlatform host(printers, console, log, chosen);
  ProgressControl control(host, console, log);
  control.W_Periode = request.period;
  control.W_Entite = request.entity;
  control.W_Act = request.activity;
  control.W_Reprise = request.reprint;
  control.TheDatabase(std::make_shared<WatchedDatabase>(store, log));
  DynamicArray funds = FundList(request.funds);
  try {
    control.Impression(funds);
  } catch (const std::exception& failure) {
    // Only the opening of the run's files fails back to the host: nothing was printed.
    Variables::Reset();
    throw std::runtime_error("cannot open the run's files in " + request.database.string() + ": " +
                             failure.what());
  }
  control.EndProgress();
  Variables::Reset();
  return Report(log, request, Where(printers, settings), console);
}

}  // namespace talbreno::app
