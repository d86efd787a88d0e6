/*
 * Tests Fin_Tableau_Bordereau, which closes the detail table. The fixture puts the table top at
 * the header's bottom rule and places 15 column rules at 480 × i + 56.7. CloseTable then loads
 * three detail rows followed by a tail, sets W_Rang to 20 and sets the line count, before running
 * the routine. The tests check the border and bottom rules, the dot-matrix dash line, the
 * W_TotalFin flag taken from the rows after the closing marker, and the failures for missing or
 * malformed column positions or no statement. Every case checks that W_Rang ends at 20 again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "layout/Columns.h"
#include "tests/support/LayoutFixture.h"

namespace talbreno::testing {
namespace {

// The header's bottom rule, 6.4 cm × 567.
constexpr float kTableTop = 3628.8f;

class TableTotals : public LayoutFixture {
 protected:
  TableTotals() {
    Variables::W_HautTableau = kTableTop;
    Variables::W_Colonnes = std::make_shared<DynamicArray>();
    // Rule i sits at 480 × i + 56.7, so the last one, rule 15, is at 7256.7.
    for (long i = 1; i <= 15; ++i) layout::SetColumnX(*Variables::W_Colonnes, i, 480 * i + 56.7);
  }

  // W_Rang is set to 20 so the tests can check that the routine puts the cursor back there.
  void CloseTable(Rows tail, int linesOnEntry = 10) {
    Statement statement;
    statement.detail = DetailRows(3);
    statement.tail = std::move(tail);
    Load(statement);
    control.W_Rang = 20;
    Variables::W_NbLignes = linesOnEntry;
    control.Fin_Tableau_Bordereau();
  }
};

TEST_F(TableTotals, PagePrinterDrawsTheBorderFifteenColumnRulesAndTheBottomRule) {
  CloseTable({{"#4"}, FifteenCells(), {"#5"}});
  // 0.39 cm for each of the 11 lines counted, below the 6.4 cm of the headings.
  const float bottom = 6061.23f;
  const auto lines = Printer().CallsOf("Line");
  // The 17 lines are the left border, 15 column rules and the bottom rule.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(Printer().Calls().front().operation + " " + Printer().Calls().front().text,
            "DrawWidth 3");
  for (std::size_t i = 0; i < 16; ++i) {
    const float x = i == 0 ? 0.0f : static_cast<float>(480 * i + 56.7);
    EXPECT_EQ(lines[i].x, x) << "rule " << i;
    EXPECT_EQ(lines[i].x2, x) << "rule " << i;
    EXPECT_EQ(lines[i].y, kTableTop) << "rule " << i;
    EXPECT_EQ(lines[i].y2, bottom) << "rule " << i;
  }
  EXPECT_EQ(lines[16].x, 0);
  EXPECT_EQ(lines[16].y, bottom);
  EXPECT_EQ(lines[16].x2, static_cast<float>(480 * 15 + 56.7));
  EXPECT_EQ(lines[16].y2, bottom);
  EXPECT_TRUE(Printer().CallsOf("Print").empty());
  EXPECT_EQ(Variables::W_NbLignes, 12);
  EXPECT_EQ(control.W_Rang, 20);
}

// Only the last row before "#5" is measured. "Née" as 3 characters plus the other 14 cells make 37
// characters, and with 15 separators that gives 52 dashes; the longer row before it is ignored.
TEST_F(TableTotals, DotMatrixPrintsDashesAsWideAsTheLastRowBeforeTheClosing) {
  UseDotMatrix();
  Row last = FifteenCells();
  last[0] = "Née";  // 3 characters: with c2..c15, 37 characters and 15 separators
  CloseTable({{"#4"}, {"a much longer row that is not measured"}, last, {"#5"}, {"%"}});
  EXPECT_EQ(Printed(), (std::vector<std::string>{std::string(52, '-')}));
  EXPECT_TRUE(Printer().CallsOf("Line").empty());
  EXPECT_EQ(Variables::W_NbLignes, 12);
  EXPECT_EQ(control.W_Rang, 20);
}

// W_TotalFin is true only when "%" directly follows "#5". A "#5" without "#4" still counts.
TEST_F(TableTotals, FinalTotalFlagFollowsThePercentAfterTheClosingMarker) {
  struct Case {
    const char* name;
    Rows tail;
    bool totalFin;
  };
  const Row last = FifteenCells();
  const Case cases[] = {
      {"#5 then %", {{"#4"}, last, {"#5"}, {"%"}}, true},
      {"#5 without #4", {{"#5"}, {"%"}}, true},
      {"#5 then text", {{"#4"}, last, {"#5"}, {"X"}}, false},
      {"#4 but no #5", {{"#4"}, last, {"%"}}, false},
      {"no marker at all", {last, {"%"}}, false},
      {"record ends with the detail", {}, false},
  };
  for (const Case& c : cases) {
    // Set to true before each case, so a false result shows that the routine cleared it.
    control.W_TotalFin = true;
    CloseTable(c.tail);
    EXPECT_EQ(control.W_TotalFin, c.totalFin) << c.name;
    EXPECT_EQ(control.W_Rang, 20) << c.name;
    EXPECT_EQ(Variables::W_NbLignes, 12) << c.name;
  }
}

// With no column positions, the page printer fails as soon as it needs a rule position.
TEST_F(TableTotals, PagePrinterWithoutColumnPositionsFailsAsAnUnsetObject) {
  Variables::W_Colonnes.reset();
  try {
    CloseTable({{"#5"}});
    FAIL() << "closing a table no header measured must fail";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kErrObjectNotSet);
  }
}

// Column 2 holds "abc". The left border and rule 1 are drawn before the conversion fails, the
// message names the bad value, and W_Rang is still put back to 20.
TEST_F(TableTotals, CursorIsPutBackWhenTheRoutineFailsHalfWay) {
  Variables::W_Colonnes->SetValue(2, "abc");
  try {
    CloseTable({{"#4"}, FifteenCells(), {"#5"}, {"%"}});
    FAIL() << "a column position that is not a number must fail";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kErrTypeMismatch);
    EXPECT_NE(std::string(error.what()).find("abc"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Printer().CallsOf("Line").size(), 2u) << "left border and column 1 only";
  EXPECT_EQ(control.W_Rang, 20);
}

TEST_F(LayoutFixture, EveryRoutineFailsAsAnUnsetObjectWithNoStatementLoaded) {
  // An empty column array is set so that the missing archive record is the only unset object the
  // routines meet.
  Variables::W_Colonnes = std::make_shared<DynamicArray>();
  const std::vector<std::function<void()>> routines = {
      [&] { control.Imprime_Entete_Bordereau_Fact(); },
      [&] { control.Entete_Tableau_Bordereau_Fact(); },
      [&] { control.Imprime_Detail_Bordereau_Fact(); },
      [&] { control.Fin_Tableau_Bordereau(); },
  };
  for (const auto& routine : routines) {
    try {
      routine();
      ADD_FAILURE() << "a routine ran with no archive record";
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), kErrObjectNotSet);
    }
  }
  // No routine printed any text before failing.
  EXPECT_TRUE(Printer().CallsOf("Print").empty());
}

}  // namespace
}  // namespace talbreno::testing
