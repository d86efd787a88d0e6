#include <string>

#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/PageState.h"
#include "control/Variables.h"
#include "layout/Layout.h"
#include "layout/RuleGaps.h"

namespace talbreno {
namespace {

// Rows a page holds, headers included: a dot-matrix printer's own font is smaller than the
// page printers' Courier New 10.
constexpr int kDotMatrixLines = 40;
constexpr int kPagePrinterLines = 25;

// Whether the detail rows go on at row: they end before the next section marker and, should
// the record hold none, at its last attribute rather than on the empty rows past it.
bool IsDetailRow(const DynamicArray& record, long row) {
  return row <= record.DCount() && !layout::IsMarkerRow(record.Value(row));
}

// One row, its cells as stored between separators; a row with no cells prints nothing.
// A row whose second cell holds "Total" is bold on a page printer. An empty cell is one the
// next cell is printed across: neither it nor its separator prints, and on a page printer the
// rule after its column leaves the row out.
void PrintRow(PrintSurface& printer, const DynamicArray& record, long row,
              const std::string& separator) {
  const long cells = record.DCount(row);
  if (text::InStr(record.Value(row, 2), "Total") > 0) layout::BoldOnPagePrinter(printer);
  const float top = printer.CurrentY();
  for (long k = 1; k <= cells; ++k) {
    const std::string value = record.Value(row, k);
    if (k < cells && layout::IsSpannedCell(value)) {
      if (!layout::IsDotMatrix(printer)) {
        Variables::W_RuleGaps.push_back({k, top, top + printer.TextHeight()});
      }
      continue;
    }
    if (k < cells) {
      printer.Print(separator + value, LineEnd::Stay);
    } else {
      printer.Print(separator + value + separator, LineEnd::End);
    }
  }
  printer.SetFontBold(false);
}

}  // namespace

// Prints the table body, one line per detail row from W_Rang on, and leaves W_Rang on the
// row that ends it. When the page's line budget runs out, the table is closed, a new page
// started and both headers printed again before the row that did not fit.
void Ctr_Talbreno::Imprime_Detail_Bordereau_Fact() {
  PrintSurface& printer = platform_.Printer();
  const bool dotMatrix = layout::IsDotMatrix(printer);
  W_MaxLignes = dotMatrix ? kDotMatrixLines : kPagePrinterLines;
  const std::string separator = dotMatrix ? ":" : " ";
  const DynamicArray& record = page::ArchiveRecord();

  while (IsDetailRow(record, W_Rang)) {
    Variables::W_NbLignes += 1;
    if (Variables::W_NbLignes >= W_MaxLignes) {
      Fin_Tableau_Bordereau();
      ContinueOnNewPage(true);
    }
    PrintRow(printer, record, W_Rang, separator);
    W_Rang += 1;
  }
}

}  // namespace talbreno
