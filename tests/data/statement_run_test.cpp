#include <gtest/gtest.h>

#include "tests/support/ArchiveFixture.h"

namespace talbreno::testing {
namespace {

using StatementRunTest = ArchiveFixture;

std::vector<std::string> Printed(RecordingSurface& surface) {
  std::vector<std::string> printed;
  for (const SurfaceCall& call : surface.Calls()) {
    if (call.operation == "Print") printed.push_back(call.text);
    if (call.operation == "NewPage") printed.push_back("<page>");
  }
  return printed;
}

TEST_F(StatementRunTest, ReprintFromWorkListPrintsEachStatementInOrderWithPagesBetween) {
  for (const char* key : {"K1", "K2", "K3"}) PutArchive(key);
  PutWorkList({"K1", "K2", "K3"});
  run.W_Reprise = true;
  DynamicArray funds("F1");
  run.Traitement_FacturOrg(funds);

  EXPECT_EQ(run.log, (std::vector<std::string>{
                         "Entete K1", "Tableau K1", "Detail K1", "FinTableau K1", "FinPage K1",
                         "Entete K2", "Tableau K2", "Detail K2", "FinTableau K2", "FinPage K2",
                         "Entete K3", "Tableau K3", "Detail K3", "FinTableau K3", "FinPage K3"}));
  EXPECT_EQ(Printed(platform.Surface(0)),
            (std::vector<std::string>{"K1", "<page>", "K2", "<page>", "K3"}));
  EXPECT_EQ(platform.Surface(0).CallsOf("Orientation").size(), 3u);
  EXPECT_FALSE(Called("Execute DATE.FORMAT")) << "a reprint generates nothing";
  for (const std::string& call : database->calls) EXPECT_NE(call.rfind("Delete", 0), 0u) << call;
}

TEST_F(StatementRunTest, DotMatrixPrinterKeepsItsOrientation) {
  ScriptedPlatform matrix({"Epson MatriCielle"});
  LayoutLogControl onMatrix(matrix);
  PutArchive("K1");
  PutWorkList({"K1"});
  onMatrix.W_Reprise = true;
  DynamicArray funds("F1");
  onMatrix.Traitement_FacturOrg(funds);
  EXPECT_EQ(onMatrix.Headers(), (std::vector<std::string>{"Entete K1"}));
  EXPECT_TRUE(matrix.Surface(0).CallsOf("Orientation").empty());
}

TEST_F(StatementRunTest, UnreadableArchiveRecordIsSkippedNotPrintedAgain) {
  PutArchive("K1");
  PutArchive("K3");
  PutWorkList({"K1", "K2", "K3"});
  run.W_Reprise = true;
  DynamicArray funds("F1");
  run.Traitement_FacturOrg(funds);
  EXPECT_EQ(run.Headers(), (std::vector<std::string>{"Entete K1", "Entete K3"}));
  EXPECT_EQ(PageBreaks(), 1u);
}

TEST_F(StatementRunTest, EmptyWorkListPrintsNothing) {
  PutWorkList({});
  store->OpenFile("TEMPO")->Write("ARCHIVEBORDCAISSEUSER1", "");
  run.W_Reprise = true;
  DynamicArray funds("F1");
  run.Traitement_FacturOrg(funds);
  EXPECT_TRUE(run.log.empty());
  EXPECT_TRUE(platform.Surface(0).Calls().empty());
}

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
