#include <string>

#include "base/Error.h"
#include "data/ArchiveLayout.h"
#include "layout/Closing.h"
#include "layout/Columns.h"
#include "layout/Layout.h"
#include "layout/RuleGaps.h"

namespace talbreno::layout {
namespace {

// Total rows span the table's columns; T2 has one cell more, its label first.
constexpr long kTotalCells = kStatementColumns;

// The euro label starts 1.5 cm left of its column's rule, so that it reads as the caption of
// the amount in euros printed after that rule.
constexpr std::string_view kEuroLabel = "Soit en euro : ";
constexpr double kEuroLabelShift = 1.5;
constexpr double kFirstCellShift = 3;

// A "0" total is left blank: its column stays empty as in the table above.
bool IsPrintedTotal(const std::string& cell) {
  return !cell.empty() && cell != "0";
}

// Where T2's step k starts. Step 1 prints cells 1 and 2 from the left edge (or 3 cm before
// position 0, should the table header ever fill it); step k from 2 prints cell k + 1 after the
// rule that closes column k - 1, or 1.5 cm before that rule when the cell is the euro label.
float SecondRowX(const DynamicArray& columns, double cm, const std::string& cell, long k) {
  if (k == 1) {
    if (columns.Value(0).empty()) return 0;
    return static_cast<float>(ColumnX(columns, 0) - kFirstCellShift * cm);
  }
  const double rule = ColumnX(columns, k - 1);
  return static_cast<float>(cell == kEuroLabel ? rule - kEuroLabelShift * cm : rule);
}

// T2 on the line T1 is still on, each cell at its column's rule; ends the line.
void PrintSecondTotalRow(PrintSurface& printer, const DynamicArray& record, long row,
                         const ClosingPage& page) {
  const DynamicArray& columns = page.columns();
  for (long k = 1; k <= kTotalCells; ++k) {
    const std::string cell = record.Value(row, k + 1);
    printer.SetCurrentX(SecondRowX(columns, page.cm, cell, k));
    if (k == 1) printer.Print(record.Value(row, 1), LineEnd::Stay);
    if (IsPrintedTotal(cell)) printer.Print(" " + cell, LineEnd::Stay);
  }
  printer.Print(" ", LineEnd::End);
}

// A cell of T1 after a blank; an empty one is a cell the next is printed across, and prints
// nothing, so that the next stays under its column.
void PrintTotalCell(PrintSurface& printer, const std::string& cell) {
  if (!IsSpannedCell(cell)) printer.Print(" " + cell, LineEnd::Stay);
}

}  // namespace

void MoveToMarker(const DynamicArray& record, Int16& row, std::string_view marker) {
  const Int16 start = row;
  const long last = record.DCount();
  while (row <= last && record.Value(row) != marker) row += 1;
  if (row > last) {
    throw Error(kErrInvalidArgument, "the statement's archive record has no \"" +
                                         std::string(marker) + "\" row after row " +
                                         std::to_string(start) + ": its closing is incomplete");
  }
}

void PrintTotalLines(PrintSurface& printer, const DynamicArray& record, Int16& row,
                     const ClosingPage& page) {
  printer.Print(" ", LineEnd::End);
  page.lines += 1;
  BoldOnPagePrinter(printer);
  row -= 1;
  MoveToMarker(record, row, "#5");
  if (record.Value(row + 1) == "%") {
    row += 2;
    PrintTotalCell(printer, record.Value(row, 1));
  }
  for (long cell = 2; cell <= kTotalCells; ++cell) {
    PrintTotalCell(printer, record.Value(row, cell));
  }
  printer.SetFontBold(false);
  page.lines += 1;
  if (record.Value(row + 1) == "#6") {
    row += 2;
    return;
  }
  row += 1;
  PrintSecondTotalRow(printer, record, row, page);
  page.lines += 1;
  row += 2;
}

void SkipTotalLines(const DynamicArray& record, Int16& row) {
  row -= 2;
  MoveToMarker(record, row, "#6");
  row += 1;
}

}  // namespace talbreno::layout
