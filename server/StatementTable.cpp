#include "server/StatementTable.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "base/Text.h"
#include "server/Lookups.h"
#include "server/Money.h"
#include "server/ShortNames.h"

namespace server {
namespace {

namespace text = talbreno::text;

enum class Align { kLeft, kRight };

struct Column {
  const char* heading1;
  const char* heading2;
  Align align;
  // Longer texts are cut, so that the table keeps to a landscape page; 0: never cut, as no
  // figure ever is. A name that must be longer to print apart from another widens it.
  std::size_t maxChars;
  std::size_t minWidth;
  // How narrow the column may be cut when the table is too wide for the page; 0: never cut
  // (figures and codes are never cut). Never less than the headings, which are not cut, nor
  // than its names need to print apart.
  std::size_t fitWidth;
};

// A printed row is a separator, then each cell followed by a separator. It keeps to the 132
// columns of a dot-matrix line, which are also a landscape page in Courier New 10, whatever
// the figures: a line any longer would wrap on the dot-matrix printer and break every row of
// the table in two.
constexpr std::size_t kPageColumns = 132;

// Column 5 is at least nine wide: in a franc statement the euro label of the total line is
// placed 1,5 cm before it and must end before column 6, where the euro amount starts.
constexpr Column kTable[kColumns] = {
    {"N° fact.", "", Align::kLeft, 10, 0, 0},
    {"Bénéfi-", "ciaire", Align::kLeft, 18, 0, 10},
    {"Dossier", "", Align::kLeft, 8, 0, 0},
    {"Presta-", "taire", Align::kLeft, 12, 0, 7},
    {"Secteur", "", Align::kLeft, 10, 9, 9},
    {"Accord", "", Align::kLeft, 8, 0, 0},
    {"Période", "", Align::kLeft, 7, 0, 0},
    {"Heures", "plan", Align::kRight, 0, 0, 0},
    {"Heures", "réal.", Align::kRight, 0, 0, 0},
    {"Taux", "horaire", Align::kRight, 0, 0, 0},
    {"Montant", "brut", Align::kRight, 0, 0, 0},
    {"Part.", "%", Align::kRight, 0, 0, 0},
    {"Partici-", "pation", Align::kRight, 0, 0, 0},
    {"Net à", "payer", Align::kRight, 0, 0, 0},
    {"GIR", "", Align::kLeft, 3, 0, 0},
};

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

// The columns of names, shortened by their own rules rather than cut.
constexpr std::size_t kNameColumn = 1;
constexpr std::size_t kProviderColumn = 3;

bool IsNameColumn(std::size_t column) {
  return column == kNameColumn || column == kProviderColumn;
}

// The sector's label is a place's name: cut, it ends with a full stop, so that it is never
// read as another, whole name ("Woëvre-No." for "Woëvre-Nord").
constexpr std::size_t kSectorColumn = 4;

std::string CutTo(const std::string& cell, std::size_t width, std::size_t column) {
  if (text::Len(cell) <= width) return cell;
  if (column != kSectorColumn || width == 0) {
    return text::Left(cell, static_cast<long long>(width));
  }
  return text::Left(cell, static_cast<long long>(width) - 1) + ".";
}

void Cut(Cells& cells) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    if (IsNameColumn(c) || kTable[c].maxChars == 0) continue;
    cells[c] = CutTo(cells[c], kTable[c].maxChars, c);
  }
}

std::size_t PrintedWidth(const std::vector<std::size_t>& widths) {
  return std::accumulate(widths.begin(), widths.end(), kColumns + 1);
}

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

void CutTo(Cells& cells, const std::vector<std::size_t>& widths) {
  for (std::size_t c = 0; c < kColumns; ++c) cells[c] = CutTo(cells[c], widths[c], c);
}

// The column's heading as printed on two rows, read as one: "Montant brut", "Participation".
std::string HeadingOf(std::size_t column) {
  std::string first = kTable[column].heading1;
  const std::string second = kTable[column].heading2;
  if (second.empty()) return first;
  if (first.back() == '-') return first.substr(0, first.size() - 1) + second;
  return first + " " + second;
}

// The longest figure of the rows, the first one on a tie.
std::pair<std::size_t, std::size_t> LongestFigure(const std::vector<const Cells*>& rows) {
  std::pair<std::size_t, std::size_t> longest{0, 0};
  std::size_t length = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < kColumns; ++c) {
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
  const auto [row, column] = LongestFigure(rows);
  const std::string whose = rows[row] == &table.total ? "the statement billing invoice " +
                                                            table.body[0][0] + ": its total"
                                                      : "invoice " + (*rows[row])[0] + ": its";
  throw TooWideForThePage(whose + " \"" + HeadingOf(column) + "\" " + (*rows[row])[column] +
                          " would make the statement's table " + std::to_string(width) +
                          " columns wide, more than the " + std::to_string(kPageColumns) +
                          " a line holds; an amount is never cut");
}

// The narrowest a column may ever be: its headings, which are never cut.
std::size_t HeadingWidth(std::size_t column) {
  return std::max(text::Len(kTable[column].heading1), text::Len(kTable[column].heading2));
}

// Whether the table would keep to the page with its names' columns as narrow as their
// headings: if so, it is the names' need to print apart that makes it too wide.
bool FiguresFit(std::vector<std::size_t> widths) {
  for (const std::size_t column : {kNameColumn, kProviderColumn}) {
    widths[column] = std::min(widths[column], HeadingWidth(column));
  }
  return PrintedWidth(widths) <= kPageColumns;
}

void Widen(std::vector<std::size_t>& widths, const Cells& cells) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    std::size_t length = text::Len(cells[c]);
    if (IsNameColumn(c)) length = std::min(length, kTable[c].maxChars);
    widths[c] = std::max(widths[c], length);
  }
}

void Pad(Cells& cells, const std::vector<std::size_t>& widths) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    const std::size_t length = text::Len(cells[c]);
    if (length >= widths[c]) continue;
    const std::size_t blanks = widths[c] - length;
    if (kTable[c].align == Align::kLeft) {
      cells[c].append(blanks, ' ');
    } else {
      cells[c].insert(0, blanks, ' ');
    }
  }
}

NameKind KindOf(std::size_t column) {
  return column == kNameColumn ? NameKind::kPerson : NameKind::kProvider;
}

std::set<std::string> NamesIn(const std::vector<Cells>& body, const std::vector<bool>& detail,
                              std::size_t column) {
  std::set<std::string> names;
  for (std::size_t r = 0; r < body.size(); ++r) {
    if (detail[r]) names.insert(body[r][column]);
  }
  return names;
}

// The narrowest each names' column may be fitted to: its own floor, or what its names need
// to print apart, which widens it past its usual width when they need more.
std::vector<std::size_t> Floors(const std::vector<Cells>& body, const std::vector<bool>& detail,
                                std::vector<std::size_t>& widths) {
  std::vector<std::size_t> floors(kColumns);
  for (std::size_t c = 0; c < kColumns; ++c) floors[c] = kTable[c].fitWidth;
  for (const std::size_t column : {kNameColumn, kProviderColumn}) {
    const std::size_t from = std::min(widths[column], floors[column]);
    floors[column] = NarrowestApart(NamesIn(body, detail, column), KindOf(column), from);
    widths[column] = std::max(widths[column], floors[column]);
  }
  return floors;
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
  throw NamesTooWide("the names of the statement billing invoice " + table.body[0][0] +
                         " need its table " + std::to_string(PrintedWidth(widths)) +
                         " columns wide to print apart, more than the " +
                         std::to_string(kPageColumns) + " a line holds",
                     cut);
}

// Each beneficiary's and provider's name as its column prints it, told apart from the others
// of the statement.
void ShortenNames(std::vector<Cells>& body, const std::vector<bool>& detail,
                  const std::vector<std::size_t>& widths) {
  for (const std::size_t column : {kNameColumn, kProviderColumn}) {
    const std::set<std::string> names = NamesIn(body, detail, column);
    const auto forms = ShortNames(names, widths[column], KindOf(column));
    for (std::size_t r = 0; r < body.size(); ++r) {
      if (detail[r]) body[r][column] = forms.at(body[r][column]);
    }
  }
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
std::vector<std::size_t> HeadingFloors(const std::vector<Cells>& body,
                                       const std::vector<bool>& detail) {
  std::vector<std::size_t> floors(kColumns);
  for (const std::size_t column : {kNameColumn, kProviderColumn}) {
    floors[column] =
        NarrowestApart(NamesIn(body, detail, column), KindOf(column), HeadingWidth(column));
  }
  return floors;
}

// A padded total row with its cells too wide for their columns printed across the cell before
// them: that cell is stored empty (the layout then prints neither it nor the separator after
// it) and the wide cell aligned over both columns and the separator between them.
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
std::vector<std::size_t> FitWidths(const Table& table, const std::vector<bool>& detail) {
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
  FitToPage(widths, Floors(table.body, detail, widths));
  FitToPage(widths, SpanFloors(own, widths, totals));
  FitToPage(widths, HeadingFloors(table.body, detail));
  return widths;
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

Table LayOutTable(const std::vector<InvoiceLine>& lines) {
  Table table;
  std::vector<bool> detail;  // of each body row: an invoice's, not a sub-total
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

  const std::vector<std::size_t> widths = FitWidths(table, detail);
  if (PrintedWidth(widths) > kPageColumns) {
    if (FiguresFit(widths)) RefuseNamesTooWide(lines, table, detail, widths);
    RefuseTooWide(table, PrintedWidth(widths));
  }
  ShortenNames(table.body, detail, widths);
  Pad(table.headings1, widths);
  Pad(table.headings2, widths);
  for (std::size_t r = 0; r < table.body.size(); ++r) {
    if (detail[r]) CutTo(table.body[r], widths);
    Pad(table.body[r], widths);
    if (!detail[r]) SpanTotals(table.body[r], widths);
  }
  Pad(table.total, widths);
  SpanTotals(table.total, widths);
  for (std::size_t c = 0; c < kColumns; ++c) {
    table.widths.push_back(std::string(widths[c], '-'));
  }
  return table;
}

}  // namespace server
