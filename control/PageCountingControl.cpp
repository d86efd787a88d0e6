/*
 * Runs the base page header and calls PageBegun once after it, whether it returns or throws.
 */
#include "control/PageCountingControl.h"

namespace talbreno {

void PageCountingControl::Imprime_Entete_Bordereau_Fact() {
  try {
    Ctr_Talbreno::Imprime_Entete_Bordereau_Fact();
  } catch (...) {
    PageBegun();
    throw;
  }
  PageBegun();
}

}  // namespace talbreno
