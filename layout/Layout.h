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

// The layout counts a page's lines (W_NbLignes) at 0.39 cm each, a centimetre being W_Cm
// twips, and places its rules by that count; a page printer advances its lines by the same
// figure, for the 10-point font the statements print in and in proportion for other sizes,
// so that the rules fall between the text lines however many lines a page holds.
inline constexpr double kLineCentimetres = 0.39;
inline constexpr int kTwipsPerCentimetre = 567;
inline constexpr double kLineFontPoints = 10;
// The height of a printed line, in twips, for a font of that size.
constexpr double LinePitch(double fontPoints) {
  return kLineCentimetres * kTwipsPerCentimetre * fontPoints / kLineFontPoints;
}

// Whether an archive row is a section marker ("#4", "#5"...): the detail rows end there.
bool IsMarkerRow(std::string_view row);

}  // namespace talbreno::layout
