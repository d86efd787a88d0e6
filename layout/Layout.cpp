/*
 * Tells dot-matrix printers from page printers by their device name and recognises marker rows;
 * the bold helper relies on the printer test.
 */
#include "layout/Layout.h"

#include "base/Text.h"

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

bool IsMarkerRow(std::string_view row) {
  return text::Left(row, 1) == "#";
}

}  // namespace talbreno::layout
