#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"

// What the fault and kill tests share: a small month of invoices, the faulty command line
// (tests/faults/faulty_main.cpp) run on it, and what a store holds, read straight from its
// tables so that nothing of the store's own code stands between a fault and its check.
namespace talbreno::testing {

// Everything a run may change: every row of the store's tables but TEMPO's and DOCUMENTS', as
// text, TEMPO's items by key (work items, which a run may leave behind), and the digests of
// the documents recorded as delivered (kept apart from the billing they follow).
struct StoreContent {
  std::vector<std::string> rows;
  std::map<std::string, std::string> tempo;
  std::set<std::string> documents;
};

StoreContent ReadContent(const std::filesystem::path& database);
// SQLite's own check of the whole file: "ok" when it is sound.
std::string IntegrityCheck(const std::filesystem::path& database);
// Each invoice of FACTURORG with the key of the statement it is billed on, "" when unbilled.
std::map<std::string, std::string> InvoiceStatements(const StoreContent& content);
std::set<std::string> ArchivedStatements(const StoreContent& content);

// A run of the command line that faults may interrupt, and what a good one leaves.
struct RunScenario {
  std::vector<std::string> args;  // run in the scratch folder, on run.db
  StoreContent before;
  StoreContent after;               // after a run that nothing interrupted
  std::string document;             // that run's document, empty when it prints none
  std::vector<std::string> writes;  // what that run wrote, one kind a line ("sync of the log")
};

// What a run that a fault or a kill interrupted left behind.
struct Left {
  bool billed = false;     // its statements are archived and their invoices billed
  bool delivered = false;  // its document is under the output's name
};

// The first write, counted from 1, of the checkpoint SQLite makes as the store closes: a sync
// of the log, then the copy of the log into the database file. A fault there loses nothing
// (the log keeps every change until the copy is whole, and the next opening finishes it), so
// SQLite does not report it. writes.size() + 1 when there is none.
long ClosingCheckpoint(const std::vector<std::string>& writes);

class FaultFixture : public DemoFixture {
 protected:
  static void SetUpTestSuite();

  // The scratch folder emptied and the pristine small month copied into it as run.db.
  void Fresh();
  std::filesystem::path Database() const { return scratch / "run.db"; }
  // The document of the scenario last run by Reference.
  std::filesystem::path Output() const { return scratch / output_; }

  // The monthly run on the dot-matrix file printer, to out.txt, or on another file printer to
  // output.
  static std::vector<std::string> PrintArgs(const std::string& printer = "MATRIC",
                                            const std::string& output = "out.txt");
  // The reprint of a run.
  static std::vector<std::string> ReprintArgs(std::vector<std::string> print);

  // Runs the faulty command line with plan ("count", "fail:N", "fail-from:N", "kill:N").
  CommandResult RunFaulty(const std::vector<std::string>& args, const std::string& plan);

  // Runs args once on a fresh store with nothing failing, keeping what it wrote and left.
  RunScenario Reference(const std::vector<std::string>& args);

  // The files of the scratch folder but the store's: its file, side files and run lock.
  std::vector<std::string> FilesBesideTheStore() const;

  // What every interrupted run must leave, whatever the moment: a sound file; the run's
  // billing all there (the store as a whole run leaves it) or none of it (as it was); no
  // invoice billed on a statement that is not archived; work items as before but for the
  // run's own; and its document only whole, and only when it billed.
  Left ExpectWholeOrNothing(const RunScenario& run);

  // The runs after an interrupted one bill and print everything, once: a reprint when it
  // billed without delivering, then the monthly run, which bills what is left or finds nothing.
  void ExpectNextRunsComplete(const RunScenario& run, const Left& left);

  // The user whose work items a run keeps in TEMPO.
  static std::string User();

 private:
  std::string output_ = "out.txt";
};

}  // namespace talbreno::testing
