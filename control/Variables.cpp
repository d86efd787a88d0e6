#include "control/Variables.h"

namespace talbreno::Variables {

void Reset() {
  TheClient.reset();
  TheDatabase.reset();
  TheUtility.reset();
  for (auto* file :
       {&F_Accord, &F_Activites, &F_ArchiveBordCaisse, &F_Association, &F_CivilAide, &F_FacturOrg,
        &F_NumeroFact, &F_OrgPriseCharge, &F_Secteur, &F_Tables, &F_Tempo}) {
    file->reset();
  }
  R_ArchiveBordCaisse.reset();
  R_OrgPriseCharge.reset();
  R_Tempo.reset();
  W_NumPage = 0;
  W_NbLignes = 0;
  W_Cm = 0;
  W_Colonnes.reset();
  W_HautTableau = 0;
  W_SommeLettre.clear();
  ClearSkippedFailures();
}

void ClearSkippedFailures() {
  SkippedFailures.clear();
  SkippedFailureCount = 0;
}

}  // namespace talbreno::Variables
