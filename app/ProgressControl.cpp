#include "app/ProgressControl.h"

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
    console_.err << "\rprinted " << log_.statements
                 << (log_.statements == 1 ? " statement, " : " statements, ") << log_.pages
                 << (log_.pages == 1 ? " page" : " pages") << std::flush;
  }
}

void ProgressControl::EndProgress() {
  if (console_.showProgress && log_.pages > 0) console_.err << "\n";
}

}  // namespace talbreno::app
