#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Text.h"
#include "layout/Columns.h"
#include "tests/support/LayoutFixture.h"
#include "tests/support/RunFixture.h"

namespace talbreno::testing {
namespace {

using text::Space;

// The closing with its footer replaced by a note of the state it was called in, so that
// these tests see the closing's own lines.
class FooterNoted : public Ctr_Talbreno {
 public:
  using Ctr_Talbreno::Ctr_Talbreno;
  void Fin_Page() override {
    footerCalls += 1;
    footerRow = W_Rang;
    footerLines = Variables::W_NbLignes;
  }
  int footerCalls = 0;
  int footerRow = 0;
  int footerLines = 0;
};

// The statement's table ends at row 20 ("#4", after three detail rows), which is where the
// detail lines leave the cursor and where the table end puts it back.
constexpr long kTableEnd = 20;

class Closing : public LayoutFixture {
 protected:
  Closing() {
    Variables::W_Colonnes = std::make_shared<DynamicArray>();
    for (long i = 1; i <= 15; ++i) layout::SetColumnX(*Variables::W_Colonnes, i, 480 * i + 56.7);
    Ctr_TalbrenoTestAccess::W_MaxLignes(closing) = 25;
  }

  // linesAbove: how far down the page the table left the cursor, in lines.
  void Close(const ClosingSection& section, int linesOnEntry = 10, int linesAbove = 0) {
    Statement statement;
    statement.detail = DetailRows(3);
    statement.tail = section.AllRows();
    Load(statement);
    Printer().PlaceCursor(static_cast<float>(linesAbove) * RecordingSurface::kLineHeight);
    closing.W_Rang = kTableEnd;
    closing.W_TotalFin = section.finalTotal;
    Variables::W_NbLignes = linesOnEntry;
    closing.Fin_Page_Bordereau();
  }

  static long At(long offset) { return kTableEnd + offset; }

  // The Print calls as "x|text", x in whole twips.
  std::vector<std::string> PlacedPrints() {
    std::vector<std::string> placed;
    for (const SurfaceCall& call : Printer().CallsOf("Print")) {
      placed.push_back(std::to_string(std::lround(call.x)) + "|" + call.text);
    }
    return placed;
  }

  FooterNoted closing{platform};
};

const std::string kSecondSignatureLines[] = {
    Space(41) + "s2.1" + Space(12) + "s2.2",
    Space(97) + "s2.3",
    Space(97) + "s2.4",
    Space(97) + "s2.5",
};

// The closing after the total lines: sentence, amount in words, signatures.
std::vector<std::string> ClosingText(const std::string& words) {
  std::vector<std::string> lines = {
      "closing sentence C",
      "",
      "amount label L",
      words,
      "",
      "Le Président" + Space(28) + "Le Payeur" + Space(26) + "La Caisse",
  };
  lines.insert(lines.end(), std::begin(kSecondSignatureLines), std::end(kSecondSignatureLines));
  lines.insert(lines.end(), {"s3", "s4"});
  return lines;
}

const std::string kTwelveThousandWords =
    "douze mille trois cent quarante cinq euros et soixante  centimes";

TEST_F(Closing, WithoutFinalTotalStartsWithTheBlankLineThenTheSentence) {
  ClosingSection section;
  section.finalTotal = false;
  Close(section);
  std::vector<std::string> expected = {""};
  const auto closingText = ClosingText(kTwelveThousandWords);
  expected.insert(expected.end(), closingText.begin(), closingText.end());
  EXPECT_EQ(Printer().PageText(0), expected);
  EXPECT_TRUE(Printer().CallsOf("NewPage").empty());
  // Sentence 1, label and words 3, S1 1, S2 to S4 counted as 4.
  EXPECT_EQ(closing.footerLines, 10 + 9);
  EXPECT_EQ(closing.footerRow, At(section.FirstSignatureOffset() + 3)) << "the cursor on S4";
  EXPECT_EQ(closing.footerCalls, 1);
}

// A statement that is one part of several says which under its sentence, a line more that
// the page's count and the fit of the closing above the sign-off block both take in.
TEST_F(Closing, APartOfSeveralStatementsSaysSoUnderItsSentence) {
  ClosingSection section;
  section.finalTotal = false;
  section.part = "Partie 2 sur 3";
  Close(section);
  std::vector<std::string> expected = {""};
  auto closingText = ClosingText(kTwelveThousandWords);
  closingText.insert(closingText.begin() + 1, "Partie 2 sur 3");
  expected.insert(expected.end(), closingText.begin(), closingText.end());
  EXPECT_EQ(Printer().PageText(0), expected);
  EXPECT_EQ(closing.footerLines, 10 + 9 + 1);
}

TEST_F(Closing, FinalTotalWithoutSecondRowIsBoldAndEndedByTheBlankLine) {
  const ClosingSection section;
  Close(section);
  std::string firstTotal;
  for (int i = 1; i <= 15; ++i) firstTotal += " t" + std::to_string(i);
  std::vector<std::string> expected = {"", firstTotal};
  const auto closingText = ClosingText(kTwelveThousandWords);
  expected.insert(expected.end(), closingText.begin(), closingText.end());
  EXPECT_EQ(Printer().PageText(0), expected);

  const auto prints = Printer().CallsOf("Print");
  ASSERT_GE(prints.size(), 17u);
  for (std::size_t i = 1; i <= 15; ++i) {
    EXPECT_TRUE(prints[i].bold) << prints[i].text;
    EXPECT_EQ(prints[i].end, LineEnd::Stay) << prints[i].text;
  }
  EXPECT_EQ(prints[16].text, " ");
  EXPECT_FALSE(prints[16].bold) << "the blank line that ends T1's line";
  EXPECT_FALSE(Printer().FontBold());
  EXPECT_EQ(closing.footerLines, 10 + 2 + 9);
  EXPECT_EQ(closing.footerRow, At(section.FirstSignatureOffset() + 3));
}

// A total printed across the empty cell before it: that cell prints nothing, not even the
// blank before it, so the total ends under its column.
TEST_F(Closing, AFinalTotalAcrossTheEmptyCellBeforeItStaysUnderItsColumn) {
  ClosingSection section;
  section.firstTotal[9] = "";
  section.firstTotal[10] = "   t10 t11";
  Close(section);
  const std::string firstTotal = " t1 t2 t3 t4 t5 t6 t7 t8 t9    t10 t11 t12 t13 t14 t15";
  EXPECT_EQ(Printer().PageText(0).at(1), firstTotal);
}

TEST_F(Closing, SecondTotalRowGoesAtTheColumnRulesWithTheEuroLabelBeforeItsRule) {
  ClosingSection section;
  section.secondTotal = Row{"Total", "12,00", "0", "", "7", "Soit en euro : ", "1,83"};
  section.secondTotal->resize(16);
  Close(section);

  std::vector<std::string> placed = PlacedPrints();
  ASSERT_GT(placed.size(), 24u);
  placed.erase(placed.begin(), placed.begin() + 16);  // the blank line and T1
  placed.resize(8);
  // Cells 3 ("0") and 4 (empty) print nothing; cells 5 and 7 start at the rules closing
  // columns 3 and 5; the label (cell 6) 850.5 twips, 1.5 cm, before the rule of column 4.
  EXPECT_EQ(placed, (std::vector<std::string>{"0|Total", "600| 12,00", "1497| 7",
                                              "1126| Soit en euro : ", "2457| 1,83", "6777| ",
                                              "0| ", "0|closing sentence C"}));
  const auto prints = Printer().CallsOf("Print");
  EXPECT_FLOAT_EQ(prints[19].x, static_cast<float>(480 * 4 + 56.7) - 850.5f);
  EXPECT_EQ(prints[21].end, LineEnd::End) << "the last step ends T1 and T2's line";
  for (std::size_t i = 16; i <= 21; ++i) EXPECT_FALSE(prints[i].bold) << prints[i].text;
  EXPECT_EQ(closing.footerLines, 10 + 3 + 9);
  EXPECT_EQ(closing.footerRow, At(section.FirstSignatureOffset() + 3));
}

// The sentence, the words and the signatures go to a new page when the lines counted so far
// and seven more exceed the budget.
TEST_F(Closing, SentenceGoesToANewPageUnderThePageHeaderWhenTheClosingWouldReachTheSignOff) {
  // 25 lines down, the total lines and the blank make 27 (6480 twips); the closing's 12 lines
  // would end at 9360, past the sign-off block's top.
  Close(ClosingSection{}, 18, 25);
  ASSERT_EQ(Printer().CallsOf("NewPage").size(), 1u);
  EXPECT_EQ(Printer().PageText(0).size(), 25u + 2) << "the total lines stay with the table";
  const auto page = Printer().PageText(1);
  ASSERT_EQ(page.size(), 14u + ClosingText(kTwelveThousandWords).size());
  EXPECT_EQ(page[1], "top 2" + Space(115) + "Page : 1") << "the page header, no table header";
  EXPECT_EQ(page[13], "");
  EXPECT_EQ(page[14], "closing sentence C");
  EXPECT_EQ(closing.footerLines, 9) << "counted from the new page's header";
  EXPECT_EQ(closing.footerRow, At(ClosingSection{}.FirstSignatureOffset() + 3));
}

TEST_F(Closing, PageBreakBoundary) {
  // The closing prints 12 lines of 240 twips after a blank one; the sign-off block starts at
  // 9157 twips with a 25-line budget, 12474 with 40. Only the cursor decides, not the count.
  struct Case {
    const char* name;
    bool finalTotal;
    int linesAbove;
    int budget;
    bool part;  // a 13th line, saying which part of several the statement is
    std::size_t newPages;
  };
  const Case cases[] = {
      {"18 down, 2 total lines, budget 40", true, 18, 40, false, 0},
      {"25 down: 6240 + 2880 ends above 9157", false, 25, 25, false, 0},
      {"26 down: 6480 + 2880 does not", false, 26, 25, false, 1},
      {"38 down: 9360 + 2880 ends above 12474", false, 38, 40, false, 0},
      {"39 down: 9600 + 2880 does not", false, 39, 40, false, 1},
      {"part, 24 down: 6000 + 3120 ends above 9157", false, 24, 25, true, 0},
      {"part, 25 down: 6240 + 3120 does not", false, 25, 25, true, 1},
  };
  for (const Case& c : cases) {
    ClosingSection section;
    section.finalTotal = c.finalTotal;
    if (c.part) section.part = "Partie 1 sur 2";
    Printer() = RecordingSurface("Laser");  // a fresh sheet for each case
    Ctr_TalbrenoTestAccess::W_MaxLignes(closing) = c.budget;
    Close(section, 30, c.linesAbove);
    EXPECT_EQ(Printer().CallsOf("NewPage").size(), c.newPages) << c.name;
  }
}

TEST_F(Closing, WithoutTheAmountPartNoWordsAndTwoRowsSkipped) {
  ClosingSection section;
  section.finalTotal = false;
  section.notAmount = "#7 ";  // not exactly "#7"
  Variables::W_SommeLettre = "words of another statement";
  Close(section);
  std::vector<std::string> expected = {
      "", "closing sentence C", "",
      "Le Président" + Space(28) + "Le Payeur" + Space(26) + "La Caisse"};
  expected.insert(expected.end(), std::begin(kSecondSignatureLines),
                  std::end(kSecondSignatureLines));
  expected.insert(expected.end(), {"s3", "s4"});
  EXPECT_EQ(Printer().PageText(0), expected);
  EXPECT_EQ(closing.footerLines, 10 + 1 + 1 + 4);
  EXPECT_EQ(closing.footerRow, At(section.FirstSignatureOffset() + 3));
}

TEST_F(Closing, AmountLosesItsThousandsDotsInMemoryAndIsWrittenInWords) {
  ClosingSection section;
  section.finalTotal = false;
  section.amount = "  1.000.200,005";
  Close(section);
  EXPECT_EQ(Variables::R_ArchiveBordCaisse->Value(At(section.AmountOffset())), "  1000200,005");
  // The words see "1000200,01": half a cent rounds up.
  const auto page = Printer().PageText(0);
  ASSERT_GT(page.size(), 4u);
  EXPECT_EQ(page[4], "un million deux cents  euros et un centime");
}

TEST_F(Closing, FirstSignatureRowColumns) {
  const std::string fortyFive = "Le Directeur général adjoint de la Solidarité";  // 45
  const std::string forty = "Madame la Présidente du Conseil Général.";           // 40
  ASSERT_EQ(text::Len(fortyFive), 45u);
  ASSERT_EQ(text::Len(forty), 40u);
  struct Case {
    Row cells;
    std::string line;
  };
  const std::string town = "Fait à Châlons-en-Champagne, le 30/06/2002";        // 42
  const std::string signatory = "Le Chef du Service des Prestations Sociales";  // 43
  const Case cases[] = {
      {{"ten chars!", "b", "c"}, "ten chars!" + Space(30) + "b" + Space(34) + "c"},
      // A cell as wide as its columns or wider is printed whole, a blank after it, and pushes
      // the next on: cut, the town line lost its date and a signatory part of its title.
      {{fortyFive, "b", "c"}, fortyFive + " b" + Space(34) + "c"},
      {{forty, "b", "c"}, forty + " b" + Space(34) + "c"},
      {{"a", forty, "c"}, "a" + Space(39) + forty + " c"},
      {{town, signatory, "Le Président du Conseil Général"},
       town + " " + signatory + " Le Président du Conseil Général"},
  };
  for (const Case& c : cases) {
    ClosingSection section;
    section.finalTotal = false;
    section.firstSignatures = c.cells;
    Printer() = RecordingSurface("Laser");  // a fresh sheet for each case
    Close(section);
    const auto page = Printer().PageText(0);
    ASSERT_GT(page.size(), 9u);
    EXPECT_EQ(page[6], c.line);
    EXPECT_EQ(page[7], kSecondSignatureLines[0]) << "the statement goes on";
    EXPECT_EQ(closing.footerCalls, 1) << "and ends with its sign-off block";
    closing.footerCalls = 0;
  }
}

TEST_F(Closing, EmptyThirdAndFourthSignaturesPrintNothingYetCountFourLines) {
  ClosingSection section;
  section.finalTotal = false;
  section.thirdSignature = "";
  section.fourthSignature = "";
  Close(section);
  const auto printed = Printed();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), Space(97) + "s2.5");
  EXPECT_EQ(closing.footerLines, 10 + 9);
  EXPECT_EQ(closing.footerRow, At(section.FirstSignatureOffset() + 3));
}

TEST_F(Closing, RecordWithoutItsClosingMarkerFailsAtOnceNamingIt) {
  Statement statement;
  statement.detail = DetailRows(3);
  statement.tail = {{"#4"}, FifteenCells(), {"#5"}, {"no final total"}, {"sentence"}};
  Load(statement);
  closing.W_Rang = kTableEnd;
  closing.W_TotalFin = false;
  try {
    closing.Fin_Page_Bordereau();
    FAIL() << "a closing section without \"#6\" cannot be printed";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kErrInvalidArgument);
    EXPECT_NE(std::string(error.what()).find("\"#6\""), std::string::npos) << error.what();
  }
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(closing.footerCalls, 0);
}

TEST_F(LayoutFixture, ClosingFailsAsAnUnsetObjectWithNoStatementLoaded) {
  try {
    control.Fin_Page_Bordereau();
    FAIL() << "the closing ran with no archive record";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kErrObjectNotSet);
  }
  EXPECT_TRUE(Printed().empty());
}

}  // namespace
}  // namespace talbreno::testing
