/*
 * Starts a new page with its headers, restoring W_Rang so the pending row stays current.
 */
#include "control/Ctr_Talbreno.h"

namespace talbreno {

void Ctr_Talbreno::ContinueOnNewPage(bool withTableHeader) {
  const Int16 row = W_Rang;
  platform_.Printer().NewPage();
  Imprime_Entete_Bordereau_Fact();
  if (withTableHeader) Entete_Tableau_Bordereau_Fact();
  W_Rang = row;
}

}  // namespace talbreno
