#include <algorithm>

#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/Procedure.h"
#include "control/ResumeNext.h"
#include "control/Variables.h"
#include "data/DbError.h"
#include "data/StatementKey.h"
#include "data/WorkItems.h"
#include "layout/Layout.h"
#include "layout/Sections.h"

namespace talbreno {

using namespace Variables;

// The statements a reprint may print: in a reprint the argument is the host's fund list.
StatementKeyFilter Ctr_Talbreno::RunStatements(const DynamicArray& funds) const {
  StatementKeyFilter filter{W_Entite, W_Act, {}, W_Periode};
  for (long fund = 1; fund <= funds.DCount(); ++fund) filter.funds.push_back(funds.Value(fund, 1));
  return filter;
}

// Walks the archived statements of the run: a first printing its own work list, a reprint
// its funds one by one. Failures are skipped; a statement whose record cannot be read is
// skipped too, so that the previous statement is never printed twice. Every statement
// printed whole is noted; any failure from the reading of the list on leaves a statement off
// the document or part of one, and marks the document incomplete, so that it is dropped
// rather than delivered as if the run had printed it all.
//
// A stop the user asked for is heeded before the billing (nothing is billed then) and between
// statements; the document is then incomplete too.
//
// A work list is printed only when it belongs to this run: a first printing clears the
// user's list before the generation and prints nothing when the generation fails (an earlier
// run's list would otherwise be printed under this run's name).
void Ctr_Talbreno::Traitement_FacturOrg(DynamicArray& W_RequeteFacturOrg) {
  W_NumPage = 0;
  std::string user;
  ResumeNext([&] { user = text::UCase(Procedure::CurrentUserName(platform_)); });
  // The statements printed while the generation archived them, in the order handed over.
  std::vector<std::string> printedEarly;
  if (!W_Reprise) {
    if (ResumeNext([&] { F_Tempo->Delete(workitems::StatementListKey(user)); }) != 0) return;
    if (Stopping()) return;
    const std::uint32_t generation = PrintsWhileArchiving()
                                         ? ArchiveWhilePrinting(W_RequeteFacturOrg, printedEarly)
                                         : ResumeNext([&] { PickExe(W_RequeteFacturOrg); });
    ResumeNext([&] { F_Tempo->Delete(workitems::SelectionKey(user)); });
    R_Tempo.reset();
    if (generation != 0) return;
  }

  const std::size_t failuresBefore = SkippedFailureCount;
  const std::uint32_t listRead = ResumeNextExpecting(
      kErrNotFound, [&] { R_Tempo = F_Tempo->Read(workitems::StatementListKey(user)); });
  if (listRead == kErrNotFound) {
    R_Tempo.reset();
    // A first printing whose generation left no work list has nothing of its own to print,
    // and cannot show that what it printed early is what was archived.
    if (!printedEarly.empty()) DocumentIncomplete = true;
    if (!W_Reprise) return;
  } else if (listRead != 0) {
    DocumentIncomplete = true;
    return;
  }
  if (W_Reprise) {
    PrintFundByFund(W_RequeteFacturOrg);
  } else {
    PrintWorkList(printedEarly);
  }
  if (SkippedFailureCount != failuresBefore) DocumentIncomplete = true;
}

// The work list's statements after those printed while they were archived. What was printed
// early must be the list's first statements in its order: anything else is a document that
// does not match the archive, and it is dropped.
void Ctr_Talbreno::PrintWorkList(const std::vector<std::string>& printedEarly) {
  Int16 count = 0;
  ResumeNext([&] { count = R_Tempo->DCount(1); });
  if (printedEarly.size() > static_cast<std::size_t>(std::max<int>(count, 0))) {
    DocumentIncomplete = true;
  }
  bool firstStatement = printedEarly.empty();
  for (Int16 item = 1; item <= count; ++item) {
    std::string key;
    ResumeNext([&] { key = R_Tempo->Value(1, item); });
    const auto place = static_cast<std::size_t>(item - 1);
    if (place < printedEarly.size()) {
      if (printedEarly[place] != key) DocumentIncomplete = true;
      continue;
    }
    if (!PrintArchived(key, nullptr, firstStatement)) return;
  }
}

// Each fund's statements of the run's entity, period and activity: those of the user's last
// run when its work list names some (the run a host asks to reprint), else every one the
// archive holds. Whatever else the list holds is left alone.
void Ctr_Talbreno::PrintFundByFund(DynamicArray& funds) {
  const StatementKeyFilter belongs = RunStatements(funds);
  Int16 count = 0;
  ResumeNext([&] { count = funds.DCount(); });
  bool firstStatement = true;
  for (Int16 fund = 1; fund <= count; ++fund) {
    std::vector<std::string> keys;
    ResumeNext([&] { keys = LastRunKeys(funds.Value(fund, 1)); });
    if (keys.empty()) {
      ResumeNext([&] {
        Requete_ArchiveBordCaisse(funds, fund);
        if (W_ListeArchive->Value().empty()) return;
        for (long k = 1; k <= W_ListeArchive->DCount(); ++k) {
          keys.push_back(W_ListeArchive->Value(k));
        }
      });
    }
    for (const std::string& key : keys) {
      if (!belongs.Matches(key)) continue;
      if (!PrintArchived(key, &belongs, firstStatement)) return;
    }
  }
}

// The keys of fund's statements in the user's work list, when there is one.
std::vector<std::string> Ctr_Talbreno::LastRunKeys(const std::string& fund) const {
  std::vector<std::string> keys;
  if (!R_Tempo || fund.empty()) return keys;
  const StatementKeyFilter ofFund{W_Entite, W_Act, {fund}, W_Periode};
  for (long item = 1; item <= R_Tempo->DCount(1); ++item) {
    const std::string key = R_Tempo->Value(1, item);
    if (ofFund.Matches(key)) keys.push_back(key);
  }
  return keys;
}

// Reads and prints one statement, noting it when it printed whole. A reprint (belongs given)
// prints only a record that names the run's entity, one of its funds, its period and
// activity itself: two codes run together in a key may read as others. False when the user
// asked to stop.
bool Ctr_Talbreno::PrintArchived(const std::string& key, const StatementKeyFilter* belongs,
                                 bool& firstStatement) {
  if (Stopping()) return false;
  W_NumPage = 0;
  const bool read = ResumeNext([&] { R_ArchiveBordCaisse = F_ArchiveBordCaisse->Read(key); }) == 0;
  if (!read) return true;
  if (belongs != nullptr && !belongs->MatchesRecord(*R_ArchiveBordCaisse)) return true;
  PrintRead(key, firstStatement);
  return true;
}

// The statement in R_ArchiveBordCaisse, on a page of its own after the first, noted when it
// printed with no failure.
void Ctr_Talbreno::PrintRead(const std::string& key, bool& firstStatement) {
  const std::size_t failuresBefore = SkippedFailureCount;
  if (!firstStatement) ResumeNext([&] { platform_.Printer().NewPage(); });
  firstStatement = false;
  PrintStatement();
  if (SkippedFailureCount == failuresBefore) StatementsPrinted.push_back(key);
}

bool Ctr_Talbreno::Stopping() {
  bool asked = false;
  TryStep([&] { asked = platform_.StopRequested(); });
  if (!asked) return false;
  RunStopped = true;
  DocumentIncomplete = true;
  return true;
}

// One statement from R_ArchiveBordCaisse. A failure inside a layout routine ends that
// routine; the next one still runs.
void Ctr_Talbreno::PrintStatement() {
  const layout::SectionIndex sections(R_ArchiveBordCaisse.shared());
  ResumeNext([&] {
    if (!layout::IsDotMatrix(platform_.Printer())) platform_.Printer().SetOrientation(2);
  });
  ResumeNext([&] { Imprime_Entete_Bordereau_Fact(); });
  ResumeNext([&] { Entete_Tableau_Bordereau_Fact(); });
  ResumeNext([&] { Imprime_Detail_Bordereau_Fact(); });
  ResumeNext([&] { Fin_Tableau_Bordereau(); });
  ResumeNext([&] { Fin_Page_Bordereau(); });
}

}  // namespace talbreno
