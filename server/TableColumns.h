#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include "base/Text.h"
#include "server/ShortNames.h"
#include "server/StatementTable.h"

// The fifteen columns of a statement's table: their headings, how their cells align, and how
// narrow each may be when a row must keep to a line.
namespace server::table {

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
inline constexpr std::size_t kPageColumns = 132;

// Column 5 is at least nine wide: in a franc statement the euro label of the total line is
// placed 1,5 cm before it and must end before column 6, where the euro amount starts.
inline constexpr Column kTable[kColumns] = {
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

// The columns of names, shortened by their own rules rather than cut.
inline constexpr std::size_t kNameColumn = 1;

inline constexpr std::size_t kProviderColumn = 3;

inline bool IsNameColumn(std::size_t column) {
  return column == kNameColumn || column == kProviderColumn;
}

// The sector's label is a place's name: cut, it ends with a full stop, so that it is never
// read as another, whole name ("Woëvre-No." for "Woëvre-Nord").
inline constexpr std::size_t kSectorColumn = 4;

inline std::size_t PrintedWidth(const std::vector<std::size_t>& widths) {
  return std::accumulate(widths.begin(), widths.end(), kColumns + 1);
}

// The narrowest a column may ever be: its headings, which are never cut.
inline std::size_t HeadingWidth(std::size_t column) {
  return std::max(talbreno::text::Len(kTable[column].heading1),
                  talbreno::text::Len(kTable[column].heading2));
}

inline NameKind KindOf(std::size_t column) {
  return column == kNameColumn ? NameKind::kPerson : NameKind::kProvider;
}

}  // namespace server::table
