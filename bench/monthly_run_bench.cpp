// Times the whole monthly run as a clerk starts it, `talbreno print` (selection, archive
// generation, PDF to a file), against a peer written by hand in Python doing the same work
// (bench/monthly_run_peer.py: SQLite with indexes, ReportLab) and against the floor
// (bench/monthly_run_floor.cpp: the store's reads and writes and a minimal PDF, nothing
// laid out), side by side in one run:
//   monthly_run_bench [--sizes 1000,20000,100000] [--invoices 1000000] [--runs 5]
//                     [--large-runs 3] [--keep]
// For each size, a store of --invoices invoices whose last `size` are unbilled is built once
// (in a child process) and exported once to the peer's relational database; every run then
// works on fresh copies of both, so each bills the same invoices. Sizes from 100,000 on are
// run --large-runs times. Times are medians of the whole command's wall time (what the clerk
// waits for) and of its processor time (the machine may be shared); the memory is the peak
// resident memory of the talbreno process. The databases are removed at the end unless
// --keep is given.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ChildCommand.h"
#include "bench/DemoStore.h"
#include "bench/Median.h"
#include "server/Server.h"

namespace fs = std::filesystem;

namespace {

using bench::Median;

constexpr const char* kPeriod = "200206";

// Goals printed beside the figures.
constexpr double kRatioGoal = 4;               // the peer's time over ours, at least
constexpr double kFloorGoal = 2;               // our time over the floor's, at most
constexpr double kFlatGoal = 1.2;              // the dearest per-invoice cost over the cheapest
constexpr double kBytesPerInvoiceGoal = 1024;  // our peak memory per invoice billed, at most,
constexpr double kLeastMemoryGoalMiB = 64;     // or this much for a small run

constexpr const char* kUsage =
    "usage: monthly_run_bench [--sizes 1000,20000,100000] [--invoices 1000000] [--runs 5]\n"
    "                         [--large-runs 3] [--keep]\n"
    "Times talbreno print against the peer and the floor on stores of --invoices invoices,\n"
    "the last of each size unbilled; --large-runs for sizes from 100,000 on; --keep keeps\n"
    "the stores.\n";

struct Options {
  std::vector<std::int64_t> sizes = {1'000, 20'000, 100'000};
  std::int64_t invoices = 1'000'000;
  int runs = 5;
  int largeRuns = 3;
  bool keep = false;
  bool help = false;
};

std::vector<std::int64_t> ReadSizes(const std::string& list) {
  std::vector<std::int64_t> sizes;
  std::stringstream in(list);
  for (std::string size; std::getline(in, size, ',');) sizes.push_back(std::stoll(size));
  return sizes;
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--keep" || flag == "--help") {
      (flag == "--keep" ? options.keep : options.help) = true;
      continue;
    }
    if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
    const std::string value = argv[++i];
    if (flag == "--sizes")
      options.sizes = ReadSizes(value);
    else if (flag == "--invoices")
      options.invoices = std::stoll(value);
    else if (flag == "--runs")
      options.runs = std::stoi(value);
    else if (flag == "--large-runs")
      options.largeRuns = std::stoi(value);
    else
      throw std::invalid_argument("unknown option " + flag);
  }
  for (const std::int64_t size : options.sizes) {
    if (size < 1 || size > options.invoices) {
      throw std::invalid_argument("every size must be between 1 and --invoices");
    }
  }
  if (options.sizes.empty() || options.runs < 1 || options.largeRuns < 1) {
    throw std::invalid_argument("expected at least one size and one run");
  }
  return options;
}

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string PeerScript() {
  return TALBRENO_BENCH_DIR "/monthly_run_peer.py";
}

void RemoveDatabase(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal", "-talbreno.lock"}) {
    fs::remove(path + suffix);
  }
}

void Check(const bench::CommandCost& cost, const std::string& what) {
  if (cost.exitCode != 0) {
    throw std::runtime_error(what + " failed (exit " + std::to_string(cost.exitCode) +
                             "): " + cost.err + cost.out);
  }
}

// The peer's database: the store's items, exported by the command line and loaded into the
// peer's tables, once per store.
void EnsurePeerDatabase(const std::string& store, const std::string& peer) {
  if (fs::exists(peer)) return;
  RemoveDatabase(peer + ".building");
  const std::string pipeline = Quoted(TALBRENO_COMMAND) + " db export --db " + Quoted(store) +
                               " | /usr/bin/python3 " + Quoted(PeerScript()) + " load " +
                               Quoted(peer + ".building");
  const bench::CommandCost cost =
      bench::RunCommand({"/bin/bash", "-c", "set -o pipefail; " + pipeline});
  Check(cost, "exporting " + store + " to the peer");
  fs::rename(peer + ".building", peer);
  std::cout << "exported " << store << " to " << peer << " in " << cost.wallSeconds << " s"
            << std::endl;
}

std::vector<std::string> FundArguments() {
  std::vector<std::string> arguments;
  for (const std::string& fund : server::DemoFunds()) {
    arguments.push_back("--fund");
    arguments.push_back(fund);
  }
  return arguments;
}

// One command on a fresh copy of database; the copy and the document go afterwards.
bench::CommandCost RunOnCopy(const std::string& database, std::vector<std::string> command,
                             const std::string& copy, const std::string& document) {
  fs::copy_file(database, copy, fs::copy_options::overwrite_existing);
  // The kernel writes the copy's gigabyte back for seconds after copy_file returns: on a
  // two-core machine that takes a core from whichever command is timed next, all the more
  // as the bench runs under nice. Written back first, it is no command's cost.
  ::sync();
  for (std::string& argument : command) {
    if (argument == "COPY") argument = copy;
    if (argument == "DOCUMENT") argument = document;
  }
  bench::CommandCost cost = bench::RunCommand(command);
  Check(cost, command[0]);
  if (!fs::exists(document)) throw std::runtime_error(command[0] + " wrote no " + document);
  RemoveDatabase(copy);
  fs::remove(document);
  return cost;
}

std::vector<std::string> OurCommand() {
  std::vector<std::string> command = {TALBRENO_COMMAND, "print", "--db",     "COPY",
                                      "--period",       kPeriod, "--entity", server::kDemoEntity,
                                      "--printer",      "PDF",   "--output", "DOCUMENT"};
  for (std::string& argument : FundArguments()) command.push_back(std::move(argument));
  return command;
}

std::vector<std::string> FloorCommand() {
  std::vector<std::string> command = {TALBRENO_FLOOR_COMMAND, "COPY", "DOCUMENT", kPeriod};
  for (const std::string& fund : server::DemoFunds()) command.push_back(fund);
  return command;
}

std::vector<std::string> PeerCommand() {
  std::vector<std::string> command = {
      "/usr/bin/python3", PeerScript(),        "run",      "--db",    "COPY", "--period", kPeriod,
      "--entity",         server::kDemoEntity, "--output", "DOCUMENT"};
  for (std::string& argument : FundArguments()) command.push_back(std::move(argument));
  return command;
}

// "Printed 12 statements (54 pages) to ...": the statements and pages, to check that both
// printed the same document.
std::string Printed(const std::string& out) {
  const std::size_t start = out.rfind("Printed ");
  if (start == std::string::npos) return "?";
  return out.substr(start + 8, out.find(" to ", start) - start - 8);
}

struct SizeResult {
  std::int64_t billed = 0;
  double ourWall = 0, ourCpu = 0, peerWall = 0, peerCpu = 0, floorWall = 0, floorCpu = 0;
  double peakKiB = 0;
};

SizeResult MeasureSize(const Options& options, std::int64_t size) {
  const std::string store = bench::DemoStorePath(options.invoices, size);
  if (!fs::exists(store)) {
    bench::BuildDemoStoreInChild(store, bench::LargeDemo(options.invoices, size));
  }
  const std::string peer = store + ".peer.db";
  EnsurePeerDatabase(store, peer);

  const std::string scratch =
      (fs::temp_directory_path() / ("talbreno-monthly-" + std::to_string(getpid()))).string();
  const int runs = size >= 100'000 ? options.largeRuns : options.runs;
  std::vector<double> ourWall, ourCpu, peerWall, peerCpu, floorWall, floorCpu, peak;
  for (int run = 1; run <= runs; ++run) {
    // The order turns each run, so that none always finds another's pages cached.
    bench::CommandCost ours, theirs, floor;
    for (int turn = 0; turn < 3; ++turn) {
      switch ((turn + run) % 3) {
        case 0:
          ours = RunOnCopy(store, OurCommand(), scratch + ".db", scratch + ".pdf");
          break;
        case 1:
          theirs = RunOnCopy(peer, PeerCommand(), scratch + ".peer.db", scratch + ".peer.pdf");
          break;
        default:
          floor = RunOnCopy(store, FloorCommand(), scratch + ".floor.db", scratch + ".floor.pdf");
      }
    }
    if (Printed(ours.out) != Printed(theirs.out)) {
      throw std::runtime_error("the two documents differ: ours " + Printed(ours.out) +
                               ", the peer's " + Printed(theirs.out));
    }
    std::printf(
        "%7lld invoices, run %d: ours %.3f s (cpu %.3f s, %ld KiB), peer %.3f s (cpu %.3f "
        "s), floor %.3f s (cpu %.3f s, %ld KiB); %s\n",
        static_cast<long long>(size), run, ours.wallSeconds, ours.cpuSeconds, ours.peakKiB,
        theirs.wallSeconds, theirs.cpuSeconds, floor.wallSeconds, floor.cpuSeconds, floor.peakKiB,
        Printed(ours.out).c_str());
    std::fflush(stdout);
    ourWall.push_back(ours.wallSeconds);
    ourCpu.push_back(ours.cpuSeconds);
    peerWall.push_back(theirs.wallSeconds);
    peerCpu.push_back(theirs.cpuSeconds);
    floorWall.push_back(floor.wallSeconds);
    floorCpu.push_back(floor.cpuSeconds);
    peak.push_back(static_cast<double>(ours.peakKiB));
  }
  if (!options.keep) {
    fs::remove(store);
    fs::remove(peer);
  }
  return {size,
          Median(ourWall),
          Median(ourCpu),
          Median(peerWall),
          Median(peerCpu),
          Median(floorWall),
          Median(floorCpu),
          *std::max_element(peak.begin(), peak.end())};
}

const char* Verdict(bool met) {
  return met ? "met" : "MISSED";
}

void Report(const Options& options, const std::vector<SizeResult>& results) {
  std::printf(
      "\nmonthly run on %lld invoices, medians (%d runs, %d from 100,000 on); wall time of the "
      "whole command, processor time in brackets\n",
      static_cast<long long>(options.invoices), options.runs, options.largeRuns);
  std::printf("%8s %19s %19s %19s %10s %11s %12s %12s %10s %10s\n", "billed", "ours s", "peer s",
              "floor s", "peer/ours", "ours/floor", "ours us/inv", "peer us/inv", "peak MiB",
              "B/invoice");
  double cheapest = 0, dearest = 0, cheapestCpu = 0, dearestCpu = 0;
  for (const SizeResult& r : results) {
    const auto billed = static_cast<double>(r.billed);
    const double perInvoice = r.ourWall * 1e6 / billed;
    const double bytes = r.peakKiB * 1024 / billed;
    std::printf(
        "%8lld %8.3f (%7.3f) %8.3f (%7.3f) %8.3f (%7.3f) %10.2f %11.2f %12.1f %12.1f %10.1f "
        "%10.0f\n",
        static_cast<long long>(r.billed), r.ourWall, r.ourCpu, r.peerWall, r.peerCpu, r.floorWall,
        r.floorCpu, r.peerWall / r.ourWall, r.ourWall / r.floorWall, perInvoice,
        r.peerWall * 1e6 / billed, r.peakKiB / 1024, bytes);
    const double memoryGoal =
        std::max(kBytesPerInvoiceGoal * billed, kLeastMemoryGoalMiB * 1048576);
    std::printf(
        "%8s goal peer/ours >= %.0f: %s (cpu %.2f); goal peak at most %.0f B/invoice or %.0f "
        "MiB: %s\n",
        "", kRatioGoal, Verdict(r.peerWall / r.ourWall >= kRatioGoal), r.peerCpu / r.ourCpu,
        kBytesPerInvoiceGoal, kLeastMemoryGoalMiB, Verdict(r.peakKiB * 1024 <= memoryGoal));
    std::printf("%8s goal ours/floor <= %.0f: %s (cpu %.2f)\n", "", kFloorGoal,
                Verdict(r.ourWall / r.floorWall <= kFloorGoal), r.ourCpu / r.floorCpu);
    cheapest = cheapest == 0 ? perInvoice : std::min(cheapest, perInvoice);
    dearest = std::max(dearest, perInvoice);
    const double cpuPerInvoice = r.ourCpu / billed;
    cheapestCpu = cheapestCpu == 0 ? cpuPerInvoice : std::min(cheapestCpu, cpuPerInvoice);
    dearestCpu = std::max(dearestCpu, cpuPerInvoice);
  }
  if (results.size() > 1) {
    const SizeResult& first = results.front();
    const SizeResult& last = results.back();
    // Processor time too: the wall time of a small run is mostly the start's fixed cost.
    std::printf(
        "per-invoice cost, dearest over cheapest: %.2f, in processor time %.2f (goal within "
        "%.0f%%: %s)\n",
        dearest / cheapest, dearestCpu / cheapestCpu, (kFlatGoal - 1) * 100,
        Verdict(dearest / cheapest <= kFlatGoal));
    std::printf(
        "peak memory from %lld to %lld invoices: %.0f bytes per further invoice\n",
        static_cast<long long>(first.billed), static_cast<long long>(last.billed),
        (last.peakKiB - first.peakKiB) * 1024 / static_cast<double>(last.billed - first.billed));
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ReadOptions(argc, argv);
    if (options.help) {
      std::cout << kUsage;
      return 0;
    }
    // Both commands report in English, which is how their last lines are compared.
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<SizeResult> results;
    for (const std::int64_t size : options.sizes) results.push_back(MeasureSize(options, size));
    Report(options, results);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "monthly_run_bench: " << error.what() << "\n";
    return 1;
  }
}
