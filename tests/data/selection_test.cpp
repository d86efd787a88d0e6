/*
 * Checks the invoice selection sentence that Traitement_OrgPriseChg builds from the funds and the
 * first fund's record, how the fund values are kept for the generation, what an empty selection
 * shows, and that a reprint selects nothing and keeps its list.
 */
#include <gtest/gtest.h>

#include "tests/support/ArchiveFixture.h"

namespace talbreno::testing {
namespace {

using SelectionTest = ArchiveFixture;

const char* const kMessage = "MsgBox Aucun bordereau à éditer. | Message VORSALIND";

// The recorded form of a Select call: the sentence, then the file FACTURORG and the call's
// trailing options.
std::string Query(const std::string& sentence) {
  return "Select " + sentence +
         "\xFE"
         "FACTURORG\xFE"
         "0 1";
}

std::vector<std::string> Selects(const std::vector<std::string>& calls) {
  std::vector<std::string> selects;
  for (const std::string& call : calls) {
    if (call.rfind("Select ", 0) == 0) selects.push_back(call);
  }
  return selects;
}

// The sentence always has four fund slots, and a missing fund becomes OR = "". A non-empty
// attribute 39 in the first fund's record adds one leading PAR PeriodeFacturOrg. For example,
// funds A,B with "M" give A, B, "", "" plus the extra sort.
TEST_F(SelectionTest, SentenceNamesEveryFundAndThePeriod) {
  struct Case {
    std::string funds;
    std::string fundRecord39;
    std::string sentence;
  };
  const std::string tail = " PAR PeriodeFacturOrg PAR NomPrenomFacturOrg PAR CivilAideFacturOrg";
  const Case cases[] = {
      {"A\xFE"
       "B\xFE"
       "C\xFE"
       "D",
       "",
       "SSELECT FACTURORG AVEC 10 = \"\" AND AVEC OrgaFacturOrg = \"A\" OR = \"B\" OR = \"C\" "
       "OR = \"D\" AND AVEC PeriodeFacturOrg <= \"P\"" +
           tail},
      {"A", "",
       "SSELECT FACTURORG AVEC 10 = \"\" AND AVEC OrgaFacturOrg = \"A\" OR = \"\" OR = \"\" "
       "OR = \"\" AND AVEC PeriodeFacturOrg <= \"P\"" +
           tail},
      {"A\xFE"
       "B",
       "M",
       "SSELECT FACTURORG AVEC 10 = \"\" AND AVEC OrgaFacturOrg = \"A\" OR = \"B\" OR = \"\" "
       "OR = \"\" AND AVEC PeriodeFacturOrg <= \"P\" PAR PeriodeFacturOrg" +
           tail},
  };
  for (const Case& c : cases) {
    database->calls.clear();
    // 38 separators before the value put fundRecord39 at attribute 39 of fund A's record.
    store->OpenFile("ORGPRISECHARGE")->Write("A", std::string(38, '\xFE') + c.fundRecord39);
    DynamicArray funds(c.funds);
    run.W_Periode = "P";
    run.Traitement_OrgPriseChg(funds);
    EXPECT_EQ(Selects(database->calls), (std::vector<std::string>{Query(c.sentence)}));
    EXPECT_TRUE(Called("Read ORGPRISECHARGE A")) << "the fund record is the first fund's";
  }
}

// Fund values keep their positions, including the empty second one. A position past the list reads
// empty.
TEST_F(SelectionTest, FundsAreKeptForTheArchiveGeneration) {
  DynamicArray funds(
      "C1\xFE\xFE"
      "C3");
  run.Traitement_OrgPriseChg(funds);
  EXPECT_EQ(Ctr_TalbrenoTestAccess::W_Caisse(run, 1), "C1");
  EXPECT_EQ(Ctr_TalbrenoTestAccess::W_Caisse(run, 2), "");
  EXPECT_EQ(Ctr_TalbrenoTestAccess::W_Caisse(run, 3), "C3");
  EXPECT_EQ(Ctr_TalbrenoTestAccess::W_Caisse(run, 4), "");
}

// No invoice is selected, so the platform only shows the busy pointer, the message, and the
// restored pointer. No page or document is started, and the surface stays in landscape.
TEST_F(SelectionTest, NothingSelectedShowsTheOneMessageAndEndsNoDocument) {
  DynamicArray funds("C1");
  run.W_Periode = "200612";
  run.Traitement_OrgPriseChg(funds);
  EXPECT_EQ(platform.log, (std::vector<std::string>{"MousePointer 11", "Enabled false", kMessage,
                                                    "DoEvents", "MousePointer 0", "Enabled true"}));
  EXPECT_TRUE(run.log.empty());
  EXPECT_TRUE(platform.Surface(0).CallsOf("EndDoc").empty());
  EXPECT_TRUE(platform.Surface(0).CallsOf("NewPage").empty());
  EXPECT_EQ(platform.Surface(0).Orientation(), PrintSurface::kLandscape);
}

// A reprint does no Select and prints from the work list. It keeps the list and W_Reprise even
// though W_SauveReprise is false.
TEST_F(SelectionTest, ReprintSelectsNothingAndKeepsTheWorkList) {
  PutArchive("E1ACTF1200612000001");
  PutWorkList({"E1ACTF1200612000001"});
  DynamicArray funds("F1");
  run.W_Reprise = true;
  run.W_SauveReprise = false;
  run.Traitement_OrgPriseChg(funds);
  EXPECT_TRUE(Selects(database->calls).empty());
  EXPECT_EQ(run.Headers(), (std::vector<std::string>{"Entete E1ACTF1200612000001"}));
  EXPECT_EQ(platform.Surface(0).CallsOf("EndDoc").size(), 1u);
  EXPECT_TRUE(store->OpenFile("TEMPO")->ReadForUpdate("ARCHIVEBORDCAISSEUSER1")->Value() ==
              "E1ACTF1200612000001");
  EXPECT_TRUE(run.W_Reprise);
}

}  // namespace
}  // namespace talbreno::testing
