// Times the archive generation against the selection it follows: a database of --invoices
// invoices (1,000,000 by default) of which the last --selected (20,000) are unbilled; the
// control's selection sentence picks them, then GENEREARCHIVETALBRENO bills them, committed
// as the control's Execute commits it. Each of --runs runs (5) works on a fresh copy of the
// database, so the database file can be reused; each time's best is reported:
//   archive_generation_bench [--invoices N] [--selected M] [--runs R] [--database PATH]
// The database is built first when PATH does not exist (in a child process, so that the
// peak memory reported is the run's own).

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "bench/DemoStore.h"
#include "data/DynamicArray.h"
#include "data/GenerationRequest.h"
#include "data/WorkItems.h"
#include "server/Server.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::int64_t invoices = 1'000'000;
  std::int64_t selected = 20'000;
  int runs = 5;
  std::string database;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
    const std::string value = argv[++i];
    if (flag == "--invoices")
      options.invoices = std::stoll(value);
    else if (flag == "--selected")
      options.selected = std::stoll(value);
    else if (flag == "--runs")
      options.runs = std::stoi(value);
    else if (flag == "--database")
      options.database = value;
    else
      throw std::invalid_argument("unknown option " + flag);
  }
  if (options.invoices < 12 || options.selected < 1 || options.selected > options.invoices ||
      options.runs < 1) {
    throw std::invalid_argument("expected 12 <= invoices, 1 <= selected <= invoices, runs >= 1");
  }
  if (options.database.empty()) {
    options.database = bench::DemoStorePath(options.invoices, options.selected);
  }
  return options;
}

long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

std::string SelectionSentence(const std::vector<std::string>& funds, const std::string& period) {
  std::string sentence =
      "SSELECT FACTURORG AVEC 10 = \"\" AND AVEC OrgaFacturOrg = \"" + funds[0] + "\"";
  for (std::size_t f = 1; f < 4; ++f) sentence += " OR = \"" + funds[f] + "\"";
  return sentence + " AND AVEC PeriodeFacturOrg <= \"" + period +
         "\" PAR PeriodeFacturOrg PAR NomPrenomFacturOrg PAR CivilAideFacturOrg";
}

// Detail rows of a record: between the "#3" and "#4" markers.
long DetailRows(const talbreno::DynamicArray& record) {
  long rows = 0;
  bool inside = false;
  for (long a = 1; a <= record.DCount(); ++a) {
    const std::string row = record.Value(a);
    if (row == "#4") break;
    if (inside) ++rows;
    if (row == "#3") inside = true;
  }
  return rows;
}

struct Timing {
  double selection = 0;
  double generation = 0;
  long statements = 0;
  long rows = 0;
};

Timing Measure(orbalink::Store& store) {
  const auto funds = server::DemoFunds();
  const std::string period = "200206";
  std::int32_t status = 0;

  const auto start = Clock::now();
  talbreno::DynamicArray query;
  query.SetValue(1, SelectionSentence(funds, period));
  query.SetValue(2, "FACTURORG");
  query.SetValue(3, "0 1");
  const auto list = store.Select(query.Value(), "", status);
  const auto selected = Clock::now();

  const auto tempo = store.OpenFile(talbreno::workitems::kFile);
  tempo->Write(talbreno::workitems::SelectionKey("BENCH"),
               talbreno::workitems::JoinSelection(*list));
  const talbreno::GenerationRequest generation{
      "BENCH", server::kDemoEntity, period, {funds[0], funds[1], funds[2], funds[3]}};
  talbreno::DynamicArray request;
  request.SetValue(1, "P");
  request.SetValue(2, generation.CommandLine());
  store.Execute(request.Value(), "", status);
  const auto generated = Clock::now();

  Timing timing;
  timing.selection = std::chrono::duration<double>(selected - start).count();
  timing.generation = std::chrono::duration<double>(generated - selected).count();
  const auto workList = tempo->Read(talbreno::workitems::StatementListKey("BENCH"));
  timing.statements = workList->DCount(1);
  for (long s = 1; s <= workList->DCount(1); ++s) {
    timing.rows += DetailRows(*store.OpenFile("ARCHIVEBORDCAISSE")->Read(workList->Value(1, s)));
  }
  return timing;
}

// One measured run on a copy of the database, which is removed afterwards.
Timing MeasureOnCopy(const Options& options) {
  const std::string copy = options.database + ".run";
  std::filesystem::copy_file(options.database, copy,
                             std::filesystem::copy_options::overwrite_existing);
  Timing timing;
  {
    auto store = orbalink::Open(copy);
    server::RegisterPrograms(*store);
    timing = Measure(*store);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy + suffix);
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ReadOptions(argc, argv);
    if (!std::filesystem::exists(options.database)) {
      bench::BuildDemoStoreInChild(options.database,
                                   bench::LargeDemo(options.invoices, options.selected));
    }
    const long rssBefore = StatusKilobytes("VmRSS");
    Timing best;
    for (int run = 1; run <= options.runs; ++run) {
      const Timing timing = MeasureOnCopy(options);
      std::cout << "run " << run << ": selection " << timing.selection << " s, generation "
                << timing.generation << " s (" << timing.generation / timing.selection << " x)\n";
      // Each time at its best, the machine's noise being what it least adds to either.
      if (run == 1) best = timing;
      best.selection = std::min(best.selection, timing.selection);
      best.generation = std::min(best.generation, timing.generation);
    }
    std::cout << "invoices billed:     " << best.rows << "\n"
              << "statements written:  " << best.statements << " (" << best.rows << " rows)\n"
              << "selection, best:    " << best.selection << " s\n"
              << "generation, best:   " << best.generation << " s ("
              << best.generation / best.selection << " x the selection; goal under 3)\n"
              << "per statement row:   " << best.generation * 1e6 / static_cast<double>(best.rows)
              << " us\n"
              << "memory: rss before " << rssBefore << " kB, peak " << StatusKilobytes("VmHWM")
              << " kB\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "archive_generation_bench: " << error.what() << "\n";
    return 1;
  }
}
