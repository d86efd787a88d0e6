/*
 * Tests the page-header routine Imprime_Entete_Bordereau_Fact against the recording printer that
 * LayoutFixture provides. Each test loads archive rows, runs the routine and compares three
 * things: the text rendered on a page, the font calls, and the shared counters control.W_Rang,
 * Variables::W_NumPage and Variables::W_NbLignes. PrintHeader and BoldTexts both read back from
 * the same printer, so they only mean something after a Load and a routine call on it. The cases
 * cover both printer kinds, "%" slots, where the split and pair lines put their second value, and
 * the two failures: a top line wider than 120 columns and a page number past 32767.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Text.h"
#include "tests/support/LayoutFixture.h"

namespace talbreno::testing {
namespace {

using text::Space;

class PageHeader : public LayoutFixture {
 protected:
  // Returns only page 0, so a test that prints a second header must open a new page and read a
  // later page itself.
  std::vector<std::string> PrintHeader(const Rows& rows) {
    Load(rows);
    control.Imprime_Entete_Bordereau_Fact();
    return Printer().PageText(0);
  }

  // The printed texts that were bold.
  std::vector<std::string> BoldTexts() {
    std::vector<std::string> bold;
    // Only Print calls carry text, so the bold texts come back in print order, leading spaces
    // included.
    for (const SurfaceCall& call : Printer().CallsOf("Print")) {
      if (call.bold) bold.push_back(call.text);
    }
    return bold;
  }
};

// The page text expected from HeadingBlock(), one entry per rendered line with the blank lines
// included. Both printer kinds share it because they differ only in fonts.
const std::vector<std::string> kHeadingBlockText = {
    "",
    "top 2" + Space(115) + "Page : 1",
    "plain 3",
    "plain 4",
    "plain 5",
    Space(49) + "title 6",
    "",
    Space(49) + "title 7",
    "split-8.1 and more" + Space(71) + "value 8.2",
    "line 9",
    "label 10" + Space(32) + "bold 10",
    "pair 11 Z",
    "line 12",
    "",
};

// W_NbLignes starts at 7 to show that the header sets it back to 0. W_Rang ends at 13, the row the
// table header tests start from.
TEST_F(PageHeader, PrintsTheHeadingBlockInItsColumnsWithTitlesBoldOnAPagePrinter) {
  Variables::W_NbLignes = 7;
  EXPECT_EQ(PrintHeader(HeadingBlock()), kHeadingBlockText);
  EXPECT_EQ(control.W_Rang, 13);
  EXPECT_EQ(Variables::W_NumPage, 1);
  EXPECT_EQ(Variables::W_NbLignes, 0);

  const auto& calls = Printer().Calls();
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0].operation, "CurrentX");
  EXPECT_EQ(calls[1].operation, "CurrentY");
  // The font size is written with std::to_string, so 10.0f is compared as "10.000000".
  EXPECT_EQ(calls[2].operation + " " + calls[2].text, "FontSize " + std::to_string(10.0f));
  EXPECT_EQ(calls[3].operation + " " + calls[3].text, "FontName Courier New");
  EXPECT_EQ(calls[4].operation + " " + calls[4].text, "FontBold false");
  EXPECT_EQ(BoldTexts(), (std::vector<std::string>{Space(49) + "title 6", Space(49) + "title 7",
                                                   Space(32) + "bold 10"}));
  // Bold must be off again after the header, or the next text would print bold.
  EXPECT_FALSE(Printer().FontBold());
}

// A dot-matrix printer gets no font name or size calls, and any FontBold call it does get must be
// false.
TEST_F(PageHeader, DotMatrixPrinterGetsTheSameTextsInItsOwnFontNothingBold) {
  UseDotMatrix();
  EXPECT_EQ(PrintHeader(HeadingBlock()), kHeadingBlockText);
  EXPECT_EQ(control.W_Rang, 13);
  EXPECT_TRUE(Printer().CallsOf("FontName").empty());
  EXPECT_TRUE(Printer().CallsOf("FontSize").empty());
  for (const SurfaceCall& call : Printer().CallsOf("FontBold")) EXPECT_EQ(call.text, "false");
  EXPECT_TRUE(BoldTexts().empty());
}

// "Étape" is 5 characters in 6 bytes. The 115 spaces after it bring the text to 120 characters, so
// "Page" starts at column 121 only if characters, not bytes, are counted. A second call prints
// page 2 and returns W_Rang to 13.
TEST_F(PageHeader, PageNumberStartsAtColumn121AndGrowsOnTheNextCall) {
  Rows rows = HeadingBlock();
  rows[1] = {"Étape"};  // five characters, six bytes
  EXPECT_EQ(PrintHeader(rows)[1], "Étape" + Space(115) + "Page : 1");
  control.Imprime_Entete_Bordereau_Fact();
  EXPECT_EQ(Printer().PageText(0)[1], "Étape" + Space(115) + "Page : 2");
  EXPECT_EQ(Variables::W_NbLignes, 0);
  EXPECT_EQ(control.W_Rang, 13);
}

TEST_F(PageHeader, EmptySlotsArePassedOver) {
  Rows rows = HeadingBlock();
  rows[2] = {"%"};
  rows[3] = {"X"};
  rows[4] = {"%"};
  const auto lines = PrintHeader(rows);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "X");
  EXPECT_EQ(lines[3], Space(49) + "title 6");
}

// With "%" in attribute 6, the title comes from attribute 7. Every later row then moves down one,
// so W_Rang ends at 14 instead of 13.
TEST_F(PageHeader, PercentInAttribute6ShiftsTheRestOfTheBlockByOne) {
  Rows rows = HeadingBlock();
  rows[5] = {"%"};
  rows.insert(rows.begin() + 6, {"title 6b"});  // the rest moves down one attribute
  const auto lines = PrintHeader(rows);
  EXPECT_EQ(lines[5], Space(49) + "title 6b");
  EXPECT_EQ(lines[7], Space(49) + "title 7");
  EXPECT_EQ(lines[12], "line 12");
  EXPECT_EQ(control.W_Rang, 14);
}

// Traced cases: "ABCDE" plus 80 spaces puts V at column 86. Nine "é" plus 80 spaces puts it at
// column 90. The 100-character value is cut to 86 characters, and 3 spaces then put V at column
// 90.
TEST_F(PageHeader, SplitLinePutsValue2AtColumn90WhenValue1IsLongEnough) {
  struct Case {
    std::string value1;
    std::string expected;
  };
  // Only the 9 a's and 77 b's reach the page; the 14 c's are cut off.
  const std::string hundred = std::string(9, 'a') + std::string(77, 'b') + std::string(14, 'c');
  const Case cases[] = {
      {"ABCDE", "ABCDE" + Space(80) + "V"},  // value 2 at column 86
      {hundred, std::string(9, 'a') + std::string(77, 'b') + Space(3) + "V"},
      {text::Repeat(9, "é"), text::Repeat(9, "é") + Space(80) + "V"},
  };
  for (const Case& c : cases) {
    Rows rows = HeadingBlock();
    rows[7] = {c.value1, "V"};
    RecordingSurface& printer = Printer();
    // Each case prints on a fresh page, so PageText(before) holds that case's header alone.
    const std::size_t before = printer.PageCount();
    printer.NewPage();
    Load(rows);
    control.Imprime_Entete_Bordereau_Fact();
    EXPECT_EQ(printer.PageText(before)[8], c.expected) << c.value1;
  }
}

// An empty value 1 is replaced by 89 spaces, which puts Z at column 90. A non-empty value 1 is
// followed by a single space.
TEST_F(PageHeader, PairLineAlignsValue2AtColumn90WithoutValue1) {
  Rows rows = HeadingBlock();
  rows[10] = {"", "Z"};
  EXPECT_EQ(PrintHeader(rows)[11], Space(89) + "Z");
  rows[10] = {"A", "Z"};
  Printer().NewPage();
  Load(rows);
  control.Imprime_Entete_Bordereau_Fact();
  EXPECT_EQ(Printer().PageText(1)[11], "A Z");
}

// The top line is printed before its width is checked, so the page keeps the blank first line and
// the 121 T's. The error is thrown before "Page : 1".
TEST_F(PageHeader, TopLineWiderThan120ColumnsStopsTheHeaderBeforeThePageNumber) {
  Rows rows = HeadingBlock();
  rows[1] = {std::string(121, 'T')};
  Load(rows);
  try {
    control.Imprime_Entete_Bordereau_Fact();
    FAIL() << "a 121-character top line must fail";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kErrInvalidArgument);
  }
  EXPECT_EQ(Printed(), (std::vector<std::string>{" ", std::string(121, 'T')}));
}

// The page number is raised from 32767 to 32768 before anything is printed. The overflow therefore
// leaves the printer untouched and W_NbLignes at 4.
TEST_F(PageHeader, PageNumberPast32767FailsBeforeAnythingIsPrinted) {
  Load(HeadingBlock());
  Variables::W_NumPage = 32767;
  Variables::W_NbLignes = 4;
  try {
    control.Imprime_Entete_Bordereau_Fact();
    FAIL() << "page 32768 must overflow";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kErrOverflow);
  }
  EXPECT_TRUE(Printer().Calls().empty());
  EXPECT_EQ(Variables::W_NbLignes, 4);
}

}  // namespace
}  // namespace talbreno::testing
