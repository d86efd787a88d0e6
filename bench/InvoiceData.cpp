/*
 * Builds a synthetic invoice file once and reuses it. EnsureInvoices counts the rows of
 * facturorg_rel to decide whether the database at path already holds the requested number. If the
 * table cannot be read, BuildStore writes count invoices into the store's FACTURORG file and
 * BuildRelational writes the same invoices into a SQLite table. Both builders seed mt19937 with
 * 2007 and call MakeInvoice in the same loop order, so the two hold the same data. Each builder
 * commits 20,000 invoices per transaction and reports its progress on stderr.
 */
#include "bench/InvoiceData.h"

#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <stdexcept>

#include "data/DynamicArray.h"
#include "orbalink/Orbalink.h"

namespace bench {
namespace {

// The first four are the run's funds, kRunFunds.
constexpr const char* kFunds[] = {"CPAM75", "MSA75", "CRAMIF", "RSI75",
                                  "CPAM92", "MSA92", "CNRACL", "IRCANTEC"};
constexpr const char* kSurnames[] = {"MARTIN",  "BERNARD",  "DUBOIS",   "THOMAS",  "ROBERT",
                                     "RICHARD", "PETIT",    "DURAND",   "LEROY",   "MOREAU",
                                     "SIMON",   "LAURENT",  "LEFEBVRE", "MICHEL",  "GARCIA",
                                     "DAVID",   "BERTRAND", "ROUX",     "VINCENT", "FOURNIER"};
constexpr const char* kFirstNames[] = {"Marie",     "Jean",  "Pierre",  "Jeanne", "Michel",
                                       "Françoise", "André", "Monique", "René",   "Hélène"};
// Invoices per transaction: 50,000 invoices make batches of 20,000, 20,000 and 10,000.
constexpr long kBatch = 20000;

struct Invoice {
  std::string key, number, fund, period, name, civil, amount, billed;
};

Invoice MakeInvoice(long i, std::mt19937& random) {
  auto pick = [&random](auto& table) {
    // The size expression needs a real array; a pointer would give the wrong count.
    return table[random() % (sizeof(table) / sizeof(table[0]))];
  };
  Invoice invoice;
  char text[64];
  // For i = 42 the key is "F0000042" and the number is "2007-100042".
  std::snprintf(text, sizeof text, "F%07ld", i);
  invoice.key = text;
  invoice.number = "2007-" + std::to_string(100000 + i);
  invoice.fund = pick(kFunds);
  // A month index from 0 to 95 covers eight years: 25 gives "200202".
  const int month = static_cast<int>(random() % 96);
  std::snprintf(text, sizeof text, "%04d%02d", 2000 + month / 12, month % 12 + 1);
  invoice.period = text;
  invoice.name = std::string(pick(kSurnames)) + " " + pick(kFirstNames);
  // A civil number from 100000 to 159999.
  invoice.civil = std::to_string(100000 + random() % 60000);
  // An amount from 20,00 to 919,99, written with a decimal comma, such as "345,07".
  std::snprintf(text, sizeof text, "%ld,%02ld", 20 + static_cast<long>(random() % 900),
                static_cast<long>(random() % 100));
  invoice.amount = text;
  // About 2 % not yet billed.
  if (random() % 50 != 0) invoice.billed = "B" + invoice.period + "-" + std::to_string(i % 977);
  return invoice;
}

// The item as the invoice file holds it: about 300 bytes over twenty attributes.
std::string ItemText(const Invoice& invoice) {
  talbreno::DynamicArray item;
  item.SetValue(1, invoice.number);
  item.SetValue(2, invoice.fund);
  item.SetValue(3, invoice.period);
  item.SetValue(4, invoice.name);
  item.SetValue(5, invoice.civil);
  item.SetValue(6, invoice.amount);
  item.SetValue(7, "12,50");
  item.SetValue(8, "17,83");
  item.SetValue(9, "14610");
  item.SetValue(10, invoice.billed);
  item.SetValue(11, "E01");
  item.SetValue(12, "APA");
  item.SetValue(13, "12 RUE DES LILAS");
  item.SetValue(14, "75012");
  item.SetValue(15, "PARIS");
  item.SetValue(16, "Aide à domicile");
  item.SetValue(17, "SERVICE D'AIDE A DOMICILE DU 12EME ARRONDISSEMENT");
  item.SetValue(18, "0142434445");
  item.SetValue(19, "Heures normales\xFDHeures de dimanche");
  item.SetValue(20, invoice.amount);
  return item.Value();
}

// OK, DONE and ROW all count as success, so step results can be checked with the same call.
void Check(sqlite3* db, int code, const char* doing) {
  if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
    throw std::runtime_error(std::string(doing) + ": " + sqlite3_errmsg(db));
  }
}

void Exec(sqlite3* db, const char* sql) {
  Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql);
}

// -1 when the count cannot be prepared or read, as when the table does not exist yet.
long BuiltCount(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM facturorg_rel", -1, &statement, nullptr) !=
      SQLITE_OK) {
    return -1;
  }
  long count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_finalize(statement);
  return count;
}

void BuildStore(const std::string& path, long count) {
  auto store = orbalink::Open(path);
  store->CreateFile("FACTURORG");
  using orbalink::Field;
  using orbalink::Justification;
  // The three fields given true are the three the relational table indexes: fund, period and
  // billed.
  store->DefineField("FACTURORG", "OrgaFacturOrg", Field{2, Justification::kLeft, true});
  store->DefineField("FACTURORG", "PeriodeFacturOrg", Field{3, Justification::kLeft, true});
  store->DefineField("FACTURORG", "NomPrenomFacturOrg", Field{4});
  store->DefineField("FACTURORG", "CivilAideFacturOrg", Field{5});
  store->DefineField("FACTURORG", "10", Field{10, Justification::kLeft, true});
  auto file = store->OpenFile("FACTURORG");
  // The same seed as BuildRelational, so both builds hold the same invoices.
  std::mt19937 random(2007);
  for (long start = 0; start < count; start += kBatch) {
    store->InTransaction([&] {
      for (long i = start; i < std::min(count, start + kBatch); ++i) {
        const Invoice invoice = MakeInvoice(i, random);
        file->Write(invoice.key, ItemText(invoice));
      }
    });
    // The carriage return rewrites the progress line in place.
    std::fprintf(stderr, "\rstore: %ld invoices", std::min(count, start + kBatch));
  }
  std::fprintf(stderr, "\n");
}

void BuildRelational(sqlite3* db, long count) {
  // WITHOUT ROWID keeps rows in key order, with secondary indexes on billed, orga and periode.
  Exec(db,
       "CREATE TABLE facturorg_rel(key TEXT PRIMARY KEY, number TEXT, orga TEXT, periode TEXT,"
       " nom TEXT, civil TEXT, amount TEXT, billed TEXT, rest BLOB) WITHOUT ROWID;"
       "CREATE INDEX rel_billed ON facturorg_rel(billed);"
       "CREATE INDEX rel_orga ON facturorg_rel(orga);"
       "CREATE INDEX rel_periode ON facturorg_rel(periode);");
  sqlite3_stmt* insert = nullptr;
  Check(db,
        sqlite3_prepare_v2(db, "INSERT INTO facturorg_rel VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)", -1,
                           &insert, nullptr),
        "preparing the insert");
  std::mt19937 random(2007);
  for (long start = 0; start < count; start += kBatch) {
    Exec(db, "BEGIN");
    for (long i = start; i < std::min(count, start + kBatch); ++i) {
      const Invoice invoice = MakeInvoice(i, random);
      // The other attributes travel as one column, so that rows are as big as the items.
      const std::string rest = ItemText(invoice);
      // In the order of parameters ?1 to ?8.
      const std::string* columns[] = {&invoice.key,    &invoice.number, &invoice.fund,
                                      &invoice.period, &invoice.name,   &invoice.civil,
                                      &invoice.amount, &invoice.billed};
      for (int c = 0; c < 8; ++c) {
        // SQLITE_TRANSIENT makes SQLite copy the text, as invoice is destroyed at each iteration.
        sqlite3_bind_text(insert, c + 1, columns[c]->data(), static_cast<int>(columns[c]->size()),
                          SQLITE_TRANSIENT);
      }
      sqlite3_bind_blob(insert, 9, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
      Check(db, sqlite3_step(insert), "inserting a row");
      // Resets the statement so it can be stepped again; the next row's bindings replace these.
      sqlite3_reset(insert);
    }
    Exec(db, "COMMIT");
    std::fprintf(stderr, "\rrelational: %ld rows", std::min(count, start + kBatch));
  }
  std::fprintf(stderr, "\n");
  sqlite3_finalize(insert);
  // Gathers table statistics for SQLite's query planner.
  Exec(db, "ANALYZE facturorg_rel");
}

}  // namespace

void EnsureInvoices(const std::string& path, long count) {
  sqlite3* db = nullptr;
  // sqlite3_open creates the file when it is absent.
  Check(db, sqlite3_open(path.c_str(), &db), "opening the database");
  const long built = BuiltCount(db);
  // Closed before BuildStore opens the same file through the store.
  sqlite3_close(db);
  if (built == count) return;
  // A database holding a different count throws rather than being rebuilt or overwritten.
  if (built >= 0) {
    throw std::runtime_error(path + " holds " + std::to_string(built) + " invoices, not the " +
                             std::to_string(count) + " asked for: remove it or give another path");
  }
  BuildStore(path, count);
  Check(db, sqlite3_open(path.c_str(), &db), "opening the database");
  // The relational table goes into the same file the store was just built in.
  BuildRelational(db, count);
  sqlite3_close(db);
}

}  // namespace bench
