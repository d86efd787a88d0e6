/*
 * Builds a synthetic statement page and renders it either onto a PrintSurface, as PDF or
 * dot-matrix, or as plain text lines. Each figure comes from a fixed formula of page, row and
 * column. PrepareStatementPages can format them all ahead into a static table, and DetailRow falls
 * back to formatting on demand for pages outside it. DrawStatementPage and StatementPageLines emit
 * the same header, table, total and footer text. The surface version draws the table's rules as
 * lines unless it targets a dot-matrix printer, where ':' and '-' characters stand in.
 */
#include "bench/print_bench_page.h"

#include <cstdio>
#include <string>
#include <vector>

namespace talbreno::bench {
namespace {

// Each cell is a separator plus nine digits, ten characters, so a row is 13 × 10 + 1 = 131
// characters. kCm is the number of surface units in a centimetre.
constexpr int kColumns = 13;
constexpr int kRows = 25;
constexpr float kCm = 567;

std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::vector<std::string> HeaderLines(int page) {
  std::string top = "CONSEIL GENERAL - DIRECTION DE LA SOLIDARITE";
  // Padding top to 120 characters puts "Page : " at column 121.
  top += Blanks(120 - static_cast<int>(top.size())) + "Page : " + std::to_string(page);
  return {" ",
          top,
          "Service des prestations aux personnes agées",
          "Allocation personnalisée d'autonomie à domicile",
          "Période du 01/01/2002 au 31/01/2002",
          Blanks(49) + "BORDEREAU DE FACTURES N° " + std::to_string(page),
          " ",
          Blanks(49) + "Caisse régionale d'assurance maladie",
          "Référence dossier 2002-000" + std::to_string(page),
          "Adresse : 12 rue de la République",
          "Code postal : 69000",
          Blanks(89) + "Lyon",
          "Edition du 12/02/2002",
          " "};
}

// Both heading forms are nine characters, matching the figures' width. Row 1 gives "Colonne01" to
// "Colonne13", and row 2 repeats "en euros ".
std::string Heading(int row, int column) {
  char cell[16];
  std::snprintf(cell, sizeof cell, row == 1 ? "Colonne%02d" : "en euros ", column + 1);
  return cell;
}

// For page 1, row 0, column 0 the figure is 7919, printed as the separator then "     7919". The
// modulo keeps every figure within nine digits.
std::string FormatRow(int page, int row, char separator) {
  std::string text;
  for (int i = 0; i < kColumns; ++i) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "%c%9d", separator,
                  (page * 7919 + row * 131 + i * 17) % 1000000000);
    text += cell;
  }
  return text + separator;
}

// The rows of the pages PrepareStatementPages made, by page, row and separator.
std::vector<std::string>& PreparedRows() {
  static std::vector<std::string> rows;
  return rows;
}

// Each page has kRows + 1 = 26 rows: 25 details plus the total at row kRows. Each row has two
// separators, so a page takes 52 slots. Page 2, row 3, ':' maps to (2 × 26 + 3) × 2 + 1 = 111.
std::size_t RowIndex(int page, int row, char separator) {
  return (static_cast<std::size_t>(page) * (kRows + 1) + static_cast<std::size_t>(row)) * 2 +
         (separator == ':' ? 1 : 0);
}

// Rows outside the prepared table are formatted into one buffer per thread. The returned reference
// lasts only until that thread's next miss, and callers use it at once.
const std::string& DetailRow(int page, int row, char separator) {
  static thread_local std::string made;
  const std::size_t index = RowIndex(page, row, separator);
  if (index < PreparedRows().size()) return PreparedRows()[index];
  made = FormatRow(page, row, separator);
  return made;
}

const std::vector<std::string>& FooterLines() {
  static const std::vector<std::string> lines = {
      " ",
      Blanks(45) + "partie réservée aux services du Département",
      " N° Matricule",
      " N° Liquidation" + Blanks(49) + "Pour le Président du Conseil Général",
      " Vu et arrêté à la somme de" + Blanks(37) + "et par délégation",
      " imputable sur le chapitre" + Blanks(38) + "Pour le Directeur de la Solidarité",
      Blanks(64) + "aux Personnes Agées et aux Personnes Handicapées",
      " Du Budget Départemental de 20" + Blanks(34) +
          "Le Responsable de la Mission Ordonnancement"};
  return lines;
}

void PrintBold(PrintSurface& surface, const std::string& text, bool dotMatrix) {
  if (!dotMatrix) surface.SetFontBold(true);
  surface.Print(text, LineEnd::End);
  surface.SetFontBold(false);
}

// The headings, their rules, the detail rows and the total row; returns nothing, leaves the
// cursor under the total row.
void DrawTable(PrintSurface& surface, int page, bool dotMatrix) {
  const std::string separator = dotMatrix ? ":" : " ";
  const int width = kColumns * 10;
  // The cursor moves down to 5.5 cm. The frame drawn later runs from 5.3 cm to 6.4 cm around the
  // two heading rows.
  surface.SetCurrentY(kCm * 5.5f);
  if (dotMatrix) surface.Print(std::string(width, '-'), LineEnd::End);
  float rules[kColumns];
  for (int row = 1; row <= 2; ++row) {
    for (int i = 0; i < kColumns; ++i) {
      surface.Print(separator, LineEnd::Stay);
      surface.Print(Heading(row, i), LineEnd::Stay);
      // The rule positions are taken from the first heading row only, just past each cell. They
      // are reused for the frame and the detail rows.
      if (row == 1) rules[i] = surface.CurrentX() + kCm * 0.1f;
    }
    surface.Print(separator, LineEnd::End);
  }
  const float top = kCm * 5.3f, bottom = kCm * 6.4f;
  if (dotMatrix) {
    surface.Print(std::string(width, '-'), LineEnd::End);
  } else {
    surface.SetDrawWidth(3);
    surface.Line(0, top, rules[kColumns - 1], top);
    surface.Line(0, bottom, rules[kColumns - 1], bottom);
    surface.Line(0, top, 0, bottom);
    for (float x : rules) surface.Line(x, top, x, bottom);
    surface.SetCurrentX(0);
    surface.SetCurrentY(bottom);
  }
  for (int row = 0; row < kRows; ++row)
    surface.Print(DetailRow(page, row, separator[0]), LineEnd::End);
  if (!dotMatrix) {
    // The vertical rules continue down to wherever the 25 detail rows left the cursor.
    const float end = surface.CurrentY();
    surface.Line(0, bottom, 0, end);
    for (float x : rules) surface.Line(x, bottom, x, end);
    surface.Line(0, end, rules[kColumns - 1], end);
    surface.SetCurrentX(0);
  } else {
    surface.Print(std::string(width, '-'), LineEnd::End);
  }
  // The total row takes the row-kRows figures with a blank separator and overwrites its first six
  // characters: the separator and five of the first figure.
  PrintBold(surface, " Total" + DetailRow(page, kRows, ' ').substr(6), dotMatrix);
}

}  // namespace

void PrepareStatementPages(int pages) {
  std::vector<std::string>& rows = PreparedRows();
  // The table holds pages 0 through pages, sized as (pages + 1) × 52 slots.
  rows.assign(RowIndex(pages + 1, 0, ' '), std::string());
  for (int page = 0; page <= pages; ++page) {
    for (int row = 0; row <= kRows; ++row) {
      for (char separator : {' ', ':'}) {
        rows[RowIndex(page, row, separator)] = FormatRow(page, row, separator);
      }
    }
  }
}

void DrawStatementPage(PrintSurface& surface, int page, bool dotMatrix) {
  surface.SetCurrentX(0);
  surface.SetCurrentY(0);
  if (!dotMatrix) {
    // Page setup is applied only to non-dot-matrix surfaces; the dot-matrix path keeps the
    // surface's own settings.
    surface.SetOrientation(PrintSurface::kLandscape);
    surface.SetFontSize(10);
    surface.SetFontName("Courier New");
    surface.SetFontBold(false);
  }
  const auto header = HeaderLines(page);
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (i == 5 || i == 7) {
      PrintBold(surface, header[i], dotMatrix);
    } else {
      surface.Print(header[i], LineEnd::End);
    }
  }
  DrawTable(surface, page, dotMatrix);
  surface.Print(" ", LineEnd::End);
  if (dotMatrix) {
    surface.Print(std::string(132, '-'), LineEnd::End);
  } else {
    surface.Line(0, surface.CurrentY(), 29 * kCm, surface.CurrentY());
    surface.SetCurrentX(0);
  }
  for (const std::string& line : FooterLines()) surface.Print(line, LineEnd::End);
}

// Produces the dot-matrix form as text: ':' separators and '-' rules in place of drawn lines, and
// the same total and footer as DrawStatementPage.
std::vector<std::string> StatementPageLines(int page) {
  std::vector<std::string> lines = HeaderLines(page);
  std::string rule(kColumns * 10, '-');
  lines.push_back(rule);
  for (int row = 1; row <= 2; ++row) {
    std::string text;
    for (int i = 0; i < kColumns; ++i) text += ":" + Heading(row, i);
    lines.push_back(text + ":");
  }
  lines.push_back(rule);
  for (int row = 0; row < kRows; ++row) lines.push_back(DetailRow(page, row, ':'));
  lines.push_back(rule);
  lines.push_back(" Total" + DetailRow(page, kRows, ' ').substr(6));
  lines.push_back(" ");
  lines.push_back(std::string(132, '-'));
  for (const std::string& line : FooterLines()) lines.push_back(line);
  return lines;
}

}  // namespace talbreno::bench
