#include "layout/Layout.h"

#include "control/Error.h"
#include "control/Text.h"
#include "control/Variables.h"

namespace talbreno::layout {

bool IsDotMatrix(const PrintSurface& printer) {
  return IsDotMatrixName(printer.DeviceName());
}

bool IsDotMatrixName(std::string_view deviceName) {
  return text::InStr(text::UCase(deviceName), "MATRIC") > 0;
}

void BoldOnPagePrinter(PrintSurface& printer) {
  if (!IsDotMatrix(printer)) printer.SetFontBold(true);
}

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

bool IsMarkerRow(std::string_view row) {
  return text::Left(row, 1) == "#";
}

float TableY(double centimetres) {
  const double cm = Variables::W_Cm;
  return static_cast<float>(cm * 0.39 * Variables::W_NbLignes + cm * centimetres);
}

}  // namespace talbreno::layout
