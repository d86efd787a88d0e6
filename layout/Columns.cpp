/*
 * Writes column positions in twips as text attributes and reads them back as numbers; what
 * SetColumnX stores, ColumnX parses.
 */
#include "layout/Columns.h"

#include <array>
#include <charconv>
#include <string>

#include "base/Error.h"

namespace talbreno::layout {

void SetColumnX(DynamicArray& columns, long column, double x) {
  std::array<char, 32> digits{};
  // Without a format, to_chars writes the shortest text that reads back to the same double, which
  // fits well within 32 characters.
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), x);
  columns.SetValue(column, std::string_view(digits.data(), result.ptr - digits.data()));
}

float ColumnX(const DynamicArray& columns, long column) {
  const std::string stored = columns.Value(column);
  if (stored.empty()) return 0;
  float x = 0;
  const auto result = std::from_chars(stored.data(), stored.data() + stored.size(), x);
  // A number followed by other text fails too, as ptr must reach the end of the stored text.
  if (result.ec != std::errc() || result.ptr != stored.data() + stored.size()) {
    throw Error(kErrTypeMismatch, "column " + std::to_string(column) + " position \"" + stored +
                                      "\" is not a number");
  }
  return x;
}

}  // namespace talbreno::layout
