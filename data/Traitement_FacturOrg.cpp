#include "control/Ctr_Talbreno.h"
#include "control/Procedure.h"
#include "control/ResumeNext.h"
#include "control/Text.h"
#include "control/Variables.h"
#include "data/DbError.h"
#include "layout/Layout.h"

namespace talbreno {

using namespace Variables;

// Walks the archived statements of the run: from the user's work list when there is one,
// fund by fund in a reprint without one. Failures are skipped; a statement whose record
// cannot be read is skipped too, so that the previous statement is never printed twice.
void Ctr_Talbreno::Traitement_FacturOrg(DynamicArray& W_RequeteFacturOrg) {
  ResumeNext([&] { W_NumPage = 0; });
  std::string user;
  ResumeNext([&] { user = text::UCase(Procedure::CurrentUserName(platform_)); });
  if (!W_Reprise) {
    ResumeNext([&] { PickExe(W_RequeteFacturOrg); });
    ResumeNext([&] { F_Tempo->Delete("REQUETEFACTURORG" + user); });
    R_Tempo.reset();
  }

  Int16 count = 0;
  bool noList = false;
  if (ResumeNext([&] { R_Tempo = F_Tempo->Read("ARCHIVEBORDCAISSE" + user); }) == kErrNotFound) {
    // A first printing whose generation left no work list has nothing of its own to print.
    if (!W_Reprise) return;
    ResumeNext([&] { count = W_RequeteFacturOrg.DCount(); });
    noList = true;
  } else {
    ResumeNext([&] { count = R_Tempo->DCount(1); });
  }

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
      ResumeNext([&] { W_NumPage = 0; });
      const bool read = ResumeNext([&] {
                          const std::string key =
                              byFund ? W_ListeArchive->Value(statement) : R_Tempo->Value(1, item);
                          R_ArchiveBordCaisse = F_ArchiveBordCaisse->Read(key);
                        }) == 0;
      if (!read) continue;
      if (!firstStatement) ResumeNext([&] { platform_.Printer().NewPage(); });
      firstStatement = false;
      PrintStatement();
    }
  }
}

// One statement from R_ArchiveBordCaisse. A failure inside a layout routine ends that
// routine; the next one still runs.
void Ctr_Talbreno::PrintStatement() {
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
