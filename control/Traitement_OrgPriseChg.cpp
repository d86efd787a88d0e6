#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/Procedure.h"
#include "control/ResumeNext.h"
#include "control/Variables.h"
#include "data/DbError.h"
#include "data/WorkItems.h"
#include "layout/Layout.h"

namespace talbreno {
namespace {

using namespace Variables;

std::string Quoted(const std::string& value) {
  return "\"" + value + "\"";
}

// The invoice selection: unbilled invoices (attribute 10 empty) of the run's funds up to its
// period. Every fund gets its clause, empty ones too.
std::string SelectionSentence(const DynamicArray& funds, const std::string& period,
                              bool byPeriodTwice) {
  std::string sentence = "SSELECT FACTURORG AVEC 10 = \"\"";
  sentence += " AND AVEC OrgaFacturOrg = " + Quoted(funds.Value(1));
  for (long fund = 2; fund <= 4; ++fund) sentence += " OR = " + Quoted(funds.Value(fund));
  sentence += " AND AVEC PeriodeFacturOrg <= " + Quoted(period);
  if (byPeriodTwice) sentence += " PAR PeriodeFacturOrg";
  return sentence + " PAR PeriodeFacturOrg PAR NomPrenomFacturOrg PAR CivilAideFacturOrg";
}

}  // namespace

void Ctr_Talbreno::Traitement_OrgPriseChg(DynamicArray& W_Requete) {
  Variables::StartDocument();
  platform_.SetMousePointer(Platform::kWaitCursor);
  SetEnabled(false);
  auto query = std::make_shared<DynamicArray>();
  auto invoices = std::make_shared<DynamicArray>();

  // From here on a failing step is skipped: a missing fund record or a failing selection
  // ends in the "nothing to print" message rather than an error.
  ResumeNext([&] {
    if (!layout::IsDotMatrix(platform_.Printer())) platform_.Printer().SetOrientation(2);
  });
  // The fund record is read with the first fund's code; its attribute 39 "M" asks for the
  // period sort twice.
  // A fund without its record is an answer (no "M"), not a failure of the run.
  ResumeNextExpecting(kErrNotFound,
                      [&] { R_OrgPriseCharge = F_OrgPriseCharge->Read(W_Requete.Value(1)); });
  if (!W_Reprise) {
    bool byPeriodTwice = false;
    TryStep([&] { byPeriodTwice = R_OrgPriseCharge->Value(39) == "M"; });
    query->SetValue(1, SelectionSentence(W_Requete, W_Periode, byPeriodTwice));
    query->SetValue(2, "FACTURORG");
    query->SetValue(3, "0 1");
    std::int32_t status = 0;
    ResumeNext([&] { invoices = Variables::TheDatabase->Select(query->Value(), "", status); });
  }
  W_Caisse1 = W_Requete.Value(1);
  W_Caisse2 = W_Requete.Value(2);
  W_Caisse3 = W_Requete.Value(3);
  W_Caisse4 = W_Requete.Value(4);

  if (!invoices->Value(1).empty()) {
    W_NumPage = 0;
    ResumeNext([&] { Traitement_FacturOrg(*invoices); });
    W_Reprise = W_SauveReprise;
    // The work list of a run whose document is dropped stays: it names the statements the
    // reprint is to print.
    if (!W_Reprise && !DocumentIncomplete) {
      ResumeNext([&] {
        F_Tempo->Delete(
            workitems::StatementListKey(text::UCase(Procedure::CurrentUserName(platform_))));
      });
    }
    ResumeNext([&] { EndDocument(); });
  } else if (W_Reprise) {
    W_NumPage = 0;
    ResumeNext([&] { Traitement_FacturOrg(W_Requete); });
    ResumeNext([&] { EndDocument(); });
  } else {
    ResumeNext([&] { platform_.MsgBox("Aucun bordereau à éditer.", "Message VORSALIND"); });
  }

  ResumeNext([&] { platform_.DoEvents(); });
  ResumeNext([&] { platform_.SetMousePointer(Platform::kDefaultCursor); });
  ResumeNext([&] { SetEnabled(true); });
}

void Ctr_Talbreno::EndDocument() {
  if (DocumentIncomplete) {
    platform_.Printer().KillDoc();
  } else {
    platform_.Printer().EndDoc();
  }
}

}  // namespace talbreno
