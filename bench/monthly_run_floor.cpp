// The least the monthly run can cost on this machine, for bench/monthly_run_bench to measure
// ours against:
//   monthly_run_floor STORE OUTPUT PERIOD FUND...
// On a store made by the benchmarks it reads the unbilled invoices of the funds up to the
// period (one read each, through the index of attribute 10), groups them by fund and
// activity and sorts each group by name, writes one record per statement, rewrites each
// invoice with its statement's key and moves its index entry, commits with synchronous FULL,
// then prints the rows with a minimal PDF writer, 25 to a page. No layout, no checks, no
// words: what is left is the store's reads and writes and the pages' bytes, which any run
// must pay.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "bench/FloorPdf.h"

namespace {

// Bodies are split into 1-based attributes by kAttributeMark: attribute n is the text after the
// (n-1)th mark. kValueMark splits the values inside one attribute, as Row does.
constexpr char kAttributeMark = '\xFE';
constexpr char kValueMark = '\xFD';
// These are attribute numbers within an invoice body. kStatement is both the attribute rewritten
// with the statement key and the attribute whose index entries pick out unbilled invoices, by an
// empty value.
constexpr long kName = 2, kFund = 3, kPeriod = 4, kActivity = 6, kStatement = 10, kNet = 15;
// This is the count of invoice rows on a page before Print calls EndPage; the total line is not
// counted.
constexpr std::size_t kRowsPerPage = 25;

// Key, body, name and net are filled by ReadUnbilled. statement stays empty until WriteStatements
// sets it, and MarkBilled reads it.
struct Invoice {
  std::string key;
  std::string body;
  std::string name;
  long long net = 0;
  std::string statement;
};

// This owns one prepared statement and finalizes it on destruction, hence no copies. Binds use
// SQLITE_STATIC, so the bound bytes must outlive the Step or Run that uses them. Every caller
// binds from strings alive through Run.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int n, std::int64_t value) {
    sqlite3_bind_int64(statement_, n, value);
    return *this;
  }
  Statement& Bind(int n, std::string_view text) {
    sqlite3_bind_text(statement_, n, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  Statement& BindBlob(int n, std::string_view bytes) {
    sqlite3_bind_blob(statement_, n, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    return *this;
  }
  // True for a row and false when done. Any other result, such as busy, throws with the
  // connection's message.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
      throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(statement_)));
    }
    return result == SQLITE_ROW;
  }
  // This is for statements without rows. The reset lets the same statement be rebound and run
  // again in a loop. Bindings are kept, but each caller rebinds every parameter.
  void Run() {
    Step();
    sqlite3_reset(statement_);
  }
  std::int64_t Integer(int n) { return sqlite3_column_int64(statement_, n); }
  // The view points into SQLite's buffer and lasts only until the next Step or reset. ReadUnbilled
  // copies what it keeps before stepping again.
  std::string_view Column(int n) {
    return {static_cast<const char*>(sqlite3_column_blob(statement_, n)),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, n))};
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
}

// Looks up the id of the named row in files. A missing name throws, which ends main before any
// transaction starts.
std::int64_t FileId(sqlite3* db, const char* name) {
  Statement find(db, "SELECT id FROM files WHERE name = ?1");
  find.Bind(1, name);
  if (!find.Step()) throw std::runtime_error(std::string("no file ") + name);
  return find.Integer(0);
}

// Where attribute number attribute (1-based) of body begins and ends.
std::pair<std::size_t, std::size_t> AttributeSpan(std::string_view body, long attribute) {
  // For "A\xFEB\xFEC" and attribute 2, the loop finds the mark at 1, so begin is 2. The end is the
  // mark at 3, giving the span {2,3}, "B". Asking past the last attribute gives {size,size}: an
  // empty span at the end.
  std::size_t begin = 0;
  for (long n = 1; n < attribute; ++n) {
    begin = body.find(kAttributeMark, begin);
    if (begin == std::string_view::npos) return {body.size(), body.size()};
    ++begin;
  }
  const std::size_t end = body.find(kAttributeMark, begin);
  return {begin, end == std::string_view::npos ? body.size() : end};
}

std::string_view Attribute(std::string_view body, long attribute) {
  const auto [begin, end] = AttributeSpan(body, attribute);
  return body.substr(begin, end - begin);
}

// This pads the body with marks until the attribute exists, then replaces only that attribute's
// text. For "A\xFEB" (count 2) and attribute 4, two marks are appended. The span of 4 is then
// {5,5}, so the value lands at the end.
std::string WithAttribute(const std::string& body, long attribute, std::string_view value) {
  std::string out = body;
  long count = 1 + static_cast<long>(std::count(body.begin(), body.end(), kAttributeMark));
  for (; count < attribute; ++count) out += kAttributeMark;
  const auto [begin, end] = AttributeSpan(out, attribute);
  return out.replace(begin, end - begin, value);
}

// Formats with '.' between thousands and ',' before the cents. For 123456789, units "1234567" gets
// a dot at 4 and then at 1, giving "1.234.567,89". Inserting from the right keeps the earlier
// positions valid.
std::string Amount(long long cents) {
  std::string units = std::to_string(cents / 100);
  for (int at = static_cast<int>(units.size()) - 3; at > 0; at -= 3) units.insert(at, ".");
  char decimals[4];
  std::snprintf(decimals, sizeof decimals, "%02lld", cents % 100);
  return units + "," + decimals;
}

using Groups = std::map<std::pair<std::size_t, std::string>, std::vector<Invoice>>;

Groups ReadUnbilled(sqlite3* db, std::int64_t invoices, const std::vector<std::string>& funds,
                    const std::string& period) {
  // The index entries of attribute kStatement with an empty value are the unbilled invoices. The
  // join fetches their bodies in key order, one read each.
  Statement select(
      db,
      "SELECT i.key, i.body FROM entries e JOIN items i ON i.file = e.file AND i.key = "
      "e.key WHERE e.file = ?1 AND e.attribute = ?2 AND e.value = X'' ORDER BY e.key");
  select.Bind(1, invoices).Bind(2, std::int64_t{kStatement});
  Groups groups;
  while (select.Step()) {
    const std::string_view body = select.Column(1);
    // Invoices of other funds are skipped. Periods compare as strings, so they must share one
    // width, for example 200206 against 200205.
    const auto fund = std::find(funds.begin(), funds.end(), Attribute(body, kFund));
    if (fund == funds.end() || Attribute(body, kPeriod) > period) continue;
    Invoice invoice{std::string(select.Column(0)),
                    std::string(body),
                    std::string(Attribute(body, kName)),
                    std::stoll(std::string(Attribute(body, kNet))),
                    {}};
    // The group key is the fund's position on the command line, then the activity. The map
    // therefore orders statements by fund as given, then by activity.
    groups[{static_cast<std::size_t>(fund - funds.begin()),
            std::string(Attribute(body, kActivity))}]
        .push_back(std::move(invoice));
  }
  return groups;
}

std::string Row(const Invoice& invoice) {
  return invoice.key + kValueMark + invoice.name + kValueMark + Amount(invoice.net);
}

// One statement per group, its rows sorted by name; returns the statements' keys.
std::vector<std::string> WriteStatements(sqlite3* db, std::int64_t archive, Groups& groups,
                                         const std::vector<std::string>& funds,
                                         const std::string& period) {
  Statement insert(db, "INSERT INTO items(file, key, body) VALUES (?1, ?2, ?3)");
  std::vector<std::string> keys;
  for (auto& [group, invoices] : groups) {
    // The key breaks ties between equal names, so statement order is the same on every run.
    std::sort(invoices.begin(), invoices.end(), [](const Invoice& a, const Invoice& b) {
      return std::tie(a.name, a.key) < std::tie(b.name, b.key);
    });
    char number[16];
    // The statement number is the 1-based position in map order, zero-padded to six digits. With
    // activity "A1", fund "F" and period "200206", the first group is "55A1F200206000001".
    std::snprintf(number, sizeof number, "%06zu", keys.size() + 1);
    const std::string key = "55" + group.second + funds[group.first] + period + number;
    std::string record = key;
    for (Invoice& invoice : invoices) {
      record += kAttributeMark + Row(invoice);
      // This records the key for MarkBilled and leaves the sorted order in place for Print.
      invoice.statement = key;
    }
    insert.Bind(1, archive).Bind(2, key).BindBlob(3, record).Run();
    keys.push_back(key);
  }
  return keys;
}

void MarkBilled(sqlite3* db, std::int64_t file, Groups& groups) {
  // The pointers stay valid because groups is not changed again until Print, which only reads.
  std::vector<Invoice*> billed;
  for (auto& [group, invoices] : groups) {
    for (Invoice& invoice : invoices) billed.push_back(&invoice);
  }
  // Rows are updated in key order, the same order the index was read in.
  std::sort(billed.begin(), billed.end(),
            [](const Invoice* a, const Invoice* b) { return a->key < b->key; });
  Statement update(db, "UPDATE items SET body = ?3 WHERE file = ?1 AND key = ?2");
  // Moving the entry from the empty value to the statement key takes the invoice out of the next
  // ReadUnbilled. Matching X'' touches only the unbilled entry.
  Statement move(db,
                 "UPDATE entries SET value = ?3 WHERE file = ?1 AND attribute = ?4 AND "
                 "value = X'' AND key = ?2");
  for (Invoice* invoice : billed) {
    const std::string body = WithAttribute(invoice->body, kStatement, invoice->statement);
    update.Bind(1, file).Bind(2, invoice->key).BindBlob(3, body).Run();
    move.Bind(1, file).Bind(2, invoice->key).BindBlob(3, invoice->statement);
    move.Bind(4, std::int64_t{kStatement}).Run();
  }
}

// Each group starts on a fresh page and ends with its total. With 26 rows, page one holds 25 and
// page two holds 1 row plus the total. Finish's result is what main prints as pages.
std::int64_t Print(const std::string& output, const Groups& groups) {
  bench::FloorPdf pdf(output);
  for (const auto& [group, invoices] : groups) {
    long long total = 0;
    std::size_t onPage = 0;
    for (const Invoice& invoice : invoices) {
      if (onPage == kRowsPerPage) {
        pdf.EndPage();
        onPage = 0;
      }
      pdf.Line(invoice.key + " " + invoice.name + " " + Amount(invoice.net));
      total += invoice.net;
      ++onPage;
    }
    pdf.Line("Total " + Amount(total));
    pdf.EndPage();
  }
  return pdf.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: monthly_run_floor STORE OUTPUT PERIOD FUND...\n");
    return 2;
  }
  const std::string output = argv[2], period = argv[3];
  // With argc of at least 5, there is at least one fund.
  const std::vector<std::string> funds(argv + 4, argv + argc);
  sqlite3* db = nullptr;
  try {
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) throw std::runtime_error("cannot open the store");
    // WAL with synchronous FULL syncs at commit. A negative cache_size is in KiB, so 8 MiB.
    Exec(db,
         "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -8192; "
         "PRAGMA wal_autocheckpoint = 16384;");
    const std::int64_t invoices = FileId(db, "FACTURORG");
    const std::int64_t archive = FileId(db, "ARCHIVEBORDCAISSE");
    // The write lock is taken before the read, so no other writer can change the unbilled set
    // between ReadUnbilled and MarkBilled. If the store is busy, this throws.
    Exec(db, "BEGIN IMMEDIATE");
    Groups groups = ReadUnbilled(db, invoices, funds, period);
    const std::vector<std::string> keys = WriteStatements(db, archive, groups, funds, period);
    MarkBilled(db, invoices, groups);
    Exec(db, "COMMIT");
    // Printing runs after COMMIT, outside the transaction, from the same groups.
    const std::int64_t pages = Print(output, groups);
    sqlite3_close(db);
    std::printf("Printed %zu statements (%lld pages) to %s\n", keys.size(),
                static_cast<long long>(pages), output.c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "monthly_run_floor: %s\n", error.what());
    // db may be set even when open failed, and closing a null handle does nothing.
    sqlite3_close(db);
    return 1;
  }
}
