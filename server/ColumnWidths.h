#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "server/ShortNames.h"
#include "server/StatementTable.h"

// How wide each column of a statement's table is printed. A row keeps to the 132 columns of a
// dot-matrix line whatever its figures: the names give way first, then the total rows' figures
// are printed across the empty cells before them, then the names give way as far as their
// headings. Figures and codes are never cut.
namespace server::table {

// The widths where each names' column prints its names apart, by column.
using NamesApart = std::map<std::size_t, ApartWidths>;

// The widths of table's columns; detail tells, for each body row, whether it is an invoice's
// (not a sub-total). Wider than a line only when nothing more can give way. apart receives
// the names' columns whose names had to be told apart, with the widths tried, so that their
// forms need not be found again.
std::vector<std::size_t> FitWidths(const Table& table, const std::vector<bool>& detail,
                                   NamesApart& apart);

// Whether the table would keep to a line with its names' columns as narrow as their headings:
// if so, it is the names' need to print apart that makes it too wide.
bool FiguresFit(std::vector<std::size_t> widths);

// Whether a total row's cell in column, when too wide for it, is printed across the empty cell
// before it (and so never widens the table beyond what that leaves).
bool SpansWhenTooWide(std::size_t column);

// A padded total row with its cells too wide for their columns printed across the cell before
// them: that cell is stored empty (the layout then prints neither it nor the separator after
// it) and the wide cell aligned over both columns and the separator between them.
void SpanTotals(Cells& row, const std::vector<std::size_t>& widths);

// The names of the invoices' rows in column.
std::set<std::string> NamesIn(const std::vector<Cells>& body, const std::vector<bool>& detail,
                              std::size_t column);

}  // namespace server::table
