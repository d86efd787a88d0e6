/*
 * Tests the table-header routine Entete_Tableau_Bordereau_Fact, starting with W_Rang at 13 as the
 * page header leaves it. Each test builds a Statement with heading and subheading rows, then
 * checks four things: the rendered lines, the Line calls as segments, the column rule positions
 * stored in Variables::W_Colonnes, and the counters W_HautTableau, W_NbLignes and W_Rang. On a
 * dot-matrix printer the frame is drawn with dashes and colons. On a page printer it is drawn with
 * rules, which the tests compare by exact endpoints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/Columns.h"
#include "tests/support/LayoutFixture.h"

namespace talbreno::testing {
namespace {

// Lets whole Line calls be compared by their endpoints and printed readably when they differ.
struct Segment {
  float x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

// Heading rows start at 5.5 cm (3118.5 twips, row 13 of the recording surface's 240-twip
// lines), between rules at 5.3 cm and 6.4 cm.
constexpr float kTop = 3005.1f;
// With 567 twips per centimetre: 5.3 cm gives 3005.1, 5.5 cm gives 3118.5 and 6.4 cm gives 3628.8.
constexpr float kHeadings = 3118.5f;
constexpr float kBottom = 3628.8f;
constexpr std::size_t kHeadingLine = 13;

class TableHeader : public LayoutFixture {
 protected:
  // Runs the table header with W_Rang where the page header leaves it.
  void PrintHeadings(const Row& headings, const Row& subheadings) {
    Statement statement;
    statement.headings = headings;
    statement.subheadings = subheadings;
    Load(statement);
    control.W_Rang = 13;
    control.Entete_Tableau_Bordereau_Fact();
  }

  // Takes count lines from page 0, starting at the first heading line.
  std::vector<std::string> TableLines(std::size_t count) {
    const auto page = Printer().PageText(0);
    return {page.begin() + kHeadingLine, page.begin() + kHeadingLine + count};
  }

  std::vector<Segment> Lines() {
    std::vector<Segment> lines;
    for (const SurfaceCall& call : Printer().CallsOf("Line")) {
      lines.push_back({call.x, call.y, call.x2, call.y2});
    }
    return lines;
  }

  // Reads the x position that the header stored for column i's rule.
  float Column(long i) { return layout::ColumnX(*Variables::W_Colonnes, i); }
};

// The five lines are a dash rule, the headings, the subheadings, a dash rule and an empty framed
// row. The header reads 4 rows, so W_Rang goes from 13 to 17. Column 1's rule is at 3 characters ×
// 120 twips + 56.7 (0.1 cm), the 3 being the colon plus "AB".
TEST_F(TableHeader, DotMatrixFramesTheHeadingsWithDashesAndColons) {
  UseDotMatrix();
  PrintHeadings({"AB", "CDE"}, {"xy", "zzz"});
  EXPECT_EQ(TableLines(5),
            (std::vector<std::string>{"-------", ":AB:CDE:", ":xy:zzz:", "-------", ":  :   :"}));
  EXPECT_TRUE(Printer().CallsOf("Line").empty());
  EXPECT_EQ(Variables::W_HautTableau, 0);
  EXPECT_EQ(Variables::W_NbLignes, 5);
  EXPECT_EQ(control.W_Rang, 17);
  // The rule after each column lies 0.1 cm right of its heading, on both printer kinds.
  EXPECT_EQ(Column(1), 3 * 120 + 56.7f);
  EXPECT_EQ(Column(2), 7 * 120 + 56.7f);
}

// The rules come out top, bottom, left border, then one per column. All are drawn in width 3 and
// end at the last column rule, c2.
TEST_F(TableHeader, PagePrinterDrawsTheFrameAroundTheHeadingsInOrder) {
  PrintHeadings({"AB", "CDE"}, {"xy", "zzz"});
  const auto prints = Printer().CallsOf("Print");
  ASSERT_FALSE(prints.empty());
  EXPECT_EQ(prints.front().y, kHeadings);
  EXPECT_EQ(TableLines(2), (std::vector<std::string>{" AB CDE", " xy zzz"}));

  const float c1 = 416.7f, c2 = 896.7f;
  EXPECT_EQ(Column(1), c1);
  EXPECT_EQ(Column(2), c2);
  EXPECT_EQ(Lines(), (std::vector<Segment>{{0, kTop, c2, kTop},
                                           {0, kBottom, c2, kBottom},
                                           {0, kTop, 0, kBottom},
                                           {c1, kTop, c1, kBottom},
                                           {c2, kTop, c2, kBottom}}));
  const auto widths = Printer().CallsOf("DrawWidth");
  ASSERT_EQ(widths.size(), 1u);
  EXPECT_EQ(widths[0].text, "3");
  EXPECT_EQ(Variables::W_HautTableau, kBottom);
  EXPECT_EQ(Variables::W_NbLignes, 1);
  EXPECT_EQ(control.W_Rang, 17);

  // The blank row starts where the last rule ended, so the body starts a line below the frame.
  EXPECT_EQ(prints.back().text, "        ");
  EXPECT_EQ(prints.back().x, c2);
  EXPECT_EQ(prints.back().y, kBottom);
}

// Each line already on the page moves the band down 0.39 cm, so 10 lines add 567 × 0.39 × 10 =
// 2211.3 twips.
TEST_F(TableHeader, LinesAlreadyOnThePageMoveTheBandDown) {
  Variables::W_NbLignes = 10;
  PrintHeadings({"AB"}, {"xy"});
  EXPECT_EQ(Printer().CallsOf("Print").front().y, static_cast<float>(567 * 0.39 * 10 + 567 * 5.5));
  EXPECT_EQ(Variables::W_HautTableau, static_cast<float>(567 * 0.39 * 10 + 567 * 6.4));
}

// "Réf." is 4 characters, so the rule is at 5 × 120 + 56.7 and not one column further for the
// extra byte.
TEST_F(TableHeader, OneColumnCountsCharactersNotBytes) {
  UseDotMatrix();
  PrintHeadings({"Réf."}, {"x"});
  EXPECT_EQ(TableLines(5), (std::vector<std::string>{"-----", ":Réf.:", ":x:", "-----", ":    :"}));

  // Switches back to the page printer and clears the line count so the second run starts as the
  // first.
  platform.SetCurrentPrinter(0);
  Variables::W_NbLignes = 0;
  PrintHeadings({"Réf."}, {"x"});
  const float c1 = 5 * 120 + 56.7f;
  EXPECT_EQ(Lines(), (std::vector<Segment>{{0, kTop, c1, kTop},
                                           {0, kBottom, c1, kBottom},
                                           {0, kTop, 0, kBottom},
                                           {c1, kTop, c1, kBottom}}));
}

// The subheading "wxyz" is longer than "AB", which widens only its own row. The dash rule and
// Column(2) still follow the headings.
TEST_F(TableHeader, LongSecondRowValuePushesItsRowButNotTheRules) {
  UseDotMatrix();
  PrintHeadings({"AB", "CDE"}, {"wxyz", "z"});
  EXPECT_EQ(TableLines(3)[2], ":wxyz:z:");
  EXPECT_EQ(TableLines(4)[3], "-------");
  EXPECT_EQ(Column(2), 7 * 120 + 56.7f);
}

// With no headings, the page printer prints three single spaces and draws only the left border.
// The dot-matrix printer prints empty rules and rows holding a lone colon.
TEST_F(TableHeader, NoHeadingsPrintsEmptyRowsAndNoColumnRule) {
  PrintHeadings({}, {});
  EXPECT_EQ(Printed(), (std::vector<std::string>{" ", " ", " "}));
  EXPECT_EQ(Lines(), (std::vector<Segment>{{0, kTop, 0, kBottom}}));
  EXPECT_EQ(Variables::W_HautTableau, kBottom);
  EXPECT_EQ(Variables::W_NbLignes, 1);
  EXPECT_EQ(control.W_Rang, 17);

  Printer().NewPage();
  UseDotMatrix();
  Variables::W_NbLignes = 0;
  PrintHeadings({}, {});
  EXPECT_EQ(Printed(), (std::vector<std::string>{"", ":", ":", "", ":"}));
  EXPECT_EQ(Variables::W_NbLignes, 5);
}

}  // namespace
}  // namespace talbreno::testing
