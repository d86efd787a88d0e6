#pragma once

#include <string_view>

#include "base/Int16.h"
#include "data/DynamicArray.h"
#include "layout/PrintSurface.h"

// The parts of a statement's closing block that read only the archive record: the total
// lines and the signature lines. Each moves the row cursor through the rows it prints and
// counts its lines on the page's line count.
namespace talbreno::layout {

// The page the total lines print on.
struct ClosingPage {
  // The column rules the table header left; asked for only when a second total row is
  // printed, so that a statement without one needs no table header.
  DynamicArray& (*columns)();
  // Twips in a centimetre.
  double cm;
  // The lines counted on the page so far.
  Int16& lines;
};

// Moves row forward, from where it stands, to the row whose text is marker. A record without
// that marker fails at once, naming it, instead of scanning the empty rows past its end until
// the cursor overflows.
void MoveToMarker(const DynamicArray& record, Int16& row, std::string_view marker);

// The statement's final total: a blank line, then total row T1 in bold on a page printer and,
// when the section has one, total row T2 on the same line at the column rules. Starts from
// the row the table ended on; leaves row on the closing sentence. T1's line is left open when
// there is no T2: the next print ends it.
void PrintTotalLines(PrintSurface& printer, const DynamicArray& record, Int16& row,
                     const ClosingPage& page);

// Without a final total: moves row from the row the table ended on to the closing sentence.
void SkipTotalLines(const DynamicArray& record, Int16& row);

// The row of the first signature row S1, for a closing whose sentence is at sentenceRow:
// after the label and the amount in words when the record has them ("#7"), else two rows on.
long FirstSignatureRow(const DynamicArray& record, long sentenceRow);

// Whether the closing sentence at sentenceRow is followed by a second value: the line saying
// which part of several statements this one is.
bool HasPartSentence(const DynamicArray& record, long sentenceRow);

// The lines the closing prints from its sentence on: the sentence (and its part line) and a
// blank, the label, the amount in words and a blank when the record has them, S1, S2 with its
// three titles below, and S3 and S4 when they are not empty.
long ClosingLineCount(const DynamicArray& record, long sentenceRow);

// The signature rows S1 and S2, then S3 and S4 when they are not empty. Starts on S1 and
// leaves row on S4. Counts one line, for S1, on lines.
void PrintSignatures(PrintSurface& printer, const DynamicArray& record, Int16& row, Int16& lines);

}  // namespace talbreno::layout
