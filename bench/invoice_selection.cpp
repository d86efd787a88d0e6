// Times the invoice selection sentence of a statement run on a million invoices against the
// hand-written SQL query that does the same on a relational copy of the data, with the same
// indexes, in the same SQLite file. Prints both times, their ratio and the peak memory.
//
//   invoice_selection [database path] [invoice count]
//
// The first run builds the data (a few minutes for a million invoices); later runs reuse it.

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/InvoiceData.h"
#include "data/DynamicArray.h"
#include "orbalink/Orbalink.h"

namespace {

constexpr int kRepeats = 5;

std::string Sentence() {
  std::string sentence = "SSELECT FACTURORG AVEC 10 = \"\" AND AVEC OrgaFacturOrg = \"";
  sentence += bench::kRunFunds[0];
  for (int i = 1; i < 4; ++i) sentence += std::string("\" OR = \"") + bench::kRunFunds[i];
  sentence += std::string("\" AND AVEC PeriodeFacturOrg <= \"") + bench::kRunPeriod +
              "\" PAR PeriodeFacturOrg PAR NomPrenomFacturOrg PAR CivilAideFacturOrg";
  return sentence;
}

std::vector<std::string> SelectWithSentence(orbalink::Store& store) {
  talbreno::DynamicArray query;
  query.SetValue(1, Sentence());
  query.SetValue(2, "FACTURORG");
  query.SetValue(3, "0 1");
  std::int32_t status = 0;
  auto list = store.Select(query.Value(), "", status);
  std::vector<std::string> keys;
  for (long row = 1; row <= list->DCount(); ++row) keys.push_back(list->Value(row, 1));
  return keys;
}

std::vector<std::string> SelectWithSql(sqlite3* db) {
  static const char* sql =
      "SELECT key, number FROM facturorg_rel WHERE billed = '' AND orga IN (?1, ?2, ?3, ?4) "
      "AND periode <= ?5 ORDER BY periode, nom, civil, key";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
  for (int i = 0; i < 4; ++i) {
    sqlite3_bind_text(statement, i + 1, bench::kRunFunds[i], -1, SQLITE_STATIC);
  }
  sqlite3_bind_text(statement, 5, bench::kRunPeriod, -1, SQLITE_STATIC);
  std::vector<std::string> keys;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  return keys;
}

// The median of kRepeats runs after one warm-up run, in milliseconds.
double MedianMs(const std::function<void()>& run) {
  run();
  std::vector<double> times;
  for (int i = 0; i < kRepeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[kRepeats / 2];
}

// The data is built in a child process, so that the peak memory printed here is the
// selection's alone.
void BuildApart(const std::string& path, long count) {
  const pid_t child = fork();
  if (child == 0) {
    try {
      bench::EnsureInvoices(path, count);
      _exit(0);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "building %s: %s\n", path.c_str(), error.what());
      _exit(1);
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("build failed");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 || (argc > 1 && std::string(argv[1]) == "--help")) {
    std::fprintf(stderr, "usage: invoice_selection [database path] [invoice count]\n");
    return 2;
  }
  const std::string path = argc > 1 ? argv[1] : "bench-invoices.db";
  const long count = argc > 2 ? std::stol(argv[2]) : 1000000;
  try {
    BuildApart(path, count);
    auto store = orbalink::Open(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);

    const std::vector<std::string> bySentence = SelectWithSentence(*store);
    const std::vector<std::string> bySql = SelectWithSql(db);
    if (bySentence != bySql) {
      std::fprintf(stderr, "the two selections differ: %zu items against %zu\n", bySentence.size(),
                   bySql.size());
      return 1;
    }
    const double sentenceMs = MedianMs([&] { SelectWithSentence(*store); });
    const double sqlMs = MedianMs([&] { SelectWithSql(db); });
    sqlite3_close(db);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::printf("invoices: %ld, selected: %zu, database file: %.0f MB\n", count, bySentence.size(),
                fileMb);
    std::printf("sentence: %.1f ms   SQL: %.1f ms   ratio: %.2f (median of %d)\n", sentenceMs,
                sqlMs, sentenceMs / sqlMs, kRepeats);
    std::printf("peak memory (resident): %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "invoice_selection: %s\n", error.what());
    return 1;
  }
}
