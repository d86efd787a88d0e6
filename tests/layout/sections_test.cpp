/*
 * Checks that building a layout::SectionIndex over a record does not change what NextTotalsMarker
 * and NextClosingMarker return. It also checks that an index answers only for the record it was
 * built on. Answers taken before the index exists serve as the reference.
 */
#include <gtest/gtest.h>

#include <memory>

#include "layout/Sections.h"
#include "tests/support/ArchiveRecord.h"

namespace talbreno::testing {
namespace {

// The index a statement run makes once must answer as walking the rows does, from any row.
TEST(SectionsTest, TheIndexAnswersAsTheRowByRowSearchFromEveryRow) {
  // The records include a full statement, a row left empty before the markers, a record with no
  // markers and an empty record.
  const std::vector<std::string> records = {
      ArchiveText(FullStatement(7, ClosingSection{}).AllRows()),
      "a\xFE#4\xFEw\xFE#5\xFE%\xFE#6",
      "a\xFE\xFE#5\xFE#4\xFE#5",  // an empty row before the markers
      "a\xFEno\xFEmarkers",
      "",
  };
  for (const std::string& text : records) {
    auto record = std::make_shared<DynamicArray>(text);
    std::vector<long> totals, closing;
    // Rows run to DCount() + 2, so starting rows past the end are compared as well.
    for (long row = 1; row <= record->DCount() + 2; ++row) {
      totals.push_back(layout::NextTotalsMarker(*record, row));
      closing.push_back(layout::NextClosingMarker(*record, row));
    }
    // The index is built after the reference answers, so the second pass asks while it exists.
    const layout::SectionIndex index(record);
    for (long row = 1; row <= record->DCount() + 2; ++row) {
      EXPECT_EQ(layout::NextTotalsMarker(*record, row), totals[row - 1]) << text << " row " << row;
      EXPECT_EQ(layout::NextClosingMarker(*record, row), closing[row - 1])
          << text << " row " << row;
    }
  }
}

// Row 3 of the other record holds "#5". If the index answered for any record, this would give 2,
// the answer for the indexed one.
TEST(SectionsTest, AnIndexAnswersForItsOwnRecordOnly) {
  auto indexed = std::make_shared<DynamicArray>("#4\xFE#5");
  const DynamicArray other("x\xFEy\xFE#5");
  const layout::SectionIndex index(indexed);
  EXPECT_EQ(layout::NextClosingMarker(other, 1), 3);
  EXPECT_EQ(layout::NextClosingMarker(*indexed, 1), 2);
}

}  // namespace
}  // namespace talbreno::testing
