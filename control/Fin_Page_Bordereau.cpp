#include <string>

#include "control/Ctr_Talbreno.h"
#include "control/PageState.h"
#include "control/Variables.h"
#include "layout/AmountFigures.h"
#include "layout/Closing.h"
#include "layout/Layout.h"

namespace talbreno {
namespace {

// The amount row loses its thousands dots in the record in memory (the database keeps the
// row as stored) and goes to the words in "###0.00" form.
std::string AmountText(DynamicArray& record, long row) {
  const std::string figures = layout::WithoutThousandsDots(record.Value(row));
  record.SetValue(row, figures);
  return layout::AmountFigures(figures);
}

}  // namespace

// Ends a statement below its table on the last page: the total lines when the statement
// carries its final total, the closing sentence, the grand total in French words, the
// signature lines and, last, the sign-off block. Everything printed comes from the closing
// section of the archive record; W_Rang ends on its last row.
void Ctr_Talbreno::Fin_Page_Bordereau() {
  PrintSurface& printer = platform_.Printer();
  DynamicArray& record = page::ArchiveRecord();
  if (W_TotalFin) {
    const layout::ClosingPage closing{&page::Columns, static_cast<double>(Variables::W_Cm),
                                      Variables::W_NbLignes};
    layout::PrintTotalLines(printer, record, W_Rang, closing);
  } else {
    layout::SkipTotalLines(record, W_Rang);
  }

  // The closing and the sign-off block below it stay together on one page: when the closing's
  // lines would reach past the block's place, both go to a new page.
  printer.Print(" ", LineEnd::End);
  const double closing =
      static_cast<double>(layout::ClosingLineCount(record, W_Rang)) * printer.TextHeight();
  if (printer.CurrentY() + closing > page::SignOffTop(W_MaxLignes)) {
    ContinueOnNewPage(false);
  }
  printer.SetCurrentX(0);
  printer.Print(record.Value(W_Rang, 1), LineEnd::End);
  Variables::W_NbLignes += 1;
  // A statement that is one part of several says so under its sentence.
  if (layout::HasPartSentence(record, W_Rang)) {
    printer.Print(record.Value(W_Rang, 2), LineEnd::End);
    Variables::W_NbLignes += 1;
  }
  W_Rang += 1;
  printer.Print(" ", LineEnd::End);

  if (record.Value(W_Rang) == "#7") {
    W_Rang += 1;
    printer.Print(record.Value(W_Rang), LineEnd::End);
    Variables::W_NbLignes += 1;
    W_Rang += 1;
    std::string amount = AmountText(record, W_Rang);
    Recherche_SommeLettre(amount);
    printer.Print(Variables::W_SommeLettre, LineEnd::End);
    printer.Print(" ", LineEnd::End);
    Variables::W_NbLignes += 2;
  }
  W_Rang += 2;

  layout::PrintSignatures(printer, record, W_Rang, Variables::W_NbLignes);
  // S2, S3 and S4 count four lines together, however many of them were printed.
  Variables::W_NbLignes += 4;
  Fin_Page();
}

}  // namespace talbreno
