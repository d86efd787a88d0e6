#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Database.h"

namespace talbreno::testing {

// The cells of one archive row, in column order; an empty row is an empty attribute.
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// The text of a record whose attribute k holds rows[k - 1], one value per cell.
std::string ArchiveText(const Rows& rows);

// An ARCHIVEBORDCAISSE record made of rows, bound to no file: the layout only reads it.
std::shared_ptr<Record> MakeArchiveRecord(const Rows& rows);

// The heading block the page header reads, attributes 1 to 13 (1 and 13 are not read). Each
// text names its attribute so that a printed line shows where it came from.
Rows HeadingBlock();

// n detail rows of two cells, "r1" "x" to "rn" "x".
Rows DetailRows(int n);

// A row of the fifteen columns, each cell "c" followed by its number (c1 ... c15).
Row FifteenCells();

// A statement as the archive generation lays it out: heading block, the two heading rows at
// attributes 14 and 15, an unread row, the detail rows from attribute 17, then the tail
// (by default the "#4" section, a row of fifteen cells, "#5" and "%").
struct Statement {
  Rows heading = HeadingBlock();
  Row headings{"AB", "CDE"};
  Row subheadings{"xy", "zzz"};
  Rows detail;
  Rows tail{{"#4"}, FifteenCells(), {"#5"}, {"%"}};

  Rows AllRows() const;
  // Attribute number of the first row of the tail.
  long TailRow() const { return 17 + static_cast<long>(detail.size()); }
};

// The tail of a statement from its "#4" section on, as the archive generation writes it:
// "#4", the row before "#5" (fifteen cells), "#5", "%" when the statement carries its final
// total, total row T1, total row T2 when there is one, "#6", the closing sentence C, "#7"
// with the amount label and the amount when there is an amount, an unread row, and the
// signature rows S1 to S4.
struct ClosingSection {
  bool finalTotal = true;
  Row firstTotal = TotalRow("t");
  std::optional<Row> secondTotal;
  std::string sentence = "closing sentence C";
  // The sentence's second value: which part of several statements this one is.
  std::string part;
  // Without "#7": the row that stands in its place, then the unread row.
  std::optional<std::string> notAmount;
  std::string label = "amount label L";
  std::string amount = "  12.345,60";
  Row firstSignatures{"Le Président", "Le Payeur", "La Caisse"};
  Row secondSignatures{"s2.1", "s2.2", "s2.3", "s2.4", "s2.5"};
  std::string thirdSignature = "s3";
  std::string fourthSignature = "s4";

  // Fifteen cells prefix1 ... prefix15.
  static Row TotalRow(const std::string& prefix);
  Rows AllRows() const;
  // Attribute numbers, counted from the "#4" row as 0.
  long FirstTotalOffset() const { return 4; }
  long SentenceOffset() const { return secondTotal ? 7 : 6; }
  long AmountOffset() const { return SentenceOffset() + 3; }
  long FirstSignatureOffset() const { return SentenceOffset() + (notAmount ? 3 : 5); }
};

// A statement laid out as the archive generation writes it: fifteen columns "Column01" to
// "Column15", detail rows of fifteen eight-character cells ("d01c01  ") with a subtotal row
// last, and the closing section given.
Statement FullStatement(int detailRows, const ClosingSection& closing);

}  // namespace talbreno::testing
