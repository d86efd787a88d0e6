#include "app/ProgressControl.h"
#include "app/Translation.h"

#include "control/Variables.h"

namespace talbreno::app {

void ProgressControl::Imprime_Entete_Bordereau_Fact() {
  try {
    Ctr_Talbreno::Imprime_Entete_Bordereau_Fact();
  } catch (...) {
    Count();  // the page is begun all the same
    throw;
  }
  Count();
}

void ProgressControl::Count() {
  ++log_.pages;
  if (Variables::W_NumPage == 1) ++log_.statements;
  if (console_.showProgress) {
    console_.err << "\r"
                 << Tr("printed {1}, {2}",
                       {TrCount("{1} statement", "{1} statements", log_.statements),
                        TrCount("{1} page", "{1} pages", log_.pages)})
                 << std::flush;
  }
}

void ProgressControl::EndProgress() {
  if (console_.showProgress && log_.pages > 0) console_.err << "\n";
}

}  // namespace talbreno::app
