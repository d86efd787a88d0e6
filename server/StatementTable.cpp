#include "server/StatementTable.h"

#include <algorithm>
#include <set>

#include "base/Text.h"
#include "base/Translation.h"
#include "server/ColumnWidths.h"
#include "server/Lookups.h"
#include "server/Money.h"
#include "server/ShortNames.h"
#include "server/TableColumns.h"
#include "words/AmountWords.h"

namespace server {
namespace {

namespace text = talbreno::text;
using table::Align;
using table::FiguresFit;
using table::FitWidths;
using table::HeadingWidth;
using table::IsNameColumn;
using table::KindOf;
using table::kNameColumn;
using table::kPageColumns;
using table::kProviderColumn;
using table::kSectorColumn;
using table::kTable;
using table::NamesApart;
using table::NamesIn;
using table::PrintedWidth;
using table::SpansWhenTooWide;
using table::SpanTotals;

Cells DetailCells(const InvoiceLine& line) {
  return {line.key,
          line.name,
          line.civilAide,
          line.provider,
          line.sector,
          line.accord,
          PeriodCell(line.period),
          FrenchAmount(line.hoursPlanned),
          FrenchAmount(line.hoursDone),
          FrenchAmount(line.rate),
          FrenchAmount(line.gross),
          FrenchAmount(line.shareRate),
          FrenchAmount(line.share),
          FrenchAmount(line.net),
          line.gir};
}

Cells SumCells(const std::string& label, const Sums& sums) {
  Cells cells(kColumns);
  cells[1] = label;
  cells[8] = FrenchAmount(sums.hoursDone);
  cells[10] = FrenchAmount(sums.gross);
  cells[12] = FrenchAmount(sums.share);
  cells[13] = FrenchAmount(sums.net);
  return cells;
}

// cell, longer than width, cut to it; a sector's cut is marked.
std::string CutLonger(const std::string& cell, std::size_t width, std::size_t column) {
  if (column != kSectorColumn || width == 0) {
    return text::Left(cell, static_cast<long long>(width));
  }
  return text::Left(cell, static_cast<long long>(width) - 1) + ".";
}

// Every cell of every row is kept to its width: measured once, and changed only when it
// is too long or too short.
void CutTo(std::string& cell, std::size_t width, std::size_t column) {
  if (text::Len(cell) > width) cell = CutLonger(cell, width, column);
}

void Cut(Cells& cells) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    if (IsNameColumn(c) || kTable[c].maxChars == 0) continue;
    CutTo(cells[c], kTable[c].maxChars, c);
  }
}

// cell as wide as width: cut when longer and cut is asked (a detail row's), padded with blanks
// on its alignment's side when shorter. A cut cell is as wide as width already.
void Fit(std::string& cell, std::size_t width, std::size_t column, bool cut) {
  const std::size_t length = text::Len(cell);
  if (length > width) {
    if (cut) cell = CutLonger(cell, width, column);
    return;
  }
  const std::size_t blanks = width - length;
  if (blanks == 0) return;
  if (kTable[column].align == Align::kLeft) {
    cell.append(blanks, ' ');
  } else {
    cell.insert(0, blanks, ' ');
  }
}

// The column's heading as printed on two rows, read as one: "Montant brut", "Participation".
std::string HeadingOf(std::size_t column) {
  std::string first = kTable[column].heading1;
  const std::string second = kTable[column].heading2;
  if (second.empty()) return first;
  if (first.back() == '-') return first.substr(0, first.size() - 1) + second;
  return first + " " + second;
}

// The longest figure of the rows, the first one on a tie; of the total, only those that take
// their own column's room whatever their width.
std::pair<std::size_t, std::size_t> LongestFigure(const std::vector<const Cells*>& rows,
                                                  const Cells* total) {
  std::pair<std::size_t, std::size_t> longest{0, 0};
  std::size_t length = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < kColumns; ++c) {
      if (rows[r] == total && SpansWhenTooWide(c)) continue;
      if (kTable[c].align == Align::kRight && text::Len((*rows[r])[c]) > length) {
        longest = {r, c};
        length = text::Len((*rows[r])[c]);
      }
    }
  }
  return longest;
}

// Names the figure that makes the table too wide: its invoice, or the statement's total.
[[noreturn]] void RefuseTooWide(const Table& table, std::size_t width) {
  std::vector<const Cells*> rows;
  for (const Cells& row : table.body) {
    if (!row[0].empty()) rows.push_back(&row);
  }
  rows.push_back(&table.total);
  const auto [row, column] = LongestFigure(rows, &table.total);
  const std::initializer_list<std::string> values = {
      (*rows[row])[0].empty() ? table.body[0][0] : (*rows[row])[0], HeadingOf(column),
      (*rows[row])[column], std::to_string(width), std::to_string(kPageColumns)};
  if (rows[row] == &table.total) {
    throw TooWideForThePage(talbreno::Tr(
        "the statement billing invoice {1}: its total \"{2}\" {3} would make the statement's "
        "table {4} columns wide, more than the {5} a line holds; an amount is never cut",
        values));
  }
  throw TooWideForThePage(
      talbreno::Tr("invoice {1}: its \"{2}\" {3} would make the statement's table {4} columns "
                   "wide, more than the {5} a line holds; an amount is never cut",
                   values));
}

// The closing writes the net total out in words, which go as far as 999.999.999,99 and no
// further: a statement with more is halved (LayOutForThePage), an invoice with more refused.
void RefuseTotalPastWords(const Table& table) {
  std::int64_t most = 1;
  for (std::size_t digit = 0; digit < talbreno::words::kMaxIntegerDigits + 2; ++digit) most *= 10;
  if (table.sums.net < most) return;
  const std::initializer_list<std::string> values = {table.body[0][0], FrenchAmount(table.sums.net),
                                                     FrenchAmount(most - 1)};
  if (table.invoices == 1) {
    throw TooWideForThePage(talbreno::Tr(
        "invoice {1}: its \"Net à payer\" {2} is more than the {3} a statement writes out in "
        "words",
        values));
  }
  throw TooWideForThePage(talbreno::Tr(
      "the statement billing invoice {1}: its total \"Net à payer\" {2} is more than the {3} a "
      "statement writes out in words",
      values));
}

void Pad(Cells& cells, const std::vector<std::size_t>& widths) {
  for (std::size_t c = 0; c < kColumns; ++c) Fit(cells[c], widths[c], c, false);
}

// The names' column that takes the table past the page for its names, the one most widened
// past its headings, and the room the page leaves it, never less than its headings.
std::pair<std::size_t, std::size_t> NarrowedColumn(const std::vector<std::size_t>& widths) {
  const std::size_t excess = PrintedWidth(widths) - kPageColumns;
  const auto widened = [&](std::size_t c) { return widths[c] - HeadingWidth(c); };
  const std::size_t column =
      widened(kNameColumn) >= widened(kProviderColumn) ? kNameColumn : kProviderColumn;
  const std::size_t floor = HeadingWidth(column);
  return {column, widths[column] > floor + excess ? widths[column] - excess : floor};
}

// The first line of the beneficiary of the line at.
std::size_t BeneficiaryStart(const std::vector<InvoiceLine>& lines, std::size_t at) {
  while (at > 0 && lines[at - 1].civilAide == lines[at].civilAide) --at;
  return at;
}

// Where to cut lines so that the names of group are not all on one statement: before the
// beneficiary of the one of them that comes last; 0 when they are all one beneficiary's.
std::size_t CutApart(const std::vector<InvoiceLine>& lines, const std::set<std::string>& group,
                     std::size_t column) {
  std::set<std::string> seen;
  std::size_t last = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const std::string& name = column == kNameColumn ? lines[line].name : lines[line].provider;
    if (group.count(name) && seen.insert(name).second) last = line;
  }
  return seen.size() > 1 ? BeneficiaryStart(lines, last) : 0;
}

// The names need more room than the page has left them: some print alike in the room there
// is. The statement is to be cut where a group of them is cut apart, the cut nearest the
// middle, so that each part holds fewer of them and, its totals smaller, leaves them more
// room (LayOutForThePage).
[[noreturn]] void RefuseNamesTooWide(const std::vector<InvoiceLine>& lines, const Table& table,
                                     const std::vector<bool>& detail,
                                     const std::vector<std::size_t>& widths) {
  const auto [column, room] = NarrowedColumn(widths);
  const auto distance = [&](std::size_t cut) {
    return cut > lines.size() / 2 ? cut - lines.size() / 2 : lines.size() / 2 - cut;
  };
  std::size_t cut = 0;
  for (const auto& group : AlikeIn(NamesIn(table.body, detail, column), room, KindOf(column))) {
    const std::size_t apart = CutApart(lines, group, column);
    if (apart > 0 && (cut == 0 || distance(apart) < distance(cut))) cut = apart;
  }
  throw NamesTooWide(talbreno::Tr("the names of the statement billing invoice {1} need its table "
                                  "{2} columns wide to print apart, more than the {3} a line holds",
                                  {table.body[0][0], std::to_string(PrintedWidth(widths)),
                                   std::to_string(kPageColumns)}),
                     cut);
}

// Each beneficiary's and provider's name as its column prints it, told apart from the others
// of the statement.
void ShortenNames(std::vector<Cells>& body, const std::vector<bool>& detail,
                  const std::vector<std::size_t>& widths, NamesApart& apart) {
  for (const std::size_t column : {kNameColumn, kProviderColumn}) {
    const std::set<std::string> names = NamesIn(body, detail, column);
    // The forms found while fitting the column, when its names had to be told apart there.
    const auto forms = apart.try_emplace(column, names, KindOf(column))
                           .first->second.ShortNames(names, widths[column]);
    // A row repeating the name of the one before takes its form without a look-up.
    std::string previous;
    const std::string* form = nullptr;
    for (std::size_t r = 0; r < body.size(); ++r) {
      if (!detail[r]) continue;
      std::string& cell = body[r][column];
      if (form == nullptr || cell != previous) {
        form = &forms.at(cell);
        previous = cell;
      }
      cell = *form;
    }
  }
}

// The table's rows as the lines give them, before any width is fitted; detail tells each body
// row: an invoice's, not a sub-total.
Table Unfitted(const std::vector<InvoiceLine>& lines, std::vector<bool>& detail) {
  Table table;
  for (std::size_t c = 0; c < kColumns; ++c) {
    table.headings1.push_back(kTable[c].heading1);
    table.headings2.push_back(kTable[c].heading2);
  }
  for (std::size_t first = 0; first < lines.size();) {
    std::size_t end = first;
    Sums beneficiary;
    while (end < lines.size() && lines[end].civilAide == lines[first].civilAide) {
      table.body.push_back(DetailCells(lines[end]));
      detail.push_back(true);
      Cut(table.body.back());
      beneficiary.Add(lines[end]);
      ++end;
    }
    if (end - first > 1) {
      table.body.push_back(SumCells("Sous-Total", beneficiary));
      detail.push_back(false);
    }
    table.sums.hoursDone += beneficiary.hoursDone;
    table.sums.gross += beneficiary.gross;
    table.sums.share += beneficiary.share;
    table.sums.net += beneficiary.net;
    ++table.beneficiaries;
    table.invoices += end - first;
    first = end;
  }
  table.total = SumCells("Total", table.sums);
  RefuseTotalPastWords(table);
  return table;
}

void FitTo(Table& table, const std::vector<bool>& detail, const std::vector<std::size_t>& widths,
           NamesApart& apart) {
  ShortenNames(table.body, detail, widths, apart);
  Pad(table.headings1, widths);
  Pad(table.headings2, widths);
  for (std::size_t r = 0; r < table.body.size(); ++r) {
    Cells& row = table.body[r];
    for (std::size_t c = 0; c < kColumns; ++c) Fit(row[c], widths[c], c, detail[r]);
    if (!detail[r]) SpanTotals(row, widths);
  }
  Pad(table.total, widths);
  SpanTotals(table.total, widths);
  for (std::size_t c = 0; c < kColumns; ++c) {
    table.widths.push_back(std::string(widths[c], '-'));
  }
}

}  // namespace

void Sums::Add(const InvoiceLine& line) {
  hoursDone += line.hoursDone;
  gross += line.gross;
  share += line.share;
  net += line.net;
}

std::string PeriodCell(const std::string& period) {
  return period.size() == 6 ? period.substr(4, 2) + "/" + period.substr(0, 4) : period;
}

namespace {

// lines' table before it is fitted, with its rows' kinds, and the widths it fits in, names
// told apart in apart; or the failure that says why no widths fit the page.
struct Fitting {
  std::vector<bool> detail;  // before table, which Unfitted fills with it
  Table table;
  NamesApart apart;
  std::vector<std::size_t> widths;

  explicit Fitting(const std::vector<InvoiceLine>& lines) : table(Unfitted(lines, detail)) {
    widths = FitWidths(table, detail, apart);
    if (PrintedWidth(widths) > kPageColumns) {
      if (FiguresFit(widths)) RefuseNamesTooWide(lines, table, detail, widths);
      RefuseTooWide(table, PrintedWidth(widths));
    }
  }
};

}  // namespace

Table LayOutTable(const std::vector<InvoiceLine>& lines) {
  Fitting fitting(lines);
  FitTo(fitting.table, fitting.detail, fitting.widths, fitting.apart);
  return std::move(fitting.table);
}

std::vector<std::size_t> FitTableWidths(const std::vector<InvoiceLine>& lines) {
  return Fitting(lines).widths;
}

Table LayOutTable(const std::vector<InvoiceLine>& lines, const std::vector<std::size_t>& widths) {
  std::vector<bool> detail;
  Table table = Unfitted(lines, detail);
  NamesApart none;
  FitTo(table, detail, widths, none);
  return table;
}

}  // namespace server
