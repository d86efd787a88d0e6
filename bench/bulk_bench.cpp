// Times `talbreno db export` and `talbreno db import` of a département's whole store against
// sqlite3's CSV dump and `.import` of the same items, with the same indexes, side by side:
//   bulk_bench TALBRENO [--invoices N] [--runs R] [--folder DIR]
// TALBRENO is the command to time. The store (N invoices, 1,000,000 by default, with their
// beneficiaries, care plans and funds) is built once into the temporary folder and reused; the
// peer's CSV copy is kept in DIR (/tmp by default). Each run exports both, then imports each export
// into a new database; the medians of R runs (5) are reported with the peak memory of each command.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/DemoStore.h"
#include "bench/Median.h"
#include "orbalink/Items.h"
#include "orbalink/Orbalink.h"
#include "server/Files.h"
#include "server/Server.h"

namespace {

using bench::Median;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string command;
  std::int64_t invoices = 1'000'000;
  int runs = 5;
  fs::path folder = "/tmp";
};

Options ReadOptions(int argc, char** argv) {
  if (argc < 2) throw std::invalid_argument("usage: bulk_bench TALBRENO [--invoices N] [--runs R]");
  Options options;
  options.command = fs::absolute(argv[1]).string();
  for (int i = 2; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
    const std::string value = argv[i + 1];
    if (flag == "--invoices") {
      options.invoices = std::stoll(value);
    } else if (flag == "--runs") {
      options.runs = std::stoi(value);
    } else if (flag == "--folder") {
      options.folder = value;
    } else {
      throw std::invalid_argument("unknown option " + flag);
    }
  }
  if (options.invoices < 12 || options.runs < 1) {
    throw std::invalid_argument("expected --invoices 12 or more and --runs 1 or more");
  }
  return options;
}

// What one command cost: wall time, processor time (the machine being shared, the fairer of
// the two) and the peak resident memory of its process.
struct Cost {
  double seconds = 0;
  double processor = 0;
  long peakKilobytes = 0;
};

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs a shell command line and measures it; it must succeed.
Cost Timed(const std::string& line) {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("failed: " + line);
  }
  return {seconds, Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// The store of a département with invoices invoices, built in a child process once and kept.
fs::path EnsureStore(const Options& options) {
  const std::int64_t unbilled = options.invoices / 50;
  const fs::path path = bench::DemoStorePath(options.invoices, unbilled);
  if (!fs::exists(path)) {
    bench::BuildDemoStoreInChild(path.string(), bench::LargeDemo(options.invoices, unbilled));
  }
  return path;
}

// A CSV field: quoted, its quotes doubled.
std::string Csv(std::string_view text) {
  std::string field = "\"";
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

// The peer's columns beside the item: the values the store indexes, as columns of their own.
constexpr const char* kPeerSchema =
    "CREATE TABLE items(file TEXT NOT NULL, key TEXT NOT NULL, body BLOB NOT NULL, orga TEXT, "
    "periode TEXT, bordereau TEXT, civilaide TEXT, PRIMARY KEY(file, key)) WITHOUT ROWID;"
    "CREATE INDEX by_orga ON items(orga) WHERE orga IS NOT NULL;"
    "CREATE INDEX by_periode ON items(periode) WHERE periode IS NOT NULL;"
    "CREATE INDEX by_bordereau ON items(bordereau) WHERE bordereau IS NOT NULL;"
    "CREATE INDEX by_civilaide ON items(civilaide) WHERE civilaide IS NOT NULL;";

// The store's items as the peer's CSV, with the indexed attributes as columns.
fs::path EnsurePeerCsv(const fs::path& store, const Options& options) {
  const fs::path csv =
      options.folder / ("talbreno-bulk-" + std::to_string(options.invoices) + ".csv");
  if (fs::exists(csv)) return csv;
  std::ofstream out(csv.string() + ".part", std::ios::binary);
  const auto opened = orbalink::Open(store.string());
  opened->InSnapshot([&] {
    for (const std::string& file : opened->FileNames()) {
      opened->VisitItems(file, [&](std::string_view key, std::string_view body) {
        const auto value = [&](long attribute) {
          return Csv(orbalink::AttributeText(body, attribute));
        };
        out << Csv(file) << ',' << Csv(key) << ',' << Csv(body) << ',';
        if (file == "FACTURORG") {
          out << value(server::facturorg::kOrga) << ',' << value(server::facturorg::kPeriode) << ','
              << value(server::facturorg::kBordereau) << ",";
        } else if (file == "ACCORD") {
          out << ",,," << value(server::accord::kCivilAide);
        } else {
          out << ",,,";
        }
        out << "\n";
      });
    }
  });
  out.close();
  fs::rename(csv.string() + ".part", csv);
  return csv;
}

struct Series {
  std::vector<double> seconds;
  std::vector<double> processor;
  long peakKilobytes = 0;
  void Add(const Cost& cost) {
    seconds.push_back(cost.seconds);
    processor.push_back(cost.processor);
    peakKilobytes = std::max(peakKilobytes, cost.peakKilobytes);
  }
};

void Report(const std::string& what, const Series& ours, const Series& peer, double goal) {
  const double ratio = Median(ours.seconds) / Median(peer.seconds);
  const double processorRatio = Median(ours.processor) / Median(peer.processor);
  std::cout << what << ": talbreno " << Median(ours.seconds) << " s (processor "
            << Median(ours.processor) << " s, peak " << ours.peakKilobytes / 1024
            << " MiB), sqlite3 " << Median(peer.seconds) << " s (processor "
            << Median(peer.processor) << " s, peak " << peer.peakKilobytes / 1024
            << " MiB): " << ratio << " x the peer (processor " << processorRatio << " x); goal "
            << goal << " x: " << (ratio <= goal ? "met" : "MISSED") << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ReadOptions(argc, argv);
    const fs::path store = EnsureStore(options);
    const fs::path csv = EnsurePeerCsv(store, options);
    const fs::path work = options.folder / "talbreno-bulk-work";
    fs::create_directories(work);
    const fs::path peerStore = work / "peer.sqlite";
    fs::remove(peerStore);
    Timed("sqlite3 " + Quoted(peerStore) + " '" + kPeerSchema + "' '.import --csv " + csv.string() +
          " items'");
    Series exportOurs, exportPeer, importOurs, importPeer;
    for (int run = 1; run <= options.runs; ++run) {
      const fs::path jsonl = work / "items.jsonl", dump = work / "items.csv";
      exportOurs.Add(
          Timed(options.command + " db export --db " + Quoted(store) + " > " + Quoted(jsonl)));
      exportPeer.Add(Timed("sqlite3 -csv " + Quoted(peerStore) +
                           " 'SELECT * FROM items ORDER BY file, key' > " + Quoted(dump)));
      const fs::path ours = work / "ours.db", peer = work / "peer-import.sqlite";
      orbalink::RemoveStoreFiles(ours);
      fs::remove(peer);
      Timed(options.command + " db create " + Quoted(ours) + " > /dev/null");
      importOurs.Add(Timed(options.command + " db import --db " + Quoted(ours) + " " +
                           Quoted(jsonl) + " > /dev/null"));
      importPeer.Add(Timed("sqlite3 " + Quoted(peer) + " '" + kPeerSchema + "' '.import --csv " +
                           dump.string() + " items'"));
      std::cout << "run " << run << ": export " << exportOurs.seconds.back() << " s / "
                << exportPeer.seconds.back() << " s, import " << importOurs.seconds.back()
                << " s / " << importPeer.seconds.back() << " s\n";
    }
    std::cout << "items: " << fs::file_size(csv) / 1024 / 1024 << " MiB of CSV, store "
              << fs::file_size(store) / 1024 / 1024 << " MiB; medians of " << options.runs
              << " runs\n";
    Report("export", exportOurs, exportPeer, 2.0);
    Report("import", importOurs, importPeer, 1.5);
    fs::remove_all(work);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "bulk_bench: " << error.what() << "\n";
    return 1;
  }
}
