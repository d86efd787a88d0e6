/*
 * Turns rows of cells into archive record text: each row becomes an attribute and each cell a
 * value. Statement and ClosingSection concatenate their blocks in the order that TailRow and the
 * offset helpers count on. FullStatement fills the fifteen-column layout with padded,
 * self-describing cells.
 */
#include "tests/support/ArchiveRecord.h"

#include <algorithm>

namespace talbreno::testing {

std::string ArchiveText(const Rows& rows) {
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // For example, {{"a", "b"}, {"c"}} gives "a", value mark, "b", attribute mark, "c"; an empty
    // row leaves an empty attribute between two marks.
    if (r > 0) text += DynamicArray::kAttributeMark;
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) text += DynamicArray::kValueMark;
      text += rows[r][c];
    }
  }
  return text;
}

std::shared_ptr<Record> MakeArchiveRecord(const Rows& rows) {
  return std::make_shared<Record>(nullptr, "ARCHIVE", ArchiveText(rows));
}

Rows HeadingBlock() {
  return {
      {"unread 1"},
      {"top 2"},
      {"plain 3"},
      {"plain 4"},
      {"plain 5"},
      {"title 6"},
      {"title 7"},
      {"split-8.1 and more", "value 8.2"},
      {"line 9", "unread 9.2"},
      {"label 10", "bold 10"},
      {"pair 11", "Z"},
      {"line 12"},
      {"unread 13"},
  };
}

Rows DetailRows(int n) {
  Rows rows;
  for (int k = 1; k <= n; ++k) rows.push_back({"r" + std::to_string(k), "x"});
  return rows;
}

Row FifteenCells() {
  Row cells;
  for (int i = 1; i <= 15; ++i) cells.push_back("c" + std::to_string(i));
  return cells;
}

Rows Statement::AllRows() const {
  // The heading has 13 rows, so the headings land at 14, the subheadings at 15 and the unread row
  // at 16, and the detail starts at 17 as TailRow assumes.
  Rows rows = heading;
  rows.push_back(headings);
  rows.push_back(subheadings);
  rows.push_back({"unread 16"});
  rows.insert(rows.end(), detail.begin(), detail.end());
  rows.insert(rows.end(), tail.begin(), tail.end());
  return rows;
}

Row ClosingSection::TotalRow(const std::string& prefix) {
  Row cells;
  for (int i = 1; i <= 15; ++i) cells.push_back(prefix + std::to_string(i));
  return cells;
}

Rows ClosingSection::AllRows() const {
  // From "#4" at 0, the first total sits at 4. A second total at 5 moves "#6" to 6 and the
  // sentence to 7, which is what SentenceOffset returns.
  Rows rows{{"#4"}, FifteenCells(), {"#5"}, {finalTotal ? "%" : "no final total"}, firstTotal};
  if (secondTotal) rows.push_back(*secondTotal);
  rows.push_back({"#6"});
  rows.push_back(part.empty() ? Row{sentence} : Row{sentence, part});
  // Without notAmount, "#7", the label and the amount follow the sentence at +1 to +3, and the
  // signatures come after the unread row at +5. With notAmount, the signatures come at +3.
  if (notAmount) {
    rows.push_back({*notAmount});
  } else {
    rows.insert(rows.end(), {{"#7"}, {label}, {amount}});
  }
  rows.push_back({"unread after the amount"});
  rows.push_back(firstSignatures);
  rows.push_back(secondSignatures);
  rows.push_back({thirdSignature});
  rows.push_back({fourthSignature});
  return rows;
}

namespace {

// "<prefix>NN" for columns 1 to 15, filled with blanks to eight characters.
Row ColumnCells(const std::string& prefix) {
  Row cells;
  for (int i = 1; i <= 15; ++i) {
    // "Column" + "01" is already eight characters. "sub 01" is padded to "sub 01  ". Longer cells
    // are left whole.
    std::string cell = prefix + (i < 10 ? "0" : "") + std::to_string(i);
    cell.resize(std::max<std::size_t>(cell.size(), 8), ' ');
    cells.push_back(cell);
  }
  return cells;
}

}  // namespace

Statement FullStatement(int detailRows, const ClosingSection& closing) {
  Statement statement;
  statement.headings = ColumnCells("Column");
  statement.subheadings = ColumnCells("sub ");
  for (int k = 1; k <= detailRows; ++k) {
    // For example, k = 3 gives the prefix "d03c" and cells "d03c01  " to "d03c15  ".
    Row row = ColumnCells("d" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "c");
    // The second cell of the last detail row marks it as the subtotal.
    if (k == detailRows) row[1] = "Total   ";
    statement.detail.push_back(row);
  }
  statement.tail = closing.AllRows();
  return statement;
}

}  // namespace talbreno::testing
