/*
 * Resolves the run's shared archive record and column positions, throwing kErrObjectNotSet when
 * either is unset, and turns line counts plus centimetre offsets into twip positions scaled by
 * W_Cm.
 */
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

namespace {

// The table's bottom rule stands this far below the top of the page, past the lines counted.
constexpr double kTableBottomCentimetres = 6.4;

// For 10 lines and 6.4 cm this gives W_Cm × (10 × 0.39 + 6.4) = W_Cm × 10.3 twips.
float YAfterLines(long lines, double centimetres) {
  const double cm = Variables::W_Cm;
  return static_cast<float>(cm * layout::kLineCentimetres * static_cast<double>(lines) +
                            cm * centimetres);
}

}  // namespace

float TableY(double centimetres) {
  return YAfterLines(Variables::W_NbLignes, centimetres);
}

// Takes the line budget instead of W_NbLignes, so the height stays fixed however full the page is.
float SignOffTop(long lineBudget) {
  return YAfterLines(lineBudget, kTableBottomCentimetres);
}

}  // namespace talbreno::page
