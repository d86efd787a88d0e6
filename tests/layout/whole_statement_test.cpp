#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Text.h"
#include "control/Procedure.h"
#include "tests/support/ArchiveRecord.h"
#include "tests/support/RunFixture.h"

namespace talbreno::testing {
namespace {

using text::Space;

// Archive keys: entity E1, activity ACT, fund F1, period 200612, then the number.
const std::string kK1 = "E1ACTF1200612000001";
const std::string kK2 = "E1ACTF1200612000002";

// Whole statements printed by the statement run from archive records as the archive
// generation writes them: K1 with 40 detail rows, which takes three pages on a page printer
// and two on a dot-matrix one, then K2 with 3, which fits one page.
class WholeStatement : public ::testing::Test {
 protected:
  WholeStatement() {
    Variables::Reset();
    Variables::W_Cm = 567;
    control.TheDatabase(store);
    Procedure::OpenDatabaseFiles();
    auto archive = store->OpenFile("ARCHIVEBORDCAISSE");
    archive->Write(kK1, ArchiveText(FullStatement(40, Closing()).AllRows()));
    archive->Write(kK2, ArchiveText(FullStatement(3, Closing()).AllRows()));
    store->OpenFile("TEMPO")->Write("ARCHIVEBORDCAISSEUSER1", kK1 + "\xFD" + kK2);
    control.W_Entite = "E1";
    control.W_Act = "ACT";
    control.W_Periode = "200612";
    control.W_Reprise = true;
  }
  ~WholeStatement() override { Variables::Reset(); }

  // The total line in figures with the euro total beside it, the closing sentence, the
  // grand total and the signatures.
  static ClosingSection Closing() {
    ClosingSection closing;
    closing.firstTotal = Row(15, std::string(8, ' '));
    closing.firstTotal[1] = "Total   ";
    closing.firstTotal[14] = "1.234,56";
    closing.secondTotal = Row(16, "0");
    (*closing.secondTotal)[0] = "";
    (*closing.secondTotal)[5] = "Soit en euro : ";
    (*closing.secondTotal)[6] = "188,21";
    closing.sentence = "Arrêté le présent bordereau à la somme de :";
    closing.label = "(en toutes lettres)";
    closing.amount = "12.345,60";
    return closing;
  }

  void Print(std::int16_t printer) {
    platform.SetCurrentPrinter(printer);
    DynamicArray funds("F1");
    control.Traitement_FacturOrg(funds);
  }

  // Each page's last line that is not blank.
  std::vector<std::string> LastLines() {
    std::vector<std::string> last;
    const RecordingSurface& surface = platform.Surface(platform.CurrentIndex());
    for (std::size_t page = 0; page < surface.PageCount(); ++page) {
      std::string line;
      for (const std::string& text : surface.PageText(page)) {
        if (!text.empty()) line = text;
      }
      last.push_back(line);
    }
    return last;
  }

  // The page number each page shows at the end of its second line.
  std::vector<std::string> PageNumbers() {
    std::vector<std::string> numbers;
    const RecordingSurface& surface = platform.Surface(platform.CurrentIndex());
    for (std::size_t page = 0; page < surface.PageCount(); ++page) {
      const std::vector<std::string> text = surface.PageText(page);
      numbers.push_back(text.size() > 1 ? text[1].substr(text[1].rfind("Page : ")) : "");
    }
    return numbers;
  }

  static std::string DetailLine(int row, const std::string& separator) {
    std::string line;
    for (int i = 1; i <= 15; ++i) {
      line += separator + (row < 10 ? "d0" : "d") + std::to_string(row) + "c" +
              (i < 10 ? "0" : "") + std::to_string(i) + "  ";
    }
    line += separator;
    return line.erase(line.find_last_not_of(' ') + 1);
  }

  ScriptedPlatform platform{{"Laser", "Epson matricielle"}};
  std::shared_ptr<orbalink::Store> store = MakeRunDatabase();
  Ctr_Talbreno control{platform};
};

// The euro label starts 1.5 cm before the rule that closes column 4, the euro total one
// blank after the rule of column 5; the figures total stays in column 15.
const std::string kTotalLine = Space(10) + "Total" + Space(15) + "Soit en euro :" + Space(2) +
                               "188,21" + Space(75) + "1.234,56";
const std::string kLastBlockLine =
    " Du Budget Départemental de 20" + Space(34) + "Le Responsable de la Mission Ordonnancement";

TEST_F(WholeStatement, PagePrinter) {
  Print(0);
  // K1: 23 rows on page 1, the other 17 and the total lines on page 2; the closing does not
  // fit there with its seven lines and goes to page 3 with the sign-off block.
  EXPECT_EQ(PageNumbers(),
            (std::vector<std::string>{"Page : 1", "Page : 2", "Page : 3", "Page : 1"}));
  EXPECT_EQ(LastLines(), (std::vector<std::string>{DetailLine(23, " "), kTotalLine, kLastBlockLine,
                                                   kLastBlockLine}));
  const RecordingSurface& surface = platform.Surface(0);
  EXPECT_EQ(surface.PageText(2)[14], "Arrêté le présent bordereau à la somme de :");
  EXPECT_EQ(surface.PageText(2)[17],
            "douze mille trois cent quarante cinq euros et soixante  centimes");
  // Three pages with a table, each with its frame (18 rules) and its end (17), and one
  // footer rule a statement.
  EXPECT_EQ(surface.CallsOf("Line").size(), 3 * (18u + 17u) + 2);
}

TEST_F(WholeStatement, DotMatrixPrinter) {
  Print(1);
  // K1: 34 rows and the dashes on page 1, the other 6, the dashes, the closing and the
  // sign-off block on page 2.
  EXPECT_EQ(PageNumbers(), (std::vector<std::string>{"Page : 1", "Page : 2", "Page : 1"}));
  EXPECT_EQ(LastLines(),
            (std::vector<std::string>{std::string(51, '-'), kLastBlockLine, kLastBlockLine}));
  const RecordingSurface& surface = platform.Surface(1);
  EXPECT_TRUE(surface.CallsOf("Line").empty());
  for (const SurfaceCall& call : surface.CallsOf("Print")) EXPECT_FALSE(call.bold) << call.text;
}

TEST_F(WholeStatement, TheStoredRecordKeepsItsAmountAsWritten) {
  Print(0);
  const auto stored = store->OpenFile("ARCHIVEBORDCAISSE")->Read(kK1);
  const ClosingSection closing = Closing();
  EXPECT_EQ(stored->Value(FullStatement(40, closing).TailRow() + closing.AmountOffset()),
            "12.345,60");
}

// A record longer than the 16-bit row cursor reaches cannot be printed whole: the run says
// so, instead of ending the statement short and reporting success.
TEST_F(WholeStatement, AStatementPastTheRowCursorFailsTheRun) {
  store->OpenFile("ARCHIVEBORDCAISSE")
      ->Write(kK1, ArchiveText(FullStatement(32800, Closing()).AllRows()));
  store->OpenFile("TEMPO")->Write("ARCHIVEBORDCAISSEUSER1", kK1);
  Variables::ClearSkippedFailures();
  Print(1);
  ASSERT_FALSE(Variables::SkippedFailures.empty());
  EXPECT_EQ(Variables::SkippedFailures.front().number, kErrOverflow);
}

}  // namespace
}  // namespace talbreno::testing
