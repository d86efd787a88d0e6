#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/Checks.h"
#include "app/Commands.h"
#include "app/StatementRun.h"
#include "app/Translation.h"
#include "orbalink/Orbalink.h"
#include "server/Server.h"

namespace talbreno::app {
namespace {

// The run the demo prints: every demo fund for the last month of invoices.
constexpr const char* kDemoActivity = "AM";

std::string LastPeriod(const server::DemoOptions& options) {
  const int first = std::stoi(options.firstPeriod.substr(0, 4)) * 12 +
                    std::stoi(options.firstPeriod.substr(4, 2)) - 1;
  const int last = first + static_cast<int>(options.months) - 1;
  const int month = last % 12 + 1;
  return std::to_string(last / 12) + (month < 10 ? "0" : "") + std::to_string(month);
}

// Built beside its place and moved there once complete, so that an interrupted build never
// leaves a half-made demo database for the next demo to take as made.
void BuildDemo(const std::filesystem::path& path, const server::DemoOptions& options) {
  const std::filesystem::path work = path.string() + ".part";
  orbalink::RemoveStoreFiles(work);
  try {
    server::BuildDemoDatabase(work.string(), options);
    const auto sides = orbalink::SideFiles(work);
    if (std::any_of(sides.begin(), sides.end(),
                    [](const auto& side) { return std::filesystem::exists(side); })) {
      throw std::runtime_error(Tr("the demo database {1} was not closed cleanly", {work.string()}));
    }
    std::filesystem::rename(work, path);
  } catch (...) {
    orbalink::RemoveStoreFiles(work);
    throw;
  }
}

// On a server the demo is made in one transaction, so an interrupted build leaves nothing; an
// empty store takes it, one holding files is left as it is. making is told before the build.
// True when it was made.
bool MakeDemoOnServer(const std::filesystem::path& address, const server::DemoOptions& options,
                      const std::function<void()>& making = {}) {
  const std::shared_ptr<orbalink::Store> store = orbalink::Open(address.string());
  if (!store->FileNames().empty()) return false;
  if (making) making();
  server::BuildDemoDatabase(*store, options);
  return true;
}

// The demo database alone, its invoices unbilled, for trying a month's preview, print and
// reprint by hand. One that exists may be billed already: it is not taken for a new one.
ExitCode MakeDemo(const std::filesystem::path& database, Console& console) {
  if (orbalink::IsServerAddress(database.string())) {
    if (!MakeDemoOnServer(database, server::DemoOptions())) {
      throw BadInput(
          Tr("the database {1} holds a store already; the demo is made only in an "
             "empty one",
             {orbalink::ShownName(database.string())}));
    }
    console.out << orbalink::ShownName(database.string()) << "\n";
    return ExitCode::kDone;
  }
  CheckOutputFile(database);
  if (std::filesystem::exists(database)) {
    throw BadInput(Tr("the demo database {1} exists already; remove it to make it afresh",
                      {database.string()}));
  }
  BuildDemo(database, server::DemoOptions());
  console.out << database.string() << "\n";
  return ExitCode::kDone;
}

ExitCode RunDemo(const std::filesystem::path& database, const std::filesystem::path& output,
                 Console& console) {
  if (output == database) {
    throw BadInput(Tr("the demo's PDF and its database are both {1}", {output.string()}));
  }
  CheckOutputFile(output, database);
  const server::DemoOptions options;
  const bool onServer = orbalink::IsServerAddress(database.string());
  if (!onServer) CheckOutputFile(database);
  const auto sayMaking = [&] {
    console.err << "talbreno: "
                << Tr("making the demo database {1}", {orbalink::ShownName(database.string())})
                << "\n";
  };
  bool create = false;
  if (onServer) {
    create = MakeDemoOnServer(database, options, sayMaking);
  } else if (!std::filesystem::exists(database)) {
    create = true;
    sayMaking();
    BuildDemo(database, options);
  }
  RunRequest request;
  request.database = database;
  request.period = LastPeriod(options);
  request.entity = server::kDemoEntity;
  request.activity = kDemoActivity;
  request.funds = server::DemoFunds();
  request.onPdfFilePrinter = true;
  request.output = output;
  // The demo's PDF is its own: a second demo replaces it, or says there is nothing left.
  request.replace = true;
  const ExitCode code = RunStatements(request, console);
  if (code == ExitCode::kNothingPrinted && !create) {
    console.err << "talbreno: "
                << Tr("the invoices of the demo database {1} are billed already; remove it to "
                      "run the demo afresh",
                      {orbalink::ShownName(database.string())})
                << "\n";
  }
  return code;
}

}  // namespace

Handler DefineDemo(CLI::App& command, Console& console) {
  auto database = std::make_shared<std::string>("talbreno-demo.db");
  auto output = std::make_shared<std::string>("talbreno-demo.pdf");
  command
      .add_option(
          "--db", *database,
          Tr("Demo database: a file, or a PostgreSQL address (postgresql://...), made when it does "
             "not exist or is empty"))
      ->type_name(Tr("DB"))
      ->capture_default_str();
  command.add_option("--output", *output, Tr("The PDF to write; - writes the standard output"))
      ->type_name(Tr("FILE"))
      ->capture_default_str();
  auto makeOnly = std::make_shared<bool>(false);
  command.add_flag("--make-only", *makeOnly,
                   Tr("Only make the demo database, its invoices unbilled, and print nothing: "
                      "for trying print --preview, print and reprint on it; ends with its path"));
  return [database, output, makeOnly, &console] {
    return *makeOnly ? MakeDemo(*database, console) : RunDemo(*database, *output, console);
  };
}

}  // namespace talbreno::app
