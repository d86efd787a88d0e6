#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "server/StatementTable.h"

namespace server {

// The most table rows (invoice rows and sub-totals) one statement holds. The control walks a
// statement's record with a 16-bit row cursor, so a record may not pass 32,767 rows; a fund
// and activity with more rows than this is billed on consecutive statements, each with its
// own number, totals and closing. The margin (2,700 rows) leaves room for the heading and
// closing rows and for the look-ahead past them.
inline constexpr std::size_t kMaxStatementRows = 30000;

// Cuts lines, which come in table order (each beneficiary's invoices together), into
// statements of at most maxRows table rows. A beneficiary is kept on one statement whenever
// its rows fit on one; one with more is cut at maxRows, each part with its own sub-total.
std::vector<std::vector<InvoiceLine>> SplitIntoStatements(std::vector<InvoiceLine> lines,
                                                          std::size_t maxRows = kMaxStatementRows);

// Cuts lines (in table order, at most maxRows rows) into the statements that fit the page,
// each of which LayOutTable then lays out. The totals of a long statement can be wider than
// the page's figure columns (a hundred thousand invoices add up to tens of millions): such a
// statement is halved, again if need be, rather than refused. One whose names need more room
// to print apart than its figures leave is cut before the last of the people (or providers)
// alike in that room, again if need be, rather than print them alike. A single invoice too
// wide for the page is refused (TooWideForThePage). A month that fits one statement keeps
// the table it was laid out in; the parts of a cut month keep only their lines and their
// columns' widths, and a caller lays them out one at a time with them (LaidOut), so that the
// month is never held laid out and no statement is fitted twice.
struct CutStatement {
  std::vector<InvoiceLine> lines;
  std::vector<std::size_t> widths;  // LayOutTable's for them, one a column
  std::optional<Table> table;       // LayOutTable's, for a month that was not cut

  // The statement's table, taken: the one kept, or the lines laid out in widths.
  Table LaidOut();
};
std::vector<CutStatement> CutForThePage(std::vector<InvoiceLine> lines);
// The same, no table kept even when the lines fit one statement: for statements laid out
// later, one at a time.
std::vector<CutStatement> FitForThePage(std::vector<InvoiceLine> lines);

// Lines in table order: by name, then file number, period and invoice number, each
// beneficiary's invoices together, as the sub-totals need them.
std::vector<InvoiceLine> InTableOrder(std::vector<InvoiceLine> lines);

// The statements of CutForThePage, each with its table.
std::vector<std::pair<std::vector<InvoiceLine>, Table>> LayOutForThePage(
    std::vector<InvoiceLine> lines);

}  // namespace server
