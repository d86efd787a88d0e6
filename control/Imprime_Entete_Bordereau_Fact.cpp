#include <string>

#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/PageState.h"
#include "control/Variables.h"
#include "layout/Layout.h"

namespace talbreno {
namespace {

// An attribute holding exactly "%" is an empty slot of the heading block.
constexpr const char* kEmptySlot = "%";

// The page number ends at column 120 + its own width: the top line is padded to 120 columns.
// A top line wider than that makes the blank count negative and stops the header here.
void PrintTopLine(PrintSurface& printer, const DynamicArray& record) {
  const std::string top = record.Value(2);
  printer.Print(top, LineEnd::Stay);
  printer.Print(text::Space(120 - static_cast<long long>(text::Len(top))) +
                    "Page : " + std::to_string(Variables::W_NumPage),
                LineEnd::End);
}

// A title line: 49 blanks, then the text at column 50, in bold on a page printer.
void PrintTitle(PrintSurface& printer, const std::string& title) {
  layout::BoldOnPagePrinter(printer);
  printer.Print(text::Space(49) + title, LineEnd::End);
  printer.SetFontBold(false);
}

// Value 1 in two parts (its first 9 characters, then at most 77 more padded to 80 columns),
// so that value 2 starts at column 90 whenever value 1 has at least 9 characters; what lies
// past character 86 of value 1 is not printed.
void PrintSplitLine(PrintSurface& printer, const DynamicArray& record, long row) {
  const std::string first = record.Value(row, 1);
  printer.Print(text::Left(first, 9), LineEnd::Stay);
  const std::string rest = text::Mid(first, 10, 77);
  printer.Print(rest + text::Space(80 - static_cast<long long>(text::Len(rest))), LineEnd::Stay);
  printer.Print(record.Value(row, 2), LineEnd::End);
}

// Value 1 in the normal weight, then value 2 bold 32 columns further on.
void PrintLabelledTitle(PrintSurface& printer, const DynamicArray& record, long row) {
  printer.Print(record.Value(row, 1), LineEnd::Stay);
  layout::BoldOnPagePrinter(printer);
  printer.Print(text::Space(32) + record.Value(row, 2), LineEnd::End);
  printer.SetFontBold(false);
}

// With no value 1, value 2 goes to column 90 to line up with the split line above.
void PrintPairLine(PrintSurface& printer, const DynamicArray& record, long row) {
  const std::string first = record.Value(row, 1);
  const std::string second = record.Value(row, 2);
  printer.Print(first.empty() ? text::Space(89) + second : first + " " + second, LineEnd::End);
}

}  // namespace

// Opens a page of the statement: numbers it and prints the heading block of the archive
// record, leaving W_Rang one past the block for the table header. The caller starts the page.
void Ctr_Talbreno::Imprime_Entete_Bordereau_Fact() {
  Variables::W_NumPage += 1;
  Variables::W_NbLignes = 0;
  PrintSurface& printer = platform_.Printer();
  printer.SetCurrentX(0);
  printer.SetCurrentY(0);
  if (!layout::IsDotMatrix(printer)) {
    printer.SetFontSize(10);
    printer.SetFontName("Courier New");
    printer.SetFontBold(false);
  }
  const DynamicArray& record = page::ArchiveRecord();

  printer.Print(" ", LineEnd::End);
  PrintTopLine(printer, record);
  for (W_Rang = 3; W_Rang <= 5; W_Rang += 1) {
    if (record.Value(W_Rang) != kEmptySlot) printer.Print(record.Value(W_Rang), LineEnd::End);
  }
  if (record.Value(W_Rang) == kEmptySlot) W_Rang += 1;
  PrintTitle(printer, record.Value(W_Rang));
  printer.Print(" ", LineEnd::End);
  W_Rang += 1;
  PrintTitle(printer, record.Value(W_Rang));
  W_Rang += 1;
  PrintSplitLine(printer, record, W_Rang);
  W_Rang += 1;
  printer.Print(record.Value(W_Rang, 1), LineEnd::End);
  W_Rang += 1;
  PrintLabelledTitle(printer, record, W_Rang);
  W_Rang += 1;
  PrintPairLine(printer, record, W_Rang);
  W_Rang += 1;
  printer.Print(record.Value(W_Rang), LineEnd::End);
  W_Rang += 1;
  printer.Print(" ", LineEnd::End);
}

}  // namespace talbreno
