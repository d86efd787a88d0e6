#pragma once

#include <string>
#include <vector>

#include "layout/PrintSurface.h"

// A total row prints a figure too wide for its column across the cell before it, which it
// stores empty. Its line then crosses the rule between the two columns, and on a page printer
// that rule, drawn from the headings down when the page's table ends, must leave the line out.
namespace talbreno::layout {

// A stretch of the rule after a column (1 to 15) that a row is printed across.
struct RuleGap {
  long column = 0;
  float top = 0;
  float bottom = 0;
};

// Whether a cell of a table row is one that the cell after it is printed across: only those
// are stored empty, as every other cell is padded to its column's width.
inline bool IsSpannedCell(const std::string& cell) {
  return cell.empty();
}

// The rule after column, at x from top to bottom, with the stretches of gaps that belong to
// that column left out.
void DrawRule(PrintSurface& printer, float x, float top, float bottom,
              const std::vector<RuleGap>& gaps, long column);

}  // namespace talbreno::layout
