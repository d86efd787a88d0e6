#pragma once

#include <string_view>

#include "data/DynamicArray.h"
#include "layout/PrintSurface.h"

// What the statement layout routines share: the printer kind, the record they print from and
// the vertical positions of the table.
namespace talbreno::layout {

// A printer whose device name holds "MATRIC" is a dot-matrix printer: it keeps its own font
// and weight, separates columns with ":" and draws its rules with "-". Asked afresh each time,
// as the current printer is the only place that knows.
bool IsDotMatrix(const PrintSurface& printer);
// The same test on a printer's name, for whoever picks the printer's surface.
bool IsDotMatrixName(std::string_view deviceName);

// Bold is for page printers only; a dot-matrix printer prints every row in one weight.
void BoldOnPagePrinter(PrintSurface& printer);

// The archive record of the statement being printed. With none loaded the routine fails as
// any use of an unset object does, instead of reading through a null reference.
DynamicArray& ArchiveRecord();

// The column positions left by the table header; fails the same way when no header ran.
DynamicArray& Columns();

// Whether an archive row is a section marker ("#4", "#5"...): the detail rows end there.
bool IsMarkerRow(std::string_view row);

// The Y, in twips, of a position centimetres below the top of the page, pushed down by
// 0.39 cm for each line already counted on the page (W_NbLignes). Computed in double and
// kept in single precision, as the printer takes it.
float TableY(double centimetres);

}  // namespace talbreno::layout
