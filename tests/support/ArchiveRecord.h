#pragma once

#include <memory>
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

}  // namespace talbreno::testing
