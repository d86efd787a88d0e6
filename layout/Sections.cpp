/*
 * Finds the next totals or closing marker row in an archive record, by binary search in an index
 * that a SectionIndex builds once for one record, or by walking the rows when the record is not
 * the indexed one.
 */
#include "layout/Sections.h"

#include <algorithm>
#include <vector>

namespace talbreno::layout {
namespace {

bool IsTotalsMarker(const std::string& row) {
  return row == "#4" || row == "#5";
}

bool IsClosingMarker(const std::string& row) {
  return row == "#5" || row.empty();
}

struct Index {
  std::shared_ptr<const DynamicArray> record;  // held so that its address is not reused
  std::vector<long> totals;                    // rows that are "#4" or "#5", in order
  std::vector<long> closing;                   // rows that are "#5" or empty, then one past the end
};

// One index for the whole process: a newer SectionIndex replaces the older one's, and destroying
// either clears it.
Index& Current() {
  static Index index;
  return index;
}

const Index* IndexFor(const DynamicArray& record) {
  const Index& index = Current();
  return index.record.get() == &record ? &index : nullptr;
}

}  // namespace

SectionIndex::SectionIndex(std::shared_ptr<const DynamicArray> record) {
  if (!record) return;
  Index index;
  const long rows = record->DCount();
  for (long row = 1; row <= rows; ++row) {
    const std::string text = record->Value(row);
    if (IsTotalsMarker(text)) index.totals.push_back(row);
    if (IsClosingMarker(text)) index.closing.push_back(row);
  }
  // The row past the end reads empty, so it closes a record that has no "#5" or empty row.
  index.closing.push_back(rows + 1);
  index.record = std::move(record);
  Current() = std::move(index);
}

SectionIndex::~SectionIndex() {
  Current() = Index{};
}

long NextTotalsMarker(const DynamicArray& record, long row) {
  const long last = record.DCount();
  if (const Index* index = IndexFor(record); index != nullptr && row >= 1) {
    const auto found = std::lower_bound(index->totals.begin(), index->totals.end(), row);
    // Gives what the row-by-row walk gives: with last 50 and no marker ahead, row 10 gives 50 and
    // row 60 gives 60.
    const long stop = std::max(row, last);
    return found == index->totals.end() ? stop : std::min(*found, stop);
  }
  while (row < last && !IsTotalsMarker(record.Value(row))) row += 1;
  return row;
}

long NextClosingMarker(const DynamicArray& record, long row) {
  if (const Index* index = IndexFor(record); index != nullptr && row >= 1) {
    const auto found = std::lower_bound(index->closing.begin(), index->closing.end(), row);
    return found == index->closing.end() ? row : *found;
  }
  while (!IsClosingMarker(record.Value(row))) row += 1;
  return row;
}

}  // namespace talbreno::layout
