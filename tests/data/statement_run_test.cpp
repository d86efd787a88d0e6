/*
 * Tests how statements are laid out and printed: the five layout steps per statement, page breaks
 * only between statements, orientation per printer, skipping of a missing archive record, an empty
 * work list, and a first printing that must not reuse a current record left by an earlier run.
 */
#include <gtest/gtest.h>

#include "data/DbError.h"
#include "tests/support/ArchiveFixture.h"

namespace talbreno::testing {
namespace {

using StatementRunTest = ArchiveFixture;

// Flattens a surface's calls to the printed texts, with "<page>" standing for each NewPage, so
// order and page breaks compare as one list.
std::vector<std::string> Printed(RecordingSurface& surface) {
  std::vector<std::string> printed;
  for (const SurfaceCall& call : surface.Calls()) {
    if (call.operation == "Print") printed.push_back(call.text);
    if (call.operation == "NewPage") printed.push_back("<page>");
  }
  return printed;
}

// Each statement runs Entete, Tableau, Detail, FinTableau and FinPage in order. A new page comes
// between statements, never after the last, and orientation is set once per statement. A reprint
// generates nothing and deletes nothing.
TEST_F(StatementRunTest, ReprintFromWorkListPrintsEachStatementInOrderWithPagesBetween) {
  for (const char* key : {"E1ACTF1200612000001", "E1ACTF1200612000002", "E1ACTF1200612000003"})
    PutArchive(key);
  PutWorkList({"E1ACTF1200612000001", "E1ACTF1200612000002", "E1ACTF1200612000003"});
  run.W_Reprise = true;
  DynamicArray funds("F1");
  run.Traitement_FacturOrg(funds);

  EXPECT_EQ(
      run.log,
      (std::vector<std::string>{
          "Entete E1ACTF1200612000001", "Tableau E1ACTF1200612000001", "Detail E1ACTF1200612000001",
          "FinTableau E1ACTF1200612000001", "FinPage E1ACTF1200612000001",
          "Entete E1ACTF1200612000002", "Tableau E1ACTF1200612000002", "Detail E1ACTF1200612000002",
          "FinTableau E1ACTF1200612000002", "FinPage E1ACTF1200612000002",
          "Entete E1ACTF1200612000003", "Tableau E1ACTF1200612000003", "Detail E1ACTF1200612000003",
          "FinTableau E1ACTF1200612000003", "FinPage E1ACTF1200612000003"}));
  EXPECT_EQ(Printed(platform.Surface(0)),
            (std::vector<std::string>{"E1ACTF1200612000001", "<page>", "E1ACTF1200612000002",
                                      "<page>", "E1ACTF1200612000003"}));
  EXPECT_EQ(platform.Surface(0).CallsOf("Orientation").size(), 3u);
  EXPECT_FALSE(Called("Execute DATE.FORMAT")) << "a reprint generates nothing";
  for (const std::string& call : database->calls) EXPECT_NE(call.rfind("Delete", 0), 0u) << call;
}

// On the dot-matrix printer offered by this scripted platform the statement still prints, but no
// Orientation call is made.
TEST_F(StatementRunTest, DotMatrixPrinterKeepsItsOrientation) {
  ScriptedPlatform matrix({"Epson MatriCielle"});
  LayoutLogControl onMatrix(matrix);
  PutArchive("E1ACTF1200612000001");
  PutWorkList({"E1ACTF1200612000001"});
  onMatrix.W_Reprise = true;
  onMatrix.W_Entite = "E1";
  onMatrix.W_Act = "ACT";
  onMatrix.W_Periode = "200612";
  DynamicArray funds("F1");
  onMatrix.Traitement_FacturOrg(funds);
  EXPECT_EQ(onMatrix.Headers(), (std::vector<std::string>{"Entete E1ACTF1200612000001"}));
  EXPECT_TRUE(matrix.Surface(0).CallsOf("Orientation").empty());
}

// The listed 000002 has no archive record. It is skipped, with one page break between the two
// printed statements, and recorded once as kErrNotFound.
TEST_F(StatementRunTest, UnreadableArchiveRecordIsSkippedNotPrintedAgain) {
  PutArchive("E1ACTF1200612000001");
  PutArchive("E1ACTF1200612000003");
  PutWorkList({"E1ACTF1200612000001", "E1ACTF1200612000002", "E1ACTF1200612000003"});
  run.W_Reprise = true;
  DynamicArray funds("F1");
  run.Traitement_FacturOrg(funds);
  EXPECT_EQ(run.Headers(),
            (std::vector<std::string>{"Entete E1ACTF1200612000001", "Entete E1ACTF1200612000003"}));
  EXPECT_EQ(PageBreaks(), 1u);
  // The missing statement is the run's failure, for its host to report.
  ASSERT_EQ(Variables::SkippedFailures.size(), 1u);
  EXPECT_EQ(Variables::SkippedFailures[0].number, kErrNotFound);
}

// An empty list lays out nothing, touches no surface and records no failure.
TEST_F(StatementRunTest, EmptyWorkListPrintsNothing) {
  PutWorkList({});
  store->OpenFile("TEMPO")->Write("ARCHIVEBORDCAISSEUSER1", "");
  run.W_Reprise = true;
  DynamicArray funds("F1");
  run.Traitement_FacturOrg(funds);
  EXPECT_TRUE(run.log.empty());
  EXPECT_TRUE(platform.Surface(0).Calls().empty());
  EXPECT_TRUE(Variables::SkippedFailures.empty());
}

// A current archive record is preloaded as if left by an earlier run. A first printing with no
// work list must print nothing, yet still delete the selection item.
TEST_F(StatementRunTest, FirstPrintingWithoutWorkListPrintsNothingStale) {
  // A statement of an earlier run is still current; the generation leaves no work list.
  PutArchive("OLD");
  Variables::R_ArchiveBordCaisse = store->OpenFile("ARCHIVEBORDCAISSE")->Read("OLD");
  DynamicArray invoices("I1\xFEI2");
  run.Traitement_FacturOrg(invoices);
  EXPECT_TRUE(run.log.empty());
  EXPECT_EQ(PageBreaks(), 0u);
  EXPECT_TRUE(Called("Delete TEMPO REQUETEFACTURORGUSER1"));
}

}  // namespace
}  // namespace talbreno::testing
