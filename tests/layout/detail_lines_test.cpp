/*
 * Tests the statement's detail-line printing. A fixture loads a statement of detail rows followed
 * by marker rows, sets the row cursor to 17 and the line count to 1, then runs the detail routine
 * and reads back the recording printer's calls. The cases cover: bold total rows on a page
 * printer, colon-separated rows on a dot matrix, the line budget each printer kind sets, cells
 * stored across an empty neighbour, and empty or markerless records. A subclass logs each
 * page-break routine with its row cursor and page, so a parameterised suite can check where pages
 * break and that both headers repeat.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "layout/Columns.h"
#include "tests/support/LayoutFixture.h"
#include "tests/support/RunFixture.h"

namespace talbreno::testing {
namespace {

class DetailLines : public LayoutFixture {
 protected:
  // Prints the detail rows with the cursor where the table header leaves it.
  void PrintDetail(const Rows& detail, Rows tail = {{"#4"}, FifteenCells(), {"#5"}}) {
    Statement statement;
    statement.detail = detail;
    statement.tail = std::move(tail);
    Load(statement);
    // Row 17 is the first detail row (row k sits at 16 + k in the pagination test), so one printed
    // row moves the cursor to 18 and the line count from 1 to 2.
    control.W_Rang = 17;
    Variables::W_NbLignes = 1;
    control.Imprime_Detail_Bordereau_Fact();
  }

  // One flag per Print call, in call order, so a row of three cells gives three flags.
  std::vector<bool> BoldOfPrints() {
    std::vector<bool> bold;
    for (const SurfaceCall& call : Printer().CallsOf("Print")) bold.push_back(call.bold);
    return bold;
  }

  Int16 MaxLines() { return Ctr_TalbrenoTestAccess::W_MaxLignes(control); }
};

TEST_F(DetailLines, TotalRowIsBoldOnAPagePrinter) {
  PrintDetail({{"A", "Total B", "C"}});
  // Each cell is printed with a blank before it, and the row's last cell also gets a blank after
  // it.
  EXPECT_EQ(Printed(), (std::vector<std::string>{" A", " Total B", " C "}));
  EXPECT_EQ(BoldOfPrints(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(Printer().FontBold());
  EXPECT_EQ(Printer().PageText(0), (std::vector<std::string>{" A Total B C"}));
  // A page printer gets a budget of 25 lines, against 40 on a dot matrix.
  EXPECT_EQ(MaxLines(), 25);
  EXPECT_EQ(Variables::W_NbLignes, 2);
  EXPECT_EQ(control.W_Rang, 18);
}

TEST_F(DetailLines, DotMatrixPrintsTotalRowsInTheNormalWeightBetweenColons) {
  UseDotMatrix();
  PrintDetail({{"A", "Total B", "C"}});
  EXPECT_EQ(Printer().PageText(0), (std::vector<std::string>{":A:Total B:C:"}));
  EXPECT_EQ(BoldOfPrints(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(MaxLines(), 40);
}

TEST_F(DetailLines, OnlyTotalInTheSecondCellMakesATotalRow) {
  struct Case {
    Row row;
    bool bold;
  };
  const Case cases[] = {
      {{"A", "Sous-Total", "C"}, true},
      {{"A", "TOTAL", "C"}, false},
      {{"Total", "B", "C"}, false},
      {{"A", "B", "Total"}, false},
  };
  // The fixture's printer is not reset between cases, so each case reads only the last Print,
  // which is its own row's third cell.
  for (const Case& c : cases) {
    PrintDetail({c.row});
    // Only "Total" inside the second cell counts, matched case-sensitively: "TOTAL" and "Total" in
    // another cell stay normal weight.
    EXPECT_EQ(Printer().CallsOf("Print").back().bold, c.bold) << c.row[0] << c.row[1] << c.row[2];
  }
}

// A total row's cell too wide for its column is stored over the empty cell before it: neither
// that cell nor its separator prints, so the row is as wide as the others, and on a page
// printer the rule between the two columns leaves the row out.
TEST_F(DetailLines, ACellPrintedAcrossTheEmptyOneBeforeItCrossesNoRule) {
  const Rows rows = {{"0001", "DUPONT", "12,00"}, {"", "Sous-Total ", "12,00"}};
  Printer().SetCurrentY(1200);  // below the headings
  PrintDetail(rows);
  const auto prints = Printer().CallsOf("Print");
  // The first row makes prints 0 to 2, and the second row's empty cell prints nothing, so print 3
  // is "Sous-Total" and gives the second row's top.
  const float rowTop = prints.at(3).y;
  const float lineHeight = Printer().TextHeight();
  Variables::W_HautTableau = 1000;
  Variables::W_Colonnes = std::make_shared<DynamicArray>();
  // The column rules sit at 480 * i, so 480 is the rule after the first column and 960 the rule
  // after the second.
  for (long i = 1; i <= 15; ++i) layout::SetColumnX(*Variables::W_Colonnes, i, 480.0 * i);
  control.Fin_Tableau_Bordereau();
  std::vector<std::pair<float, float>> afterFirst;
  std::vector<std::pair<float, float>> afterSecond;
  for (const SurfaceCall& line : Printer().CallsOf("Line")) {
    // Only vertical rules are kept; the table's horizontal lines are skipped.
    if (line.x != line.x2) continue;
    if (line.x == 480) afterFirst.emplace_back(line.y, line.y2);
    if (line.x == 960) afterSecond.emplace_back(line.y, line.y2);
  }
  ASSERT_EQ(afterFirst.size(), 2u);
  // The rule at 480 is drawn in two pieces, from the table top down to the spanned row and again
  // from below that row, leaving a gap of one line height.
  EXPECT_EQ(afterFirst[0].first, 1000);
  EXPECT_EQ(afterFirst[0].second, rowTop);
  EXPECT_EQ(afterFirst[1].first, rowTop + lineHeight);
  ASSERT_EQ(afterSecond.size(), 1u) << "only the spanned rule has a gap";
  EXPECT_EQ(afterSecond[0].first, 1000);
  EXPECT_EQ(afterFirst[1].second, afterSecond[0].second);

  // On a dot matrix the spanned row has one colon fewer, and "Sous-Total " is as wide as
  // "0001:DUPONT" (11 characters), so both rows end at the same column.
  UseDotMatrix();
  PrintDetail(rows);
  EXPECT_EQ(Printer().PageText(0),
            (std::vector<std::string>{":0001:DUPONT:12,00:", ":Sous-Total :12,00:"}));
}

TEST_F(DetailLines, OneCellRowAndEmptyRow) {
  PrintDetail({{"x"}, {}, {"y"}});
  EXPECT_EQ(Printed(), (std::vector<std::string>{" x ", " y "}));
  EXPECT_EQ(Printer().PageText(0), (std::vector<std::string>{" x", " y"}));
  EXPECT_EQ(Variables::W_NbLignes, 4) << "the empty row counts a line it does not print";
  EXPECT_EQ(control.W_Rang, 20);
}

TEST_F(DetailLines, CursorOnAMarkerPrintsNothingButSetsTheBudget) {
  UseDotMatrix();
  // With no detail rows, row 17 already holds the "#4" marker, so nothing prints and the cursor
  // and count stay as they were.
  PrintDetail({});
  EXPECT_TRUE(Printer().Calls().empty());
  EXPECT_EQ(Variables::W_NbLignes, 1);
  EXPECT_EQ(control.W_Rang, 17);
  EXPECT_EQ(MaxLines(), 40);
}

TEST_F(DetailLines, RecordWithoutAMarkerEndsAtItsLastRow) {
  // With an empty tail the routine stops after r3 at row 20; each detail row prints " rk" and then
  // " x ".
  PrintDetail(DetailRows(3), {});
  EXPECT_EQ(Printed(), (std::vector<std::string>{" r1", " x ", " r2", " x ", " r3", " x "}));
  EXPECT_EQ(control.W_Rang, 20);
  EXPECT_EQ(Variables::W_NbLignes, 4);
  EXPECT_TRUE(Printer().CallsOf("NewPage").empty());
}

// The control as a statement run drives it, logging where the page-break routines are
// entered: the row cursor, and the page the printer stands on.
class LoggingControl : public Ctr_Talbreno {
 public:
  explicit LoggingControl(ScriptedPlatform& platform)
      : Ctr_Talbreno(platform), platform_(platform) {}

  void Fin_Tableau_Bordereau() override {
    Log("Fin_Tableau_Bordereau");
    Ctr_Talbreno::Fin_Tableau_Bordereau();
  }
  void Imprime_Entete_Bordereau_Fact() override {
    Log("Imprime_Entete_Bordereau_Fact");
    Ctr_Talbreno::Imprime_Entete_Bordereau_Fact();
  }
  void Entete_Tableau_Bordereau_Fact() override {
    Log("Entete_Tableau_Bordereau_Fact");
    Ctr_Talbreno::Entete_Tableau_Bordereau_Fact();
  }

  std::vector<std::string> log;

 private:
  void Log(const std::string& routine) {
    // The log reads the surface the platform currently selects, so its page count is the page
    // being printed when each routine is entered.
    const auto& printer = platform_.Surface(platform_.CurrentIndex());
    log.push_back(routine + " row " + std::to_string(W_Rang) + " page " +
                  std::to_string(printer.PageCount()));
  }

  ScriptedPlatform& platform_;
};

struct Pagination {
  bool dotMatrix;
  int rows;
  std::vector<int> rowsPerPage;
  int linesOnLastPage;
};

class DetailPagination : public LayoutFixture, public ::testing::WithParamInterface<Pagination> {
 protected:
  // The detail row numbers printed on page, in order.
  std::vector<int> DetailRowsOn(std::size_t page) {
    std::vector<int> found;
    for (const std::string& line : Printer().PageText(page)) {
      const std::size_t at = line.find("r");
      // A detail line starts " r" followed by digits, which tells it apart from header lines that
      // merely contain an "r".
      if (at == 1 && line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[2]))) {
        found.push_back(std::stoi(line.substr(2)));
      }
    }
    return found;
  }
};

TEST_P(DetailPagination, BreaksWhenTheBudgetIsReachedAndRepeatsBothHeaders) {
  const Pagination& p = GetParam();
  if (p.dotMatrix) UseDotMatrix();
  Statement statement;
  statement.detail = DetailRows(p.rows);
  Load(statement);
  LoggingControl run(platform);
  run.Imprime_Entete_Bordereau_Fact();
  run.Entete_Tableau_Bordereau_Fact();
  // The log is cleared here so that only page breaks made during the detail run are checked.
  run.log.clear();
  run.Imprime_Detail_Bordereau_Fact();

  ASSERT_EQ(Printer().PageCount(), p.rowsPerPage.size());
  int next = 1;
  std::vector<std::string> expectedLog;
  for (std::size_t page = 0; page < p.rowsPerPage.size(); ++page) {
    std::vector<int> expectedRows;
    for (int k = 0; k < p.rowsPerPage[page]; ++k) expectedRows.push_back(next++);
    EXPECT_EQ(DetailRowsOn(page), expectedRows) << "page " << page + 1;
    EXPECT_NE(Printer().PageText(page)[1].find("Page : " + std::to_string(page + 1)),
              std::string::npos);
    if (page == 0) continue;
    // The row that breaks the page waits at its attribute through the break.
    const std::string row = std::to_string(16 + expectedRows.front());
    const std::string on = std::to_string(page + 1);
    expectedLog.push_back("Fin_Tableau_Bordereau row " + row + " page " + std::to_string(page));
    expectedLog.push_back("Imprime_Entete_Bordereau_Fact row " + row + " page " + on);
    // The table header always leaves the row cursor at 13.
    expectedLog.push_back("Entete_Tableau_Bordereau_Fact row 13 page " + on);
  }
  EXPECT_EQ(run.log, expectedLog);
  // After the last page the cursor stands on the first tail row.
  EXPECT_EQ(run.W_Rang, statement.TailRow());
  EXPECT_EQ(Variables::W_NbLignes, p.linesOnLastPage);
}

// On a page printer 23 rows fill the first page, whose count runs from 1 to 24, and 24 rows fill
// each later page; on a dot matrix 34 rows take the first page's count from 5 to 39, and a single
// row on the next page leaves it at 5.
INSTANTIATE_TEST_SUITE_P(
    PagePrinterAndDotMatrix, DetailPagination,
    ::testing::Values(Pagination{false, 23, {23}, 24}, Pagination{false, 24, {23, 1}, 1},
                      Pagination{false, 47, {23, 24}, 24}, Pagination{false, 48, {23, 24, 1}, 1},
                      Pagination{true, 34, {34}, 39}, Pagination{true, 35, {34, 1}, 5}));

}  // namespace
}  // namespace talbreno::testing
