#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/PageState.h"
#include "control/Variables.h"
#include "data/ArchiveLayout.h"
#include "layout/Columns.h"
#include "layout/Layout.h"
#include "layout/RuleGaps.h"
#include "layout/Sections.h"

namespace talbreno {
namespace {

// Puts the row cursor back however the routine ends: the look-ahead only peeks, and a failure
// half-way through must not leave the statement closing on the wrong row.
class CursorKeeper {
 public:
  explicit CursorKeeper(Int16& cursor) : cursor_(cursor), saved_(cursor) {}
  ~CursorKeeper() { cursor_ = saved_; }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  Int16& cursor_;
  Int16 saved_;
};

}  // namespace

// Closes the table at the foot of a page: drawn rules down from the headings on a page
// printer, a dashed row as wide as the table on a dot-matrix one. Looking ahead in the record
// for the closing section, it also tells the statement closing through W_TotalFin whether
// that section carries the final total ("%" right after "#5"). W_Rang is left as found.
void Ctr_Talbreno::Fin_Tableau_Bordereau() {
  W_TotalFin = false;
  Variables::W_NbLignes += 1;
  const CursorKeeper keeper(W_Rang);
  PrintSurface& printer = platform_.Printer();
  const DynamicArray& record = page::ArchiveRecord();
  const float top = Variables::W_HautTableau;
  const float bottom = page::TableY(6.4);

  if (!layout::IsDotMatrix(printer)) {
    printer.SetDrawWidth(3);
    printer.Line(0, top, 0, bottom);
  }
  Int16 width;
  for (long i = 1; i <= kStatementColumns; ++i) {
    if (!layout::IsDotMatrix(printer)) {
      const float x = layout::ColumnX(page::Columns(), i);
      layout::DrawRule(printer, x, top, bottom, Variables::W_RuleGaps, i);
    }
    // Forward to the first "#4" or "#5", then on to "#5" or the end of the record.
    W_Rang = layout::NextTotalsMarker(record, W_Rang);
    W_Rang = layout::NextClosingMarker(record, W_Rang);
    if (record.Value(W_Rang) == "#5" && record.Value(W_Rang + 1) == "%") W_TotalFin = true;
    // The last row before "#5" spans the table: each value plus its separator.
    width += static_cast<int>(text::Len(record.Value(W_Rang - 1, i))) + 1;
  }
  if (!layout::IsDotMatrix(printer)) {
    printer.Line(0, bottom, layout::ColumnX(page::Columns(), kStatementColumns), bottom);
  } else {
    printer.Print(text::Repeat(width, "-"), LineEnd::End);
  }
  Variables::W_NbLignes += 1;
}

}  // namespace talbreno
