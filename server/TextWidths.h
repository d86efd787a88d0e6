#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "orbalink/Orbalink.h"
#include "server/StatementTexts.h"

// The département's, the funds' and the activities' texts are printed where the statement's
// layout puts them, at fixed columns or after the text before them on their line. One longer
// than the room its place leaves would be cut, or run past the page's 132 columns (wrapped
// or lost on a dot-matrix printer, off the rule on a page printer). The run refuses such a
// text before it bills anything, naming where it is kept and the room it has.
namespace server {

// A text of a statement, where it is kept, and the characters its place leaves it.
struct PlacedText {
  std::string text;
  std::string file;  // "TABLES", "ORGPRISECHARGE", "ACTIVITES"
  std::string key;
  long attribute = 0;
  long value = 0;
  std::size_t room = 0;
};

// The département's texts of a statement (TABLES DEPARTEMENT), in the order they print.
std::vector<PlacedText> DepartmentPlaces(const StatementTexts& texts);
// The fund's texts (ORGPRISECHARGE fund) and the activity's (ACTIVITES activity).
std::vector<PlacedText> FundPlaces(const std::string& fund, const StatementTexts& texts);
std::vector<PlacedText> ActivityPlaces(const std::string& activity, const StatementTexts& texts);

// The first of texts longer than its room, or nothing.
std::optional<PlacedText> FirstTooLong(const std::vector<PlacedText>& texts);

// Fails with a RunFailure naming the first of texts longer than its room.
void RefuseTextsTooLong(const std::vector<PlacedText>& texts);

// The first text of the département's, of the funds' named and of every activity's that a
// statement could not print whole, or nothing. An item that is not there is passed over: the
// archive generation names it when a statement needs it.
std::optional<PlacedText> FirstTextTooLong(orbalink::Store& store,
                                           const std::vector<std::string>& funds);

}  // namespace server
