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

// Walks the archived statements of the run: from the user's work list when there is one,
// fund by fund in a reprint without one. Failures are skipped; a statement whose record
// cannot be read is skipped too, so that the previous statement is never printed twice.
// Every statement printed whole is noted; any failure from the reading of the list on leaves
// a statement off the document or part of one, and marks the document incomplete, so that it
// is dropped rather than delivered as if the run had printed it all.
//
// A stop the user asked for is heeded before the billing (nothing is billed then) and between
// statements; the document is then incomplete too.
//
// A work list is printed only when it belongs to this run: a first printing clears the
// user's list before the generation and prints nothing when the generation fails (an earlier
// run's list would otherwise be printed under this run's name).
// In a reprint, whatever list is left in TEMPO, only keys naming the run's entity, one of its
// funds, its period and (when given) its activity are printed.
void Ctr_Talbreno::Traitement_FacturOrg(DynamicArray& W_RequeteFacturOrg) {
  W_NumPage = 0;
  std::string user;
  ResumeNext([&] { user = text::UCase(Procedure::CurrentUserName(platform_)); });
  if (!W_Reprise) {
    if (ResumeNext([&] { F_Tempo->Delete(workitems::StatementListKey(user)); }) != 0) return;
    if (Stopping()) return;
    const std::uint32_t generation = ResumeNext([&] { PickExe(W_RequeteFacturOrg); });
    ResumeNext([&] { F_Tempo->Delete(workitems::SelectionKey(user)); });
    R_Tempo.reset();
    if (generation != 0) return;
  }

  const std::size_t failuresBefore = SkippedFailureCount;
  Int16 count = 0;
  bool noList = false;
  const std::uint32_t listRead = ResumeNextExpecting(
      kErrNotFound, [&] { R_Tempo = F_Tempo->Read(workitems::StatementListKey(user)); });
  if (listRead == kErrNotFound) {
    // A first printing whose generation left no work list has nothing of its own to print.
    if (!W_Reprise) return;
    ResumeNext([&] { count = W_RequeteFacturOrg.DCount(); });
    noList = true;
  } else if (listRead != 0) {
    DocumentIncomplete = true;
    return;
  } else {
    ResumeNext([&] { count = R_Tempo->DCount(1); });
  }

  const StatementKeyFilter belongs = RunStatements(W_RequeteFacturOrg);
  bool firstStatement = true;
  for (Int16 item = 1; item <= count; ++item) {
    const bool byFund = W_Reprise && noList;
    Int16 statements = 0;
    if (byFund) {
      ResumeNext([&] {
        Requete_ArchiveBordCaisse(W_RequeteFacturOrg, item);
        if (!W_ListeArchive->Value().empty()) statements = W_ListeArchive->DCount();
      });
    } else {
      statements = 1;
    }
    for (Int16 statement = 1; statement <= statements; ++statement) {
      if (Stopping()) return;
      W_NumPage = 0;
      std::string key;
      ResumeNext(
          [&] { key = byFund ? W_ListeArchive->Value(statement) : R_Tempo->Value(1, item); });
      if (W_Reprise && !belongs.Matches(key)) continue;
      const std::size_t failuresBeforeStatement = SkippedFailureCount;
      const bool read =
          ResumeNext([&] { R_ArchiveBordCaisse = F_ArchiveBordCaisse->Read(key); }) == 0;
      if (!read) continue;
      if (!firstStatement) ResumeNext([&] { platform_.Printer().NewPage(); });
      firstStatement = false;
      PrintStatement();
      if (SkippedFailureCount == failuresBeforeStatement) StatementsPrinted.push_back(key);
    }
  }
  if (SkippedFailureCount != failuresBefore) DocumentIncomplete = true;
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
