/*
 * Supports fault tests that run the talbreno command as a separate process on a scratch copy of a
 * small demo SQLite store. A reference run records the store before and after, the printed
 * document and the log of writes. After a faulty run, the helpers check that the store is whole
 * and is either as before or as the reference left it, that TEMPO items other than the user's are
 * unchanged, and that the document is whole or absent. They then check that later runs finish the
 * work. Store contents are read with sqlite3 directly, not through the library.
 */
#include "tests/faults/FaultFixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "base/Text.h"
#include "data/DynamicArray.h"
#include "data/WorkItems.h"
#include "orbalink/Orbalink.h"
#include "platform/SystemUserName.h"
#include "server/Files.h"
#include "server/Server.h"

namespace talbreno::testing {
namespace {

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// Opens read-write without creating, so a missing store throws. The handle is owned before the
// check, so sqlite3_close runs on the failing path too.
Connection OpenDirectly(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  Connection connection(db, sqlite3_close);
  if (code != SQLITE_OK) throw std::runtime_error("cannot open " + database.string());
  return connection;
}

// Each row of sql's answer as its columns joined by "|".
std::vector<std::string> Rows(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("cannot read the store: ") + sqlite3_errmsg(db));
  }
  std::vector<std::string> rows;
  int code = SQLITE_OK;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    std::string row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      // Columns are read as blobs, so separator bytes are kept. A null pointer (NULL or empty
      // value) gives an empty string.
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      row += (column == 0 ? "" : "|") +
             std::string(bytes ? bytes : "", sqlite3_column_bytes(statement, column));
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  // Any end other than SQLITE_DONE means the statement stopped on an error partway.
  if (code != SQLITE_DONE) throw std::runtime_error("cannot read the store to its end");
  return rows;
}

// The small month: sixteen beneficiaries over December 2001 (francs) and January 2002 (euros)
// unbilled, November billed already: 32 invoices for the run, a few statements per fund.
server::DemoOptions SmallMonth() {
  server::DemoOptions options;
  options.beneficiaries = 16;
  options.providers = 4;
  options.firstPeriod = "200111";
  options.months = 3;
  options.unbilledMonths = 2;
  return options;
}

}  // namespace

// Builds comparable rows, each tagged by kind and in a fixed order. TEMPO and DOCUMENTS items are
// left out of those rows: TEMPO goes to a key-to-body map, and DOCUMENTS to a set of keys only.
StoreContent ReadContent(const std::filesystem::path& database) {
  const Connection db = OpenDirectly(database);
  StoreContent content;
  for (const char* sql :
       {"SELECT 'file', name FROM files ORDER BY name",
        "SELECT 'item', f.name, i.key, i.body FROM items i JOIN files f ON f.id = i.file "
        "WHERE f.name NOT IN ('TEMPO', 'DOCUMENTS') ORDER BY f.name, i.key",
        "SELECT 'index', f.name, x.attribute FROM indexes x JOIN files f ON f.id = x.file "
        "ORDER BY f.name, x.attribute",
        "SELECT 'entry', f.name, e.attribute, e.value, e.key FROM entries e JOIN files f "
        "ON f.id = e.file WHERE f.name NOT IN ('TEMPO', 'DOCUMENTS') ORDER BY 2, 3, 4, 5"}) {
    const std::vector<std::string> rows = Rows(db.get(), sql);
    content.rows.insert(content.rows.end(), rows.begin(), rows.end());
  }
  sqlite3_stmt* tempo = nullptr;
  sqlite3_prepare_v2(db.get(),
                     "SELECT i.key, i.body FROM items i JOIN files f ON f.id = i.file "
                     "WHERE f.name = 'TEMPO'",
                     -1, &tempo, nullptr);
  while (sqlite3_step(tempo) == SQLITE_ROW) {
    const auto* body = static_cast<const char*>(sqlite3_column_blob(tempo, 1));
    content.tempo[reinterpret_cast<const char*>(sqlite3_column_text(tempo, 0))] =
        std::string(body ? body : "", sqlite3_column_bytes(tempo, 1));
  }
  sqlite3_finalize(tempo);
  for (const std::string& key : Rows(db.get(),
                                     "SELECT i.key FROM items i JOIN files f ON f.id = i.file "
                                     "WHERE f.name = 'DOCUMENTS'")) {
    content.documents.insert(key);
  }
  return content;
}

std::string IntegrityCheck(const std::filesystem::path& database) {
  const Connection db = OpenDirectly(database);
  std::string answer;
  for (const std::string& row : Rows(db.get(), "PRAGMA integrity_check")) answer += row;
  return answer;
}

// Rows read "item|FACTURORG|key|body". The key runs up to the next bar, and the statement is the
// body's kBordereau attribute. An empty value means the invoice is unbilled.
std::map<std::string, std::string> InvoiceStatements(const StoreContent& content) {
  const std::string prefix = "item|FACTURORG|";
  std::map<std::string, std::string> invoices;
  for (const std::string& row : content.rows) {
    if (!row.starts_with(prefix)) continue;
    const std::size_t bar = row.find('|', prefix.size());
    invoices[row.substr(prefix.size(), bar - prefix.size())] =
        DynamicArray(row.substr(bar + 1)).Value(server::facturorg::kBordereau);
  }
  return invoices;
}

// Keys of the archived statements, taken from the "item|ARCHIVEBORDCAISSE|" rows.
std::set<std::string> ArchivedStatements(const StoreContent& content) {
  const std::string prefix = "item|ARCHIVEBORDCAISSE|";
  std::set<std::string> keys;
  for (const std::string& row : content.rows) {
    if (!row.starts_with(prefix)) continue;
    keys.insert(row.substr(prefix.size(), row.find('|', prefix.size()) - prefix.size()));
  }
  return keys;
}

// 1-based position of the first database write in the write log, moved back one when a log sync
// directly precedes it. With {x, sync of the log, write of the database}, the find gives 2, first
// is 3, and the sync moves it to 2. With no database write, first is size+1.
long ClosingCheckpoint(const std::vector<std::string>& writes) {
  const auto database =
      std::find(writes.begin(), writes.end(), std::string("write of the database"));
  long first = static_cast<long>(database - writes.begin()) + 1;
  if (first > 1 && writes[first - 2] == "sync of the log") --first;
  return first;
}

// Builds the pristine store once per suite. It adds the user's leftover list, plus a list and a
// selection of another clerk that no run may change.
void FaultFixture::SetUpTestSuite() {
  server::BuildDemoDatabase(Pristine().string(), SmallMonth());
  // Work items a run finds there: its user's list from an earlier run, which it deletes
  // before billing, and another clerk's, which it must leave alone.
  const auto store = orbalink::Open(Pristine().string());
  const auto tempo = store->OpenFile("TEMPO");
  tempo->Write(talbreno::workitems::StatementListKey(User()), "55AMCRAMNE200111000001");
  tempo->Write("ARCHIVEBORDCAISSEOTHERCLERK", "55AMMSA55200111000002");
  tempo->Write("REQUETEFACTURORGOTHERCLERK", "0000001|0000002");
}

// Empties the scratch folder before UseDemo, so nothing from a previous run survives.
void FaultFixture::Fresh() {
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Folder())) {
    std::filesystem::remove_all(entry.path());
  }
  UseDemo();
}

// Print of period 200201 for the demo entity, with one --fund per demo fund, and --force so the
// output file may already exist.
std::vector<std::string> FaultFixture::PrintArgs(const std::string& printer,
                                                 const std::string& output) {
  std::vector<std::string> args{"print",  "--db",     "run.db",           "--period",
                                "200201", "--entity", server::kDemoEntity};
  for (const std::string& fund : server::DemoFunds()) {
    args.insert(args.end(), {"--fund", fund});
  }
  // Each run of a scenario writes the same file over the one before, as it means to.
  args.insert(args.end(), {"--printer", printer, "--output", output, "--force"});
  return args;
}

// Takes the arguments by value and swaps only the verb, so the caller's list is not changed.
std::vector<std::string> FaultFixture::ReprintArgs(std::vector<std::string> print) {
  print[0] = "reprint";
  return print;
}

// The fault plan reaches the child process only through the TALBRENO_TEST_FAULT variable.
CommandResult FaultFixture::RunFaulty(const std::vector<std::string>& args,
                                      const std::string& plan) {
  return RunTalbreno(scratch.Folder(), args, "", "TALBRENO_TEST_FAULT=" + plan);
}

// The arguments must contain --output followed by a value. The reference runs on a fresh store
// with plan "count" and a write log, and throws if it fails. The log file is removed after
// reading.
RunScenario FaultFixture::Reference(const std::vector<std::string>& args) {
  output_ = *(std::find(args.begin(), args.end(), "--output") + 1);
  Fresh();
  RunScenario scenario{args, ReadContent(Database()), {}, {}, {}};
  const CommandResult result = RunTalbreno(
      scratch.Folder(), args, "", "TALBRENO_TEST_WRITES=.writes TALBRENO_TEST_FAULT=count");
  if (result.exitCode != 0) throw std::runtime_error("the reference run failed: " + result.err);
  scenario.after = ReadContent(Database());
  if (std::filesystem::exists(Output())) scenario.document = ReadAll(Output());
  std::ifstream writes(scratch / ".writes");
  for (std::string line; std::getline(writes, line);) scenario.writes.push_back(line);
  std::filesystem::remove(scratch / ".writes");
  return scenario;
}

// Names starting with run.db are the store and its companion files, so only other leftovers are
// returned.
std::vector<std::string> FaultFixture::FilesBesideTheStore() const {
  std::vector<std::string> names;
  for (const std::string& name : FilesIn(scratch.Folder())) {
    if (!name.starts_with("run.db")) names.push_back(name);
  }
  return names;
}

namespace {

// The statements archived in now that were not before.
std::set<std::string> NewStatements(const StoreContent& before, const StoreContent& now) {
  std::set<std::string> added;
  for (const std::string& key : ArchivedStatements(now)) {
    if (ArchivedStatements(before).count(key) == 0) added.insert(key);
  }
  return added;
}

// Of the invoices the run could bill, each is unbilled or billed on a statement archived by
// the run, and each statement the run archived bills at least one of them.
void ExpectBilledIffArchived(const StoreContent& before, const StoreContent& now) {
  const std::set<std::string> archived = NewStatements(before, now);
  std::set<std::string> billing;
  const std::map<std::string, std::string> statementOf = InvoiceStatements(now);
  // Only invoices unbilled before the run are checked. at() throws if such an invoice is gone from
  // the store.
  for (const auto& [invoice, statement] : InvoiceStatements(before)) {
    if (!statement.empty()) continue;
    const std::string& on = statementOf.at(invoice);
    if (on.empty()) continue;
    EXPECT_EQ(archived.count(on), 1u) << invoice << " is billed on " << on << ", not archived";
    billing.insert(on);
  }
  EXPECT_EQ(billing, archived) << "an archived statement bills no invoice";
}

// The keys of a work list: the first attribute's values.
std::set<std::string> ListKeys(const std::string& list) {
  const DynamicArray items(list);
  std::set<std::string> keys;
  for (long v = 1; v <= items.DCount(1); ++v) keys.insert(items.Value(1, v));
  return keys;
}

}  // namespace

// The rows must equal either the reference's after-state (billed) or the before-state. The TEMPO
// keys checked are the union of before and now. The user's selection may differ. The user's list
// may be absent, and when billed it must name exactly the newly archived statements. Every other
// item must be unchanged.
Left FaultFixture::ExpectWholeOrNothing(const RunScenario& run) {
  Left left;
  EXPECT_EQ(IntegrityCheck(Database()), "ok");
  const StoreContent now = ReadContent(Database());
  left.billed = now.rows == run.after.rows;
  EXPECT_TRUE(left.billed || now.rows == run.before.rows)
      << "the store is neither as it was nor as a whole run leaves it";
  ExpectBilledIffArchived(run.before, now);

  // Work items: as they were, but for the user's own. The user's selection may stay (the next
  // run writes over it); the user's list is gone, as it was, or lists what the run billed.
  const std::string list = talbreno::workitems::StatementListKey(User());
  std::set<std::string> keys;
  for (const auto& [key, body] : run.before.tempo) keys.insert(key);
  for (const auto& [key, body] : now.tempo) keys.insert(key);
  for (const std::string& key : keys) {
    if (key == talbreno::workitems::SelectionKey(User())) continue;
    const auto found = now.tempo.find(key);
    if (key == list && found == now.tempo.end()) continue;
    if (key == list && left.billed) {
      EXPECT_EQ(ListKeys(found->second), NewStatements(run.before, now));
      continue;
    }
    EXPECT_TRUE(found != now.tempo.end() && run.before.tempo.count(key) == 1 &&
                found->second == run.before.tempo.at(key))
        << "TEMPO " << key << " changed";
  }

  // The document: whole, or not under its name at all; an archival one delivered only once
  // recorded, so that it can be verified.
  left.delivered = std::filesystem::exists(Output());
  // An existing document requires billing, the reference's exact bytes, and the same recorded
  // documents as the reference.
  if (left.delivered) {
    EXPECT_TRUE(left.billed) << "a document of statements that are not archived";
    EXPECT_EQ(ReadAll(Output()), run.document) << "a document that is not whole";
    EXPECT_EQ(now.documents, run.after.documents) << "a document delivered unrecorded";
  }
  return left;
}

// A billed run without a document is first reprinted, and the reprint must reproduce the reference
// document. A normal run then exits 1 when billing already happened and 0 otherwise. Either way
// the store must end as the reference left it.
void FaultFixture::ExpectNextRunsComplete(const RunScenario& run, const Left& left) {
  if (left.billed && !left.delivered) {
    const CommandResult reprint = RunFaulty(ReprintArgs(run.args), "count");
    EXPECT_EQ(reprint.exitCode, 0) << reprint.err;
    EXPECT_EQ(ReadAll(Output()), run.document) << "the reprint is not what the run printed";
  }
  const CommandResult next = RunFaulty(run.args, "count");
  EXPECT_EQ(next.exitCode, left.billed ? 1 : 0) << next.err;
  EXPECT_EQ(ReadContent(Database()).rows, run.after.rows);
  EXPECT_EQ(ReadContent(Database()).documents, run.after.documents);
  if (!left.billed) {
    EXPECT_EQ(ReadAll(Output()), run.document);
  }
}

// Upper-cased so that it matches the user part of the TEMPO keys the command writes.
std::string FaultFixture::User() {
  return text::UCase(platform::SystemUserName());
}

}  // namespace talbreno::testing
