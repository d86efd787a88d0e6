#include "server/StatementSplit.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "server/Lookups.h"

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

// Rows the table of lines takes: the invoices and a sub-total per beneficiary with several.
std::size_t TableRows(const std::vector<InvoiceLine>& lines) {
  std::size_t rows = 0;
  for (std::size_t first = 0; first < lines.size();) {
    const std::size_t end = BeneficiaryEnd(lines, first);
    rows += RowsOf(end - first);
    first = end;
  }
  return rows;
}

// Two statements of about half the rows each, beneficiaries kept together where they can be.
std::vector<std::vector<InvoiceLine>> Halves(std::vector<InvoiceLine> lines) {
  const std::size_t half = std::max<std::size_t>(3, (TableRows(lines) + 1) / 2);
  auto parts = SplitIntoStatements(lines, half);
  if (parts.size() > 1) return parts;
  // One beneficiary of two or three invoices: cut it in the middle.
  const auto middle = lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2);
  return {std::vector<InvoiceLine>(lines.begin(), middle),
          std::vector<InvoiceLine>(middle, lines.end())};
}

// Lines cut before line at, into two statements.
std::vector<std::vector<InvoiceLine>> CutBefore(std::vector<InvoiceLine> lines, std::size_t at) {
  const auto middle = lines.begin() + static_cast<std::ptrdiff_t>(at);
  return {std::vector<InvoiceLine>(std::make_move_iterator(lines.begin()),
                                   std::make_move_iterator(middle)),
          std::vector<InvoiceLine>(std::make_move_iterator(middle),
                                   std::make_move_iterator(lines.end()))};
}

std::vector<CutStatement> Cut(std::vector<InvoiceLine> lines, bool whole);

}  // namespace

Table CutStatement::LaidOut() {
  if (!table) return LayOutTable(lines, widths);
  Table laidOut = std::move(*table);
  table.reset();
  return laidOut;
}

std::vector<CutStatement> CutForThePage(std::vector<InvoiceLine> lines) {
  return Cut(std::move(lines), true);
}

std::vector<CutStatement> FitForThePage(std::vector<InvoiceLine> lines) {
  return Cut(std::move(lines), false);
}

// Pointers are sorted, the lines moved once.
std::vector<InvoiceLine> InTableOrder(std::vector<InvoiceLine> lines) {
  std::vector<InvoiceLine*> order;
  order.reserve(lines.size());
  for (InvoiceLine& line : lines) order.push_back(&line);
  std::sort(order.begin(), order.end(), [](const InvoiceLine* a, const InvoiceLine* b) {
    return std::tie(a->name, a->civilAide, a->period, a->key) <
           std::tie(b->name, b->civilAide, b->period, b->key);
  });
  std::vector<InvoiceLine> sorted;
  sorted.reserve(lines.size());
  for (InvoiceLine* line : order) sorted.push_back(std::move(*line));
  return sorted;
}

namespace {

// whole: lines are a month not cut yet, which keeps its table when it fits. A part's table
// goes at once, so that a fund's month is never held laid out whole.
std::vector<CutStatement> Cut(std::vector<InvoiceLine> lines, bool whole) {
  std::size_t cut = 0;
  try {
    std::vector<CutStatement> one(1);
    if (whole) {
      Table table = LayOutTable(lines);
      for (const std::string& rule : table.widths) one.back().widths.push_back(rule.size());
      one.back().table = std::move(table);
    } else {
      one.back().widths = FitTableWidths(lines);
    }
    one.back().lines = std::move(lines);
    return one;
  } catch (const NamesTooWide& names) {
    cut = names.SplitBefore();
    if (cut == 0 && lines.size() < 2) throw;
  } catch (const TooWideForThePage&) {
    if (lines.size() < 2) throw;
  }
  std::vector<CutStatement> statements;
  auto parts = cut > 0 ? CutBefore(std::move(lines), cut) : Halves(std::move(lines));
  for (auto& part : parts) {
    for (auto& statement : Cut(std::move(part), false)) {
      statements.push_back(std::move(statement));
    }
  }
  return statements;
}

}  // namespace

std::vector<std::pair<std::vector<InvoiceLine>, Table>> LayOutForThePage(
    std::vector<InvoiceLine> lines) {
  std::vector<std::pair<std::vector<InvoiceLine>, Table>> statements;
  for (CutStatement& statement : CutForThePage(std::move(lines))) {
    Table table = statement.LaidOut();
    statements.emplace_back(std::move(statement.lines), std::move(table));
  }
  return statements;
}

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
