#include "control/PageState.h"

#include "base/Error.h"
#include "control/Variables.h"
#include "layout/Layout.h"

namespace talbreno::page {

DynamicArray& ArchiveRecord() {
  if (!Variables::R_ArchiveBordCaisse) {
    throw Error(kErrObjectNotSet, "no statement to print: R_ArchiveBordCaisse is not set");
  }
  return *Variables::R_ArchiveBordCaisse;
}

DynamicArray& Columns() {
  if (!Variables::W_Colonnes) {
    throw Error(kErrObjectNotSet,
                "no column positions: W_Colonnes is not set (the table header has not run)");
  }
  return *Variables::W_Colonnes;
}

float TableY(double centimetres) {
  const double cm = Variables::W_Cm;
  return static_cast<float>(cm * layout::kLineCentimetres * Variables::W_NbLignes +
                            cm * centimetres);
}

}  // namespace talbreno::page
