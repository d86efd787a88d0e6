// Times the monthly run (selection, archive generation, PDF to a file) on the embedded store
// and on a PostgreSQL server side by side, and four workstations billing four funds at once
// on the server against one workstation billing the four:
//   scripts/with-postgres build/bench/shared_database_bench [--invoices 1000000]
//       [--billed 20000] [--runs 3]
// The server is the one $TALBRENO_TEST_PG names (scripts/with-postgres starts a private one
// on a Unix socket). A store of --invoices invoices, the last --billed unbilled, is built
// once into a file (as the other benchmarks do), copied once into a database of the server
// with `talbreno db copy`, and every run works on a fresh copy of each: the file copied, the
// server's database made from the loaded one as a template. The four workstations run as
// four system accounts when the benchmark runs as root (their work items and run locks are
// their own), each on one fund. Times are medians of wall time: what the clerks wait for.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ChildCommand.h"
#include "bench/DemoStore.h"
#include "bench/Median.h"
#include "server/Server.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPeriod = "200206";
constexpr double kServerGoal = 2;         // the server's time over the file's, at most
constexpr double kWorkstationGoal = 1.5;  // four workstations' time over one's, at most
// Accounts the four workstations run as, when the benchmark may choose.
const char* const kAccounts[] = {"nobody", "daemon", "bin", "sys"};

struct Options {
  std::int64_t invoices = 1'000'000;
  std::int64_t billed = 20'000;
  int runs = 3;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--invoices") {
      options.invoices = std::stoll(value);
    } else if (flag == "--billed") {
      options.billed = std::stoll(value);
    } else if (flag == "--runs") {
      options.runs = std::stoi(value);
    } else {
      throw std::invalid_argument("unknown option " + flag);
    }
  }
  if (options.billed < 1 || options.billed > options.invoices || options.runs < 1) {
    throw std::invalid_argument("expected 1 <= --billed <= --invoices and --runs >= 1");
  }
  return options;
}

std::string Server() {
  const char* address = std::getenv("TALBRENO_TEST_PG");
  if (address == nullptr) {
    throw std::runtime_error("no server: run the benchmark through scripts/with-postgres");
  }
  return address;
}

// The server's address with another database in place of the one it names.
std::string OnDatabase(const std::string& database) {
  std::string address = Server();
  const std::size_t slash = address.find('/', address.find("://") + 3);
  const std::size_t query = address.find('?', slash);
  return address.replace(slash + 1, query - slash - 1, database);
}

bench::CommandCost Checked(const bench::CommandCost& cost, const std::string& what) {
  if (cost.exitCode != 0) {
    throw std::runtime_error(what + " failed (exit " + std::to_string(cost.exitCode) +
                             "): " + cost.err + cost.out);
  }
  return cost;
}

void Psql(const std::string& sql, const std::string& database = "postgres") {
  Checked(
      bench::RunCommand({"psql", "-q", "-v", "ON_ERROR_STOP=1", OnDatabase(database), "-c", sql}),
      "psql " + sql);
}

std::vector<std::string> Print(const std::string& database, const std::vector<std::string>& funds,
                               const std::string& output, const std::string& account = "") {
  std::vector<std::string> command;
  if (!account.empty()) command = {"runuser", "-u", account, "--"};
  for (const char* word : {TALBRENO_COMMAND, "print", "--db"}) command.emplace_back(word);
  for (const std::string& word :
       {database, std::string("--period"), std::string(kPeriod), std::string("--entity"),
        std::string(server::kDemoEntity), std::string("--printer"), std::string("PDF"),
        std::string("--output"), output}) {
    command.push_back(word);
  }
  for (const std::string& fund : funds) {
    command.emplace_back("--fund");
    command.push_back(fund);
  }
  return command;
}

// "Printed 12 statements (54 pages) to ...": how many statements.
int Statements(const std::string& out) {
  const std::size_t at = out.rfind("Printed ");
  return at == std::string::npos ? 0 : std::stoi(out.substr(at + 8));
}

class Bench {
 public:
  explicit Bench(const Options& options)
      : options_(options),
        store_(bench::DemoStorePath(options.invoices, options.billed)),
        loaded_("bench_" + std::to_string(options.invoices) + "_" + std::to_string(options.billed)),
        folder_(fs::temp_directory_path() / ("talbreno-shared-" + std::to_string(getpid()))) {
    fs::create_directories(folder_);
    fs::permissions(folder_, fs::perms::all);
  }
  ~Bench() { fs::remove_all(folder_); }

  void Prepare() {
    if (!fs::exists(store_)) {
      bench::BuildDemoStoreInChild(store_, bench::LargeDemo(options_.invoices, options_.billed));
    }
    Psql("DROP DATABASE IF EXISTS " + loaded_);
    Psql("CREATE DATABASE " + loaded_);
    const bench::CommandCost copy =
        Checked(bench::RunCommand({TALBRENO_COMMAND, "db", "copy", store_, OnDatabase(loaded_)}),
                "db copy");
    std::printf("copied %s to the server in %.1f s\n", store_.c_str(), copy.wallSeconds);
    // The server's statistics, and no autovacuum of the loaded tables during the runs.
    Psql("VACUUM ANALYZE", loaded_);
  }

  double OnFile() {
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    const std::string copy = (folder_ / "run.db").string();
    fs::copy_file(store_, copy, fs::copy_options::overwrite_existing);
    sync();
    const bench::CommandCost cost = Checked(
        bench::RunCommand(Print(copy, server::DemoFunds(), (folder_ / "file.pdf").string())),
        "the run on the file");
    Expect(Statements(cost.out), "the file's run");
    for (const char* suffix : {"", "-wal", "-shm", "-talbreno.lock"}) fs::remove(copy + suffix);
    return cost.wallSeconds;
  }

  double OnServer() {
    FreshServerCopy();
    const bench::CommandCost cost =
        Checked(bench::RunCommand(Print(OnDatabase("bench_run"), server::DemoFunds(),
                                        (folder_ / "server.pdf").string())),
                "the run on the server");
    Expect(Statements(cost.out), "one workstation on the server");
    return cost.wallSeconds;
  }

  double FourWorkstations() {
    FreshServerCopy();
    const std::vector<std::string> funds = server::DemoFunds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::future<bench::CommandCost>> runs;
    for (std::size_t i = 0; i < funds.size(); ++i) {
      const std::string account = getuid() == 0 ? kAccounts[i % std::size(kAccounts)] : "";
      const std::string output = (folder_ / ("workstation" + std::to_string(i) + ".pdf")).string();
      runs.push_back(std::async(std::launch::async, [=] {
        return bench::RunCommand(Print(OnDatabase("bench_run"), {funds[i]}, output, account));
      }));
    }
    int statements = 0;
    for (auto& run : runs) statements += Statements(Checked(run.get(), "a workstation").out);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Expect(statements, "four workstations");
    return wall;
  }

 private:
  void FreshServerCopy() {
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
    Psql("DROP DATABASE IF EXISTS bench_run");
    // A file copy, then a checkpoint and the system's sync: a database copied through the
    // server's log (its default) would still be written out while the run is timed.
    Psql("CREATE DATABASE bench_run TEMPLATE " + loaded_ + " STRATEGY FILE_COPY");
    Psql("CHECKPOINT");
    sync();
  }

  // Every kind of run prints the statements the first one printed.
  void Expect(int statements, const std::string& who) {
    if (statements_ == 0) statements_ = statements;
    if (statements != statements_ || statements == 0) {
      throw std::runtime_error(who + " printed " + std::to_string(statements) +
                               " statements, the first run " + std::to_string(statements_));
    }
  }

  Options options_;
  std::string store_;
  std::string loaded_;
  fs::path folder_;
  int statements_ = 0;
};

const char* Verdict(bool met) {
  return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ReadOptions(argc, argv);
    Bench bench(options);
    bench.Prepare();
    std::vector<double> file, server, four;
    for (int run = 1; run <= options.runs; ++run) {
      // The order turns each run, so no kind always finds the machine's caches warm.
      for (int turn = 0; turn < 3; ++turn) {
        switch ((turn + run) % 3) {
          case 0:
            file.push_back(bench.OnFile());
            break;
          case 1:
            server.push_back(bench.OnServer());
            break;
          default:
            four.push_back(bench.FourWorkstations());
        }
      }
      std::printf("run %d: file %.2f s, server %.2f s, four workstations on the server %.2f s\n",
                  run, file.back(), server.back(), four.back());
      std::fflush(stdout);
    }
    const double f = bench::Median(file), s = bench::Median(server), w = bench::Median(four);
    std::printf(
        "\nmonthly run, %lld invoices, %lld to bill, medians of %d runs:\n"
        "  SQLite file                          %7.2f s\n"
        "  PostgreSQL, one workstation          %7.2f s   server/file %.2f (goal <= %.1f: %s)\n"
        "  PostgreSQL, four workstations        %7.2f s   four/one    %.2f (goal <= %.1f: %s)\n",
        static_cast<long long>(options.invoices), static_cast<long long>(options.billed),
        options.runs, f, s, s / f, kServerGoal, Verdict(s / f <= kServerGoal), w, w / s,
        kWorkstationGoal, Verdict(w / s <= kWorkstationGoal));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "shared_database_bench: " << error.what() << "\n";
    return 1;
  }
}
