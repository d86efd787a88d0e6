/*
 * Draws a vertical table rule in pieces, leaving out the gaps that belong to its column.
 */
#include "layout/RuleGaps.h"

#include <algorithm>

namespace talbreno::layout {

void DrawRule(PrintSurface& printer, float x, float top, float bottom,
              const std::vector<RuleGap>& gaps, long column) {
  std::vector<RuleGap> own;
  for (const RuleGap& gap : gaps) {
    if (gap.column == column) own.push_back(gap);
  }
  if (own.empty()) {
    printer.Line(x, top, x, bottom);
    return;
  }
  std::sort(own.begin(), own.end(),
            [](const RuleGap& a, const RuleGap& b) { return a.top < b.top; });
  float from = top;
  for (const RuleGap& gap : own) {
    if (gap.top > from) printer.Line(x, from, x, std::min(gap.top, bottom));
    // Sorted by top, and with from only moving down, overlapping gaps merge: 0 to 100 with gaps
    // 20–30 and 25–40 draws 0–20 and 40–100.
    from = std::max(from, gap.bottom);
  }
  if (from < bottom) printer.Line(x, from, x, bottom);
}

}  // namespace talbreno::layout
