#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Text.h"
#include "tests/support/LayoutFixture.h"
#include "tests/support/RunFixture.h"

namespace talbreno::testing {
namespace {

using text::Space;

// The sign-off block after its rule, each text as it must come out, counted independently.
const std::vector<std::string> kBlock = {
    " ",
    std::string(45, ' ') + "partie réservée aux services du Département",
    " N° Matricule",
    " N° Liquidation" + std::string(49, ' ') + "Pour le Président du Conseil Général",
    " Vu et arrêté à la somme de" + std::string(37, ' ') + "et par délégation",
    " imputable sur le chapitre" + std::string(38, ' ') + "Pour le Directeur de la Solidarité",
    std::string(64, ' ') + "aux Personnes Agées et aux Personnes Handicapées",
    " Du Budget Départemental de 20" + std::string(34, ' ') +
        "Le Responsable de la Mission Ordonnancement",
};

// Where the sign-off block starts, in twips: below the 6.4 cm of the headings and the line
// budget's lines of 0.39 cm, the same on every last page.
float SignOffTop(int budget) {
  return static_cast<float>(567.0 * 0.39 * budget + 567.0 * 6.4);
}

class Footer : public LayoutFixture {
 protected:
  // linesOnEntry lines counted, and the cursor that many lines down the page.
  void PrintFooter(int linesOnEntry, int budget) {
    Load(Statement{});
    Ctr_TalbrenoTestAccess::W_MaxLignes(control) = budget;
    Variables::W_NbLignes = linesOnEntry;
    Printer().PlaceCursor(static_cast<float>(linesOnEntry) * RecordingSurface::kLineHeight);
    control.W_Rang = 42;
    control.Fin_Page();
  }

  // The Print calls from the n-th on.
  std::vector<std::string> PrintedFrom(std::size_t n) {
    const std::vector<std::string> all = Printed();
    return {all.begin() + static_cast<long>(std::min(n, all.size())), all.end()};
  }
};

TEST_F(Footer, BlockLinesAreByteForByteWithTheTitlesInColumn65) {
  const std::size_t lengths[] = {100, 81, 98, 112, 107};
  for (std::size_t line = 3; line < kBlock.size(); ++line) {
    EXPECT_EQ(text::Len(kBlock[line]), lengths[line - 3]) << kBlock[line];
    EXPECT_EQ(text::Mid(kBlock[line], 64, 2).front(), ' ') << kBlock[line];
    EXPECT_NE(text::Mid(kBlock[line], 65, 1), " ") << "the title starts in column 65";
  }
  PrintFooter(37, 25);
  EXPECT_EQ(PrintedFrom(1), kBlock) << "one filler, then the block after its drawn rule";
}

TEST_F(Footer, PagePrinterFillsDownToTheSignOffTopThenDrawsTheRuleThere) {
  // From 2400 twips, blanks of 240 while the next one ends above 9157: 28 of them.
  PrintFooter(10, 25);
  const auto& calls = Printer().Calls();
  ASSERT_EQ(calls.size(), 28u + 3 + kBlock.size());
  for (std::size_t i = 0; i < 28; ++i) {
    EXPECT_EQ(calls[i].operation, "Print") << i;
    EXPECT_EQ(calls[i].text, " ") << "a filler is a single blank, not an empty print";
    EXPECT_EQ(calls[i].end, LineEnd::End);
  }
  EXPECT_EQ(calls[29].operation, "CurrentY");
  const SurfaceCall& rule = calls[30];
  EXPECT_EQ(rule.operation, "Line");
  EXPECT_EQ(rule.x, 0);
  EXPECT_EQ(rule.y, SignOffTop(25)) << "pinned, not wherever the fillers ended";
  EXPECT_EQ(rule.x2, 16443);
  EXPECT_EQ(rule.y2, rule.y);
  EXPECT_EQ(PrintedFrom(28), kBlock);
  EXPECT_TRUE(Printer().CallsOf("DrawWidth").empty()) << "the width the table left stays";
  EXPECT_EQ(Variables::W_NbLignes, 25);
  EXPECT_EQ(control.W_Rang, 42);
}

TEST_F(Footer, DotMatrixPrintsItsRuleInHyphens) {
  UseDotMatrix();
  PrintFooter(50, 40);  // 12000 twips: one blank still ends above 12474, a second would not
  std::vector<std::string> expected = {" ", std::string(132, '-')};
  expected.insert(expected.end(), kBlock.begin(), kBlock.end());
  EXPECT_EQ(Printed(), expected);
  EXPECT_TRUE(Printer().CallsOf("Line").empty());
  EXPECT_EQ(Variables::W_NbLignes, 40);
}

TEST_F(Footer, APagePastTheSignOffTopGoesToANewPageUnderThePageHeaderAtTheSameHeight) {
  for (const int linesOnEntry : {39, 45}) {
    Printer() = RecordingSurface("Laser");  // a fresh sheet for each case
    Variables::W_NumPage = 1;
    PrintFooter(linesOnEntry, 25);
    ASSERT_EQ(Printer().CallsOf("NewPage").size(), 1u) << linesOnEntry;
    EXPECT_EQ(Printer().PageText(0), std::vector<std::string>{}) << "nothing on the full page";
    const auto page = Printer().PageText(1);
    ASSERT_GT(page.size(), 14u + 20);
    EXPECT_EQ(page[1], "top 2" + Space(115) + "Page : 2");
    const auto rules = Printer().CallsOf("Line");
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].y, SignOffTop(25));
    EXPECT_EQ(page.back(), kBlock.back());
    EXPECT_EQ(Variables::W_NbLignes, 25);
    EXPECT_EQ(control.W_Rang, 42) << "the cursor the page header moved is put back";
  }
}

}  // namespace
}  // namespace talbreno::testing
