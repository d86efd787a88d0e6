#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ArchiveLayout.h"

// The table of one statement: fifteen columns, every cell already padded to its column's
// width, so that rows printed one cell after the other line up in a fixed-pitch font.
namespace server {

using Cells = std::vector<std::string>;

inline constexpr std::size_t kColumns = talbreno::kStatementColumns;

// One invoice as a statement prints it; amounts in the statement's currency, in hundredths.
struct InvoiceLine {
  std::string key;
  std::string civilAide;
  std::string name;
  std::string provider;
  std::string sector;
  std::string accord;
  std::string period;  // "yyyymm"
  std::string gir;
  std::int64_t hoursPlanned = 0;
  std::int64_t hoursDone = 0;
  std::int64_t rate = 0;
  std::int64_t gross = 0;
  std::int64_t shareRate = 0;
  std::int64_t share = 0;
  std::int64_t net = 0;
};

// The columns that add up, for the sub-total and total rows.
struct Sums {
  std::int64_t hoursDone = 0;
  std::int64_t gross = 0;
  std::int64_t share = 0;
  std::int64_t net = 0;

  void Add(const InvoiceLine& line);
};

struct Table {
  Cells headings1;
  Cells headings2;
  std::vector<Cells> body;  // detail rows, a "Sous-Total" row after each beneficiary with several
  Cells total;              // "Total" in cell 2
  Cells widths;             // one cell per column, as many "-" as the column is wide
  Sums sums;
  std::size_t invoices = 0;
  std::size_t beneficiaries = 0;
};

// lines must come grouped by beneficiary (all invoices of one beneficiary in a row). Figures
// are never cut: names and providers are narrowed to keep a row to 132 columns, and when
// figures alone would take a row past the page's 136 it fails with TooWideForThePage naming
// the widest figure and its invoice (or the total).
Table LayOutTable(const std::vector<InvoiceLine>& lines);

// The widths LayOutTable(lines) lays lines out in, or its failure, without laying them out:
// cutting a month needs to know that each part fits, and lays it out only when it writes it.
std::vector<std::size_t> FitTableWidths(const std::vector<InvoiceLine>& lines);

// The table of lines laid out in widths, the widths LayOutTable found for the same lines (one
// for each column, as its table's widths row gives them): fitting them is most of the
// layout's cost, and a statement cut before it is written need not be fitted twice.
Table LayOutTable(const std::vector<InvoiceLine>& lines, const std::vector<std::size_t>& widths);

// "yyyymm" as "mm/yyyy".
std::string PeriodCell(const std::string& period);

}  // namespace server
