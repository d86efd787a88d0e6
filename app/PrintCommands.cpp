/*
 * Builds the handlers of the print, reprint, printers and config commands: each Define function
 * declares its options on a CLI11 command and returns a Handler closure that runs after parsing.
 * Print and reprint share DeclareRun and DefineRun: options parse into a shared RunRequest and two
 * shared strings, and the handler then copies the printer and output only when they were given,
 * fills what is still missing from the login's settings, and calls RunStatements. The closures
 * hold shared pointers so that the option targets outlive the Define call, and a pointer to the
 * command so they can ask which options were counted.
 */
#include <CLI/CLI.hpp>

#include <memory>

#include "app/Checks.h"
#include "app/Commands.h"
#include "app/Printers.h"
#include "app/Settings.h"
#include "app/StatementRun.h"
#include "app/Translation.h"
#include "orbalink/Orbalink.h"
#include "platform/PrinterCollection.h"

namespace talbreno::app {
namespace {

// The options print and reprint share; returns the request they fill.
std::shared_ptr<RunRequest> DeclareRun(CLI::App& command, std::shared_ptr<std::string> printer,
                                       std::shared_ptr<std::string> output, bool reprint) {
  // Shared because CLI11 writes into its fields while parsing, after DeclareRun has returned, and
  // the handler closure reads them later.
  auto request = std::make_shared<RunRequest>();
  command
      .add_option("-d,--db", request->database,
                  Tr("Database: a file (it must exist) or a PostgreSQL address (postgresql://...); "
                     "default $TALBRENO_DB, or db in the settings (see `talbreno config`)"))
      ->type_name(Tr("DB"));
  command.add_option("--period", request->period, Tr("Period of the run, YYYYMM"))
      ->type_name(Tr("YYYYMM"))
      ->required();
  command
      .add_option("--entity", request->entity, Tr("Entity code; default entity in the settings"))
      ->type_name(Tr("CODE"));
  command
      .add_option("--activity", request->activity,
                  reprint ? Tr("Activity code: only that activity's statements; without it, "
                               "every activity's, in the order of their first printing")
                          : Tr("Not needed, and it limits nothing: a first printing bills and "
                               "prints every activity of the funds (accepted so that scripts "
                               "that give it still run)"))
      ->type_name(Tr("CODE"));
  // With extra arguments refused, each --fund takes its own value only, so every fund needs its
  // own --fund; the count of funds is not checked here.
  command
      .add_option("--fund", request->funds,
                  Tr("Paying fund code; give --fund once per fund, up to 4"))
      ->type_name(Tr("CODE"))
      ->required()
      ->allow_extra_args(false);
  // The printer and output fill plain strings rather than request fields, so that the handler can
  // copy them only when counted and leave request->printer unset otherwise, which ApplySettings
  // needs to fall back on the printer setting.
  command
      .add_option("-p,--printer", *printer,
                  Tr("Printer name or index (see `talbreno printers`); default printer in the "
                     "settings; without either a terminal offers a menu, and no printer is "
                     "chosen otherwise"))
      ->type_name(Tr("PRINTER"));
  command
      .add_option("-o,--output", *output,
                  Tr("File written by the \"PDF\" and \"MATRIC\" printers (default "
                     "bordereaux-PERIOD.pdf or .txt, bordereaux-PERIOD-reprint.pdf for a "
                     "reprint, in output-folder of the settings or the current folder); - writes "
                     "the standard output"))
      ->type_name(Tr("FILE"));
  // Only print has --preview; a reprint leaves request->preview as the request starts it.
  if (!reprint) {
    command.add_flag(
        "--preview", request->preview,
        Tr("Print the statements as they will print, to the PDF (or MATRIC) file "
           "printer, then undo the run: nothing is billed, the numbers are provisional"));
  }
  command.add_flag("--force", request->replace,
                   Tr("Replace the output file when it exists already (without it the run refuses "
                      "and bills nothing)"));
  // Given through a function because the request holds a std::chrono::seconds, not an int; the
  // validator refuses a negative number before the function runs.
  command
      .add_option_function<int>(
          "--wait", [request](int seconds) { request->wait = std::chrono::seconds(seconds); },
          Tr("Seconds to wait for another run of the same login on this database to end, and "
             "on a PostgreSQL server for another workstation's billing (default 60); then the "
             "run fails"))
      ->type_name(Tr("SECONDS"))
      // The check without its name: the help shows the value's own, not ":NONNEGATIVE".
      ->check(CLI::Validator(CLI::NonNegativeNumber).description(""));
  return request;
}

// What the command line left unsaid, the settings say; the database and the entity must
// come from one or the other.
void ApplySettings(const Settings& settings, RunRequest& request, bool dbGiven, bool entityGiven) {
  // Answers the setting's value, or throws BadInput naming both the option and the setting, e.g.
  // "no --db given, and no db in the settings".
  const auto wanted = [&](const char* name, const char* option) {
    const auto setting = settings.Get(name);
    if (!setting) {
      throw BadInput(
          Tr("no {1} given, and no {2} in the settings (see `talbreno config`)", {option, name}));
    }
    return setting->value;
  };
  if (!dbGiven) request.database = wanted("db", "--db");
  if (!entityGiven) request.entity = wanted("entity", "--entity");
  // The command line wins: the printer setting is taken only when --printer left request.printer
  // unset.
  if (const auto printer = settings.Get("printer"); printer && !request.printer) {
    request.printer = printer->value;
  }
  // Unlike the settings above, output-folder has no option of its own here, so it is taken
  // whenever it is set.
  if (const auto folder = settings.Get("output-folder")) request.outputFolder = folder->value;
}

// The reprint flag chosen here is written into the request only when the handler runs, together
// with the options counted then.
Handler DefineRun(CLI::App& command, Console& console, bool reprint) {
  auto printer = std::make_shared<std::string>();
  auto output = std::make_shared<std::string>();
  auto request = DeclareRun(command, printer, output, reprint);
  CLI::App* app = &command;
  // The console is captured by reference and the command by pointer, so both must outlive the
  // returned Handler.
  return [app, request, printer, output, reprint, &console] {
    request->reprint = reprint;
    if (app->count("--printer") > 0) request->printer = *printer;
    if (app->count("--output") > 0) request->output = *output;
    // The settings are read only when the handler runs; whether --db and --entity were given comes
    // from their counts, not from the values.
    ApplySettings(Settings::OfThisLogin(), *request, app->count("--db") > 0,
                  app->count("--entity") > 0);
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

// Lists the printers as a run would see them; with no period known, the file printers' default
// names carry the translated word for PERIOD.
Handler DefinePrinters(CLI::App& command, Console& console) {
  auto output = std::make_shared<std::string>();
  command
      .add_option("--output", *output, Tr("File the \"PDF\" and \"MATRIC\" printers would write"))
      ->type_name(Tr("FILE"));
  CLI::App* app = &command;
  return [app, output, &console] {
    platform::PrinterSettings settings;
    // What a run writes without --output: its name carries the run's period.
    const std::string period = Tr("PERIOD");
    settings.pdfFile = "bordereaux-" + period + ".pdf";
    settings.textFile = "bordereaux-" + period + ".txt";
    // A given --output is checked before listing, then named by both file printers.
    if (app->count("--output") > 0) {
      CheckOutputFile(*output);
      settings.pdfFile = settings.textFile = *output;
    }
    const std::unique_ptr<platform::Spooler> spooler = platform::CupsSpooler();
    // An unreachable print server is only a warning here: the file printers are still listed and
    // the command ends with kDone.
    if (const auto why = spooler->Unreachable()) {
      console.err << "talbreno: " << Tr("warning: {1}; only the file printers are listed", {*why})
                  << "\n";
    }
    const platform::PrinterCollection printers(*spooler, settings);
    ListPrinters(printers, console.out);
    return ExitCode::kDone;
  };
}

// Declares no options; reports which settings files were read or missing, then every known setting
// with its origin.
Handler DefineConfig(CLI::App& command, Console& console) {
  (void)command;
  return [&console] {
    const Settings settings = Settings::OfThisLogin();
    for (const auto& [file, found] : settings.Files()) {
      console.out << Tr(found ? ToTranslate("read {1}") : ToTranslate("no file {1}"),
                        {file.string()})
                  << "\n";
    }
    // A name with no setting is still listed, as "(not set)".
    for (const char* name : Settings::kNames) {
      const auto setting = settings.Get(name);
      std::string value = setting ? setting->value : std::string();
      // The database's address is shown without its password, as every message shows it.
      if (std::string_view(name) == "db") value = orbalink::ShownName(value);
      console.out << name << " = "
                  << (setting ? value + "  " + Tr("(from {1})", {setting->origin})
                              : std::string(Tr("(not set)")))
                  << "\n";
    }
    return ExitCode::kDone;
  };
}

}  // namespace talbreno::app
