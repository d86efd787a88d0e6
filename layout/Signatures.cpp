#include <string>

#include "base/Text.h"
#include "layout/Closing.h"

namespace talbreno::layout {
namespace {

// S1's cells start in columns 1, 41 and 76, later when a cell before is longer than its
// columns; S2's first cell in column 42, its second twelve characters after it, and its three
// last ones in column 98, under the signatories' names.
constexpr long long kFirstSignatureWidth = 40;
constexpr long long kSecondSignatureWidth = 35;
constexpr long long kSecondRowIndent = 41;
constexpr long long kSecondRowGap = 12;
constexpr long long kSecondRowRightIndent = 97;
constexpr long kSecondRowRightCells = 5;

long long Width(const std::string& cell) {
  return static_cast<long long>(text::Len(cell));
}

// S1's first and second cells, filled to their 40 and 35 columns. One as long or longer is
// printed whole and followed by a blank: cut, the town line lost its date's year and a
// signatory part of a title, and the next cell must not join on to it.
std::string Filled(const std::string& cell, long long width) {
  if (Width(cell) >= width) return cell + " ";
  return cell + text::Space(width - Width(cell));
}

void PrintFirstRow(PrintSurface& printer, const DynamicArray& record, long row) {
  printer.Print(Filled(record.Value(row, 1), kFirstSignatureWidth), LineEnd::Stay);
  printer.Print(Filled(record.Value(row, 2), kSecondSignatureWidth), LineEnd::Stay);
  printer.Print(record.Value(row, 3), LineEnd::End);
}

void PrintSecondRow(PrintSurface& printer, const DynamicArray& record, long row) {
  printer.Print(text::Space(kSecondRowIndent) + record.Value(row, 1), LineEnd::Stay);
  printer.Print(text::Space(kSecondRowGap) + record.Value(row, 2), LineEnd::End);
  for (long cell = 3; cell <= kSecondRowRightCells; ++cell) {
    printer.Print(text::Space(kSecondRowRightIndent) + record.Value(row, cell), LineEnd::End);
  }
}

void PrintIfNotEmpty(PrintSurface& printer, const DynamicArray& record, long row) {
  const std::string text = record.Value(row);
  if (!text.empty()) printer.Print(text, LineEnd::End);
}

}  // namespace

long FirstSignatureRow(const DynamicArray& record, long sentenceRow) {
  return sentenceRow + (record.Value(sentenceRow + 1) == "#7" ? 5 : 3);
}

bool HasPartSentence(const DynamicArray& record, long sentenceRow) {
  return record.DCount(sentenceRow) > 1;
}

long ClosingLineCount(const DynamicArray& record, long sentenceRow) {
  const bool amount = record.Value(sentenceRow + 1) == "#7";
  const long signatures = FirstSignatureRow(record, sentenceRow);
  // The sentence, the part it is of several when it is one, and a blank.
  const long sentenceLines = HasPartSentence(record, sentenceRow) ? 3 : 2;
  constexpr long kAmountLines = 3;  // the label, the words and a blank
  constexpr long kSecondRowLines = 1 + (kSecondRowRightCells - 2);
  long lines = sentenceLines + (amount ? kAmountLines : 0) + 1 + kSecondRowLines;
  for (long row = signatures + 2; row <= signatures + 3; ++row) {
    if (!record.Value(row).empty()) lines += 1;
  }
  return lines;
}

void PrintSignatures(PrintSurface& printer, const DynamicArray& record, Int16& row, Int16& lines) {
  PrintFirstRow(printer, record, row);
  lines += 1;
  row += 1;
  PrintSecondRow(printer, record, row);
  row += 1;
  PrintIfNotEmpty(printer, record, row);
  row += 1;
  PrintIfNotEmpty(printer, record, row);
}

}  // namespace talbreno::layout
