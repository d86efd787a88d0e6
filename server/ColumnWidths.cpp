#include "server/ColumnWidths.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "base/Text.h"
#include "server/TableColumns.h"

namespace server::table {
namespace {

namespace text = talbreno::text;

// Narrows the columns that have floors, the one farthest above its floor first, down to
// their floors, until a row fits the page. A column with no floor (0) is not touched.
void FitToPage(std::vector<std::size_t>& widths, const std::vector<std::size_t>& floors) {
  while (PrintedWidth(widths) > kPageColumns) {
    std::size_t widest = kColumns;
    std::size_t room = 0;
    for (std::size_t c = 0; c < kColumns; ++c) {
      const std::size_t floor = floors[c];
      if (floor != 0 && widths[c] > floor && widths[c] - floor > room) {
        widest = c;
        room = widths[c] - floor;
      }
    }
    if (widest == kColumns) return;
    --widths[widest];
  }
}

void Widen(std::vector<std::size_t>& widths, const Cells& cells) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    std::size_t length = text::Len(cells[c]);
    if (IsNameColumn(c)) length = std::min(length, kTable[c].maxChars);
    widths[c] = std::max(widths[c], length);
  }
}

// Whether the names' floors can change a width: when a line is too wide and the names'
// columns are narrowed to them, or when a name is longer than its column may grow and its
// floor may widen the column past that. Otherwise every name prints whole, and apart.
bool FloorsMatter(const std::vector<Cells>& body, const std::vector<bool>& detail,
                  const std::vector<std::size_t>& widths) {
  if (PrintedWidth(widths) > kPageColumns) return true;
  for (std::size_t r = 0; r < body.size(); ++r) {
    if (!detail[r]) continue;
    for (const std::size_t column : {kNameColumn, kProviderColumn}) {
      if (text::Len(body[r][column]) > kTable[column].maxChars) return true;
    }
  }
  return false;
}

// The narrowest each names' column may be fitted to: its own floor, or what its names need
// to print apart, which widens it past its usual width when they need more.
std::vector<std::size_t> Floors(NamesApart& apart, std::vector<std::size_t>& widths) {
  std::vector<std::size_t> floors(kColumns);
  for (std::size_t c = 0; c < kColumns; ++c) floors[c] = kTable[c].fitWidth;
  for (const std::size_t column : {kNameColumn, kProviderColumn}) {
    const std::size_t from = std::min(widths[column], floors[column]);
    floors[column] = apart.at(column).NarrowestFrom(from);
    widths[column] = std::max(widths[column], floors[column]);
  }
  return floors;
}

// A total row's figure wider than its column takes the room of the cell before it, which a
// total row leaves empty: the hours done that of the hours planned, the gross amount that of
// the hourly rate, the share that of its rate. So a month's totals, far wider than any
// invoice's figures, no longer widen the table for every row nor cut the month into several
// statements. The net amount follows the share and keeps to its own column. The label
// ("Sous-Total") may take the invoice number's cell when the names' column is narrower.
struct Spanning {
  std::size_t cell;
  std::size_t before;
};

constexpr std::size_t kLabelColumn = kNameColumn;

constexpr Spanning kSpanningTotals[] = {{kLabelColumn, 0}, {8, 7}, {10, 9}, {12, 11}};

// The floors of the figures' columns that span: their detail rows and headings, and as much of
// each total as the cell before it leaves over.
std::vector<std::size_t> SpanFloors(const std::vector<std::size_t>& own,
                                    const std::vector<std::size_t>& widths,
                                    const std::vector<const Cells*>& totals) {
  std::vector<std::size_t> floors(kColumns);
  for (const auto& [cell, before] : kSpanningTotals) {
    if (cell == kLabelColumn) continue;
    std::size_t need = 0;
    for (const Cells* row : totals) need = std::max(need, text::Len((*row)[cell]));
    const std::size_t room = widths[before] + 1;
    floors[cell] = std::max(own[cell], need > room ? need - room : 0);
  }
  return floors;
}

// The names' columns as narrow as their headings, where their names still print apart there:
// the last room a table too wide for a line finds before it is cut in two.
std::vector<std::size_t> HeadingFloors(NamesApart& apart) {
  std::vector<std::size_t> floors(kColumns);
  for (const std::size_t column : {kNameColumn, kProviderColumn}) {
    floors[column] = apart.at(column).NarrowestFrom(HeadingWidth(column));
  }
  return floors;
}

}  // namespace

std::set<std::string> NamesIn(const std::vector<Cells>& body, const std::vector<bool>& detail,
                              std::size_t column) {
  std::set<std::string> names;
  // Rows come in the order of the beneficiaries' names: most rows repeat the name of the one
  // before, which is then not looked up, and a new name mostly goes last, where the hint
  // finds its place at once.
  const std::string* previous = nullptr;
  for (std::size_t r = 0; r < body.size(); ++r) {
    if (!detail[r]) continue;
    const std::string& name = body[r][column];
    if (previous != nullptr && *previous == name) continue;
    names.insert(names.end(), name);
    previous = &name;
  }
  return names;
}

bool FiguresFit(std::vector<std::size_t> widths) {
  for (const std::size_t column : {kNameColumn, kProviderColumn}) {
    widths[column] = std::min(widths[column], HeadingWidth(column));
  }
  return PrintedWidth(widths) <= kPageColumns;
}

bool SpansWhenTooWide(std::size_t column) {
  return std::any_of(std::begin(kSpanningTotals), std::end(kSpanningTotals),
                     [&](const Spanning& spanning) { return spanning.cell == column; });
}

void SpanTotals(Cells& row, const std::vector<std::size_t>& widths) {
  for (const auto& [cell, before] : kSpanningTotals) {
    const std::size_t length = text::Len(row[cell]);
    if (length <= widths[cell]) continue;
    const std::size_t blanks = widths[before] + 1 + widths[cell] - length;
    if (kTable[cell].align == Align::kLeft) {
      row[cell].append(blanks, ' ');
    } else {
      row[cell].insert(0, blanks, ' ');
    }
    row[before].clear();
  }
}

// The columns' widths: as wide as their cells and headings, then narrowed until a row keeps to
// a line, in this order: the names' columns to their usual floors, the total rows' figures
// into the empty cells before them, the names' columns to their headings.
std::vector<std::size_t> FitWidths(const Table& table, const std::vector<bool>& detail,
                                   NamesApart& apart) {
  std::vector<std::size_t> own(kColumns);
  for (std::size_t c = 0; c < kColumns; ++c) own[c] = kTable[c].minWidth;
  Widen(own, table.headings1);
  Widen(own, table.headings2);
  std::vector<const Cells*> totals;
  for (std::size_t r = 0; r < table.body.size(); ++r) {
    if (detail[r]) Widen(own, table.body[r]);
    if (!detail[r]) totals.push_back(&table.body[r]);
  }
  totals.push_back(&table.total);
  std::vector<std::size_t> widths = own;
  for (const Cells* row : totals) Widen(widths, *row);
  // Every line fits and every name prints whole: nothing is narrowed, and the names need not
  // be told apart at width after width.
  if (!FloorsMatter(table.body, detail, widths)) return widths;
  for (const std::size_t column : {kNameColumn, kProviderColumn}) {
    apart.emplace(column, ApartWidths(NamesIn(table.body, detail, column), KindOf(column)));
  }
  FitToPage(widths, Floors(apart, widths));
  FitToPage(widths, SpanFloors(own, widths, totals));
  // Telling the names apart at width after width is a table's largest cost: only a line
  // still too wide pays it for the names' headings.
  if (PrintedWidth(widths) > kPageColumns) FitToPage(widths, HeadingFloors(apart));
  return widths;
}

}  // namespace server::table
