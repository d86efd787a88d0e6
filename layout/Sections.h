#pragma once

#include <memory>

#include "data/DynamicArray.h"

// Finding a statement's closing sections from a row of its archive record. The table end
// looks ahead for them at the foot of every page; on a long statement walking from the
// current row to the end each time costs the square of the statement's length, so the
// statement run has the markers found once per statement.
namespace talbreno::layout {

// The first row from `row` on that is "#4" or "#5"; the record's last attribute when there
// is none (or `row` itself when it lies past it).
long NextTotalsMarker(const DynamicArray& record, long row);
// The first row from `row` on that is "#5" or empty (rows past the end are empty).
long NextClosingMarker(const DynamicArray& record, long row);

// While one lives, the two searches above answer for its record from an index made once;
// any other record is searched row by row. The record must not change while indexed.
class SectionIndex {
 public:
  explicit SectionIndex(std::shared_ptr<const DynamicArray> record);
  ~SectionIndex();
  SectionIndex(const SectionIndex&) = delete;
  SectionIndex& operator=(const SectionIndex&) = delete;
};

}  // namespace talbreno::layout
