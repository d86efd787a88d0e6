#include "server/StatementSplit.h"

#include <stdexcept>

namespace server {
namespace {

// The table rows of n invoices of one beneficiary: one each, and a sub-total when several.
std::size_t RowsOf(std::size_t invoices) {
  return invoices + (invoices > 1 ? 1 : 0);
}

// The end of the beneficiary whose first line is lines[first].
std::size_t BeneficiaryEnd(const std::vector<InvoiceLine>& lines, std::size_t first) {
  std::size_t end = first + 1;
  while (end < lines.size() && lines[end].civilAide == lines[first].civilAide) ++end;
  return end;
}

}  // namespace

std::vector<std::vector<InvoiceLine>> SplitIntoStatements(std::vector<InvoiceLine> lines,
                                                          std::size_t maxRows) {
  if (maxRows < 3) throw std::invalid_argument("a statement holds at least three table rows");
  if (lines.empty()) return {};
  std::vector<std::vector<InvoiceLine>> statements(1);
  std::size_t rows = 0;
  for (std::size_t first = 0; first < lines.size();) {
    const std::size_t end = BeneficiaryEnd(lines, first);
    // A beneficiary too long for any statement is cut so that each part, sub-total
    // included, fills a statement of its own.
    const std::size_t take = RowsOf(end - first) <= maxRows ? end - first : maxRows - 1;
    if (rows > 0 && rows + RowsOf(take) > maxRows) {
      statements.emplace_back();
      rows = 0;
    }
    for (std::size_t line = first; line < first + take; ++line) {
      statements.back().push_back(std::move(lines[line]));
    }
    rows += RowsOf(take);
    first += take;
  }
  return statements;
}

}  // namespace server
