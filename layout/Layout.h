#pragma once

#include <string_view>

#include "layout/PrintSurface.h"

// What the statement layout routines share: the printer kind and the shape of a record row.
namespace talbreno::layout {

// A printer whose device name holds "MATRIC" is a dot-matrix printer: it keeps its own font
// and weight, separates columns with ":" and draws its rules with "-". Asked afresh each time,
// as the current printer is the only place that knows.
bool IsDotMatrix(const PrintSurface& printer);
// The same test on a printer's name, for whoever picks the printer's surface.
bool IsDotMatrixName(std::string_view deviceName);

// Bold is for page printers only; a dot-matrix printer prints every row in one weight.
void BoldOnPagePrinter(PrintSurface& printer);

// Whether an archive row is a section marker ("#4", "#5"...): the detail rows end there.
bool IsMarkerRow(std::string_view row);

}  // namespace talbreno::layout
