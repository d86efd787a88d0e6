#include <memory>
#include <string>

#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/PageState.h"
#include "control/Variables.h"
#include "layout/Columns.h"
#include "layout/Layout.h"

namespace talbreno {
namespace {

// Where the heading rows start, and the two rules that frame them (page printers).
struct HeadingBand {
  float top;       // the top rule
  float headings;  // the first heading row
  float bottom;    // the rule under the headings, where the body's rules start
};

// Prints heading row 1, recording after each heading the X of the rule that follows it, and
// returns the blank row of the same widths that opens the table body. With no heading the row
// is a lone separator, so that both heading rows and the blank row still take their lines.
std::string PrintHeadings(PrintSurface& printer, const DynamicArray& record, long row, Int16 count,
                          const std::string& separator) {
  std::string blankRow;
  for (long i = 1; i <= count; ++i) {
    const std::string heading = record.Value(row, i);
    printer.Print(separator, LineEnd::Stay);
    printer.Print(heading, LineEnd::Stay);
    layout::SetColumnX(*Variables::W_Colonnes, i, printer.CurrentX() + Variables::W_Cm * 0.1);
    blankRow += separator + text::Space(static_cast<long long>(text::Len(heading)));
  }
  printer.Print(separator, LineEnd::End);
  return blankRow + separator;
}

// Heading row 2 as stored, not padded to row 1: a longer value pushes the rest of its row on.
void PrintSubheadings(PrintSurface& printer, const DynamicArray& record, long row, Int16 count,
                      const std::string& separator) {
  for (long i = 1; i < count; ++i) {
    printer.Print(separator, LineEnd::Stay);
    printer.Print(record.Value(row, i), LineEnd::Stay);
  }
  if (count > 0) {
    printer.Print(separator, LineEnd::Stay);
    printer.Print(record.Value(row, count) + separator, LineEnd::End);
  } else {
    printer.Print(separator, LineEnd::End);
  }
}

// Top, bottom and left rules, then one rule after each column. With no column there is no
// position to reach, so only the left rule is drawn.
void DrawFrame(PrintSurface& printer, const HeadingBand& band, Int16 count) {
  printer.SetDrawWidth(3);
  const DynamicArray& columns = *Variables::W_Colonnes;
  if (count > 0) {
    const float right = layout::ColumnX(columns, count);
    printer.Line(0, band.top, right, band.top);
    printer.Line(0, band.bottom, right, band.bottom);
  }
  printer.Line(0, band.top, 0, band.bottom);
  for (long i = 1; i <= count; ++i) {
    const float x = layout::ColumnX(columns, i);
    printer.Line(x, band.top, x, band.bottom);
  }
}

}  // namespace

// Prints the two column-heading rows, framed by drawn rules on a page printer or by dashed
// rows on a dot-matrix one, and measures the table for its end: the rule positions go to
// W_Colonnes, the top of the body's rules to W_HautTableau. Leaves W_Rang on the first detail
// row.
void Ctr_Talbreno::Entete_Tableau_Bordereau_Fact() {
  PrintSurface& printer = platform_.Printer();
  const bool dotMatrix = layout::IsDotMatrix(printer);
  const std::string separator = dotMatrix ? ":" : " ";
  const DynamicArray& record = page::ArchiveRecord();

  W_Rang += 1;
  const Int16 count = record.DCount(W_Rang);
  Int16 width;
  for (long i = 1; i <= count; ++i) {
    width += static_cast<int>(text::Len(record.Value(W_Rang, i))) + 1;
  }
  const HeadingBand band{page::TableY(5.3), page::TableY(5.5), page::TableY(6.4)};

  printer.SetCurrentY(band.headings);
  if (dotMatrix) {
    printer.Print(text::Repeat(width, "-"), LineEnd::End);
    Variables::W_NbLignes += 1;
  }
  Variables::W_Colonnes = std::make_shared<DynamicArray>();
  Variables::W_HautTableau = 0;
  Variables::W_RuleGaps.clear();
  const std::string blankRow = PrintHeadings(printer, record, W_Rang, count, separator);
  W_Rang += 1;
  PrintSubheadings(printer, record, W_Rang, count, separator);

  if (dotMatrix) {
    printer.Print(text::Repeat(width, "-"), LineEnd::End);
    Variables::W_NbLignes += 3;
  } else {
    DrawFrame(printer, band, count);
    Variables::W_HautTableau = band.bottom;
  }
  printer.Print(blankRow, LineEnd::End);
  Variables::W_NbLignes += 1;
  W_Rang += 2;
}

}  // namespace talbreno
