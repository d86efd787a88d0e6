#include "server/StatementTable.h"

#include <algorithm>
#include <numeric>

#include "control/Text.h"
#include "server/Money.h"

namespace server {
namespace {

namespace text = talbreno::text;

enum class Align { kLeft, kRight };

struct Column {
  const char* heading1;
  const char* heading2;
  Align align;
  std::size_t maxChars;  // longer texts are cut, so that the table keeps to a landscape page
  std::size_t minWidth;
  // How narrow the column may be cut when the table is too wide for the page; 0: never cut
  // (figures and codes are never cut). Never less than the headings, which are not cut.
  std::size_t fitWidth;
};

// A printed row is a separator, then each cell followed by a separator. It must keep to the
// 132 columns of a landscape page in Courier New 10, which are also a dot-matrix line.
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
    {"Heures", "plan", Align::kRight, 12, 0, 0},
    {"Heures", "réal.", Align::kRight, 12, 0, 0},
    {"Taux", "horaire", Align::kRight, 10, 0, 0},
    {"Montant", "brut", Align::kRight, 14, 0, 0},
    {"Part.", "%", Align::kRight, 6, 0, 0},
    {"Partici-", "pation", Align::kRight, 14, 0, 0},
    {"Net à", "payer", Align::kRight, 14, 0, 0},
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

void Cut(Cells& cells) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    if (text::Len(cells[c]) > kTable[c].maxChars) {
      cells[c] = text::Left(cells[c], static_cast<long long>(kTable[c].maxChars));
    }
  }
}

// Narrows the names' columns, the widest first, until a row fits the page. When figures
// alone are too wide the table stays wider: an amount is never cut.
void FitToPage(std::vector<std::size_t>& widths) {
  while (std::accumulate(widths.begin(), widths.end(), kColumns + 1) > kPageColumns) {
    std::size_t widest = kColumns;
    std::size_t room = 0;
    for (std::size_t c = 0; c < kColumns; ++c) {
      const std::size_t floor = kTable[c].fitWidth;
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
  for (std::size_t c = 0; c < kColumns; ++c) {
    if (text::Len(cells[c]) > widths[c]) {
      cells[c] = text::Left(cells[c], static_cast<long long>(widths[c]));
    }
  }
}

void Widen(std::vector<std::size_t>& widths, const Cells& cells) {
  for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], text::Len(cells[c]));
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
  for (std::size_t c = 0; c < kColumns; ++c) {
    table.headings1.push_back(kTable[c].heading1);
    table.headings2.push_back(kTable[c].heading2);
  }
  for (std::size_t first = 0; first < lines.size();) {
    std::size_t end = first;
    Sums beneficiary;
    while (end < lines.size() && lines[end].civilAide == lines[first].civilAide) {
      table.body.push_back(DetailCells(lines[end]));
      Cut(table.body.back());
      beneficiary.Add(lines[end]);
      ++end;
    }
    if (end - first > 1) table.body.push_back(SumCells("Sous-Total", beneficiary));
    table.sums.hoursDone += beneficiary.hoursDone;
    table.sums.gross += beneficiary.gross;
    table.sums.share += beneficiary.share;
    table.sums.net += beneficiary.net;
    ++table.beneficiaries;
    table.invoices += end - first;
    first = end;
  }
  table.total = SumCells("Total", table.sums);

  std::vector<std::size_t> widths(kColumns);
  for (std::size_t c = 0; c < kColumns; ++c) widths[c] = kTable[c].minWidth;
  Widen(widths, table.headings1);
  Widen(widths, table.headings2);
  for (const Cells& row : table.body) Widen(widths, row);
  Widen(widths, table.total);
  FitToPage(widths);
  for (Cells& row : table.body) CutTo(row, widths);

  Pad(table.headings1, widths);
  Pad(table.headings2, widths);
  for (Cells& row : table.body) Pad(row, widths);
  Pad(table.total, widths);
  for (std::size_t c = 0; c < kColumns; ++c) {
    table.widths.push_back(std::string(widths[c], '-'));
  }
  return table;
}

}  // namespace server
