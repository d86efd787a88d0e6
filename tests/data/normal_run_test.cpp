/*
 * Tests the normal billing run and the reprint of the statement control against the archive
 * fixture. Traitement_OrgPriseChg selects the unbilled invoices of the named funds up to the run's
 * period, generates and archives their statements, prints them, and keeps or drops the user's work
 * list in TEMPO. Traitement_FacturOrg with W_Reprise set prints archived statements filtered by
 * entity, activity, fund and period. The fixture records every database call in order, so tests
 * can check both results and the sequence of calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "control/ResumeNext.h"

#include "tests/support/ArchiveFixture.h"

namespace talbreno::testing {
namespace {

class NormalRunTest : public ArchiveFixture {
 protected:
  // Six invoices, of which only I1, I2 and I3 fall in funds C1/C2, at or before 200612 and
  // unbilled, so only they are billed by a run for entity E1, activity ACT, period 200612.
  NormalRunTest() {
    UseInvoices();
    PutInvoice("I1", "C1", "200611", "MARTIN Zoé");
    PutInvoice("I2", "C1", "200612", "ÉMERY Luc");
    PutInvoice("I3", "C2", "200610");
    PutInvoice("I4", "C2", "200701");                    // after the run's period
    PutInvoice("I5", "C9", "200612");                    // another fund
    PutInvoice("I6", "C1", "200612", "X", "E1ACTC1-0");  // billed already
    run.W_Entite = "E1";
    run.W_Act = "ACT";
    run.W_Periode = "200612";
  }

  // Index of the first recorded call equal to call. When the call never happened the result is
  // calls.size(), which is why the ordering test also checks its last position against the size.
  std::size_t Position(const std::string& call) const {
    return static_cast<std::size_t>(
        std::find(database->calls.begin(), database->calls.end(), call) - database->calls.begin());
  }

  // The user's work list is the TEMPO item ARCHIVEBORDCAISSE followed by the user name. Any
  // non-empty value counts as a kept list.
  bool HasWorkList() {
    return store->OpenFile("TEMPO")->ReadForUpdate("ARCHIVEBORDCAISSEUSER1")->Value() != "";
  }

  // Four fund values, C1, C2 and two empty ones. The empties reach the generation as empty
  // arguments.
  DynamicArray funds{
      "C1\xFE"
      "C2\xFE\xFE"};
};

TEST_F(NormalRunTest, ArchivesPrintsAndKeepsTheWorkListAsSaved) {
  // Two passes on one fixture. Without the save flag W_Reprise stays false and the list is
  // dropped. With it, W_Reprise turns true and the list stays in TEMPO.
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "W_SauveReprise true" : "W_SauveReprise false");
    // Unbilled again for the second pass.
    PutInvoice("I1", "C1", "200611");
    PutInvoice("I2", "C1", "200612");
    PutInvoice("I3", "C2", "200610");
    run.log.clear();
    run.W_Reprise = false;
    run.W_SauveReprise = save;
    run.Traitement_OrgPriseChg(funds);

    // One header per fund, numbered across the run, so C1 takes -1 and C2 takes -2.
    EXPECT_EQ(run.Headers(),
              (std::vector<std::string>{"Entete E1ACTC1200612-1", "Entete E1ACTC2200612-2"}));
    // Attribute 10 of an invoice holds the key of the statement that bills it. It stays empty for
    // I4 (after the period) and I5 (another fund).
    EXPECT_EQ(Invoice("I1", 10), "E1ACTC1200612-1");
    EXPECT_EQ(Invoice("I3", 10), "E1ACTC2200612-2");
    EXPECT_EQ(Invoice("I4", 10), "");
    EXPECT_EQ(Invoice("I5", 10), "");
    EXPECT_EQ(run.W_Reprise, save);
    EXPECT_EQ(HasWorkList(), save);
    // The selection item written for the generation is always gone after the run, whatever the
    // save flag.
    EXPECT_EQ(store->OpenFile("TEMPO")->ReadForUpdate("REQUETEFACTURORGUSER1")->Value(), "");
  }
  // One finished document per pass, both on the first surface.
  EXPECT_EQ(platform.Surface(0).CallsOf("EndDoc").size(), 2u);
}

TEST_F(NormalRunTest, GenerationRunsBeforeTheWorkListIsReadAndItsInputIsDeletedBetween) {
  run.Traitement_OrgPriseChg(funds);
  // The command line carries the user, entity, period and every fund value, the two empty ones
  // giving the trailing spaces.
  const std::string generation = "Execute P\xFEGENEREARCHIVETALBRENO USER1 E1 200612 C1 C2  ";
  const std::size_t dateFormat = Position("Execute DATE.FORMAT");
  const std::size_t request = Position("DBWrite TEMPO REQUETEFACTURORGUSER1");
  const std::size_t generate = Position(generation);
  const std::size_t cleanup = Position("Delete TEMPO REQUETEFACTURORGUSER1");
  const std::size_t workList = Position("Read TEMPO ARCHIVEBORDCAISSEUSER1");
  EXPECT_LT(dateFormat, request);
  EXPECT_LT(request, generate);
  // The selection is deleted right after the generation and the work list is read right after
  // that, with no call between them.
  EXPECT_EQ(cleanup, generate + 1);
  EXPECT_EQ(workList, cleanup + 1);
  EXPECT_LT(workList, database->calls.size());
  EXPECT_EQ(generationArguments,
            (std::vector<std::string>{"USER1", "E1", "200612", "C1", "C2", "", ""}));
}

// PickExe joins the selection's values with "|" into attribute 1 of the selection item. A single
// key stays as it is and an empty selection gives an empty value.
TEST_F(NormalRunTest, PickExeJoinsTheSelectionKeys) {
  for (const auto& [list, joined] :
       {std::pair<std::string, std::string>{"K1\xFEK2\xFEK3", "K1|K2|K3"},
        {"K1", "K1"},
        {"", ""}}) {
    DynamicArray selection(list);
    // The keys name no invoice, so the generation may fail; the item is written before.
    ResumeNext([&] { run.PickExe(selection); });
    EXPECT_EQ(store->OpenFile("TEMPO")->Read("REQUETEFACTURORGUSER1")->Value(1), joined);
  }
}

// The first run bills every eligible invoice, so the second lays out nothing and shows the
// "nothing to print" message exactly once.
TEST_F(NormalRunTest, SecondRunFindsNothingLeftToBill) {
  run.Traitement_OrgPriseChg(funds);
  platform.log.clear();
  run.log.clear();
  run.Traitement_OrgPriseChg(funds);
  EXPECT_TRUE(run.log.empty());
  EXPECT_EQ(std::count(platform.log.begin(), platform.log.end(),
                       "MsgBox Aucun bordereau à éditer. | Message VORSALIND"),
            1);
}

// With printer reply "1" the document goes to the second surface. The list is not kept even though
// W_SauveReprise is true, because W_Reprise is false. The database is closed afterwards.
TEST_F(NormalRunTest, ImpressionCopiesTheReprintFlagSoTheWorkListGoes) {
  platform.printerReply = "1";
  run.W_Reprise = false;
  run.W_SauveReprise = true;
  run.Impression(funds);
  EXPECT_EQ(run.Headers().size(), 2u);
  EXPECT_EQ(platform.Surface(1).CallsOf("EndDoc").size(), 1u);
  EXPECT_FALSE(HasWorkList());
  EXPECT_FALSE(Variables::TheDatabase);
}

// Keys are put out of order. Only E1/ACT/F1/200612 match, and they print in number order with one
// page break between them. Each fund gets one Select.
TEST_F(NormalRunTest, ReprintByFundFindsEachFundsStatementsByKey) {
  for (const char* key : {"E1ACTF1200612000002", "E1ACTF1200612000001", "E1ACTF1200611000001",
                          "E2ACTF2200612000001"}) {
    PutArchive(key);
  }
  run.W_Reprise = true;
  DynamicArray byFund(
      "F1\xFE"
      "F2");
  run.Traitement_FacturOrg(byFund);
  EXPECT_EQ(run.Headers(),
            (std::vector<std::string>{"Entete E1ACTF1200612000001", "Entete E1ACTF1200612000002"}));
  EXPECT_EQ(PageBreaks(), 1u);
  EXPECT_EQ(std::count_if(database->calls.begin(), database->calls.end(),
                          [](const std::string& call) { return call.rfind("Select ", 0) == 0; }),
            2);
  EXPECT_TRUE(
      Called("Select SSELECT ARCHIVEBORDCAISSE AVEC 0 = \"E1ACTF1200612]\" PAR 0\xFE"
             "ARCHIVEBORDCAISSE\xFE"
             "0"));
  // F2 has no E1 statement, so the archive list the run holds at the end is empty.
  EXPECT_EQ(Ctr_TalbrenoTestAccess::W_ListeArchive(run)->Value(), "")
      << "F2 has no statement: an empty list";
}

// A failed generation prints nothing and bills nothing. The user's old list is cleared before the
// generation, and the failure is recorded once with its cause instead of reaching run.log.
TEST_F(NormalRunTest, AFailedGenerationPrintsNoEarlierRunsWorkList) {
  // An earlier run (killed while printing, or kept by its host) left its list in TEMPO.
  PutArchive("E1ACTC1200611000007");
  PutWorkList({"E1ACTC1200611000007"});
  generationFailure = "disk full";
  run.Traitement_OrgPriseChg(funds);

  EXPECT_TRUE(run.log.empty()) << run.log.front();
  EXPECT_FALSE(HasWorkList()) << "the user's list is cleared before the generation";
  EXPECT_EQ(Invoice("I1", 10), "");
  ASSERT_EQ(Variables::SkippedFailures.size(), 1u);
  EXPECT_EQ(Variables::SkippedFailures[0].number, kErrProgramFailed);
  EXPECT_NE(Variables::SkippedFailures[0].message.find("disk full"), std::string::npos);
}

// Of the six listed keys, only those naming the run's entity E1, activity ACT, period 200612 and a
// fund C1 or C2 print. Skipping the others records no failure.
TEST_F(NormalRunTest, AReprintPrintsOnlyTheRunsStatementsWhateverTheWorkListHolds) {
  const std::vector<std::string> keys = {
      "E1ACTC1200612000001",  // the run's
      "E9ACTC1200612000002",  // another entity
      "E1ACTC1200606000003",  // another period
      "E1ACTC7200612000004",  // a fund the run does not name
      "E1AVC2200612000005",   // another activity
      "E1ACTC2200612000006",  // the run's
  };
  for (const std::string& key : keys) PutArchive(key);
  PutWorkList(keys);
  run.W_Reprise = true;
  run.Traitement_FacturOrg(funds);
  EXPECT_EQ(run.Headers(),
            (std::vector<std::string>{"Entete E1ACTC1200612000001", "Entete E1ACTC2200612000006"}));
  EXPECT_TRUE(Variables::SkippedFailures.empty());
}

// A work list left in TEMPO by an earlier run (kept by its host, or a run killed while
// printing) stands for its funds only: a fund it does not name is reprinted from the archive.
// For a fund it names, its statements are the last run's, which a host asks to reprint.
TEST_F(NormalRunTest, AReprintTakesFromTheLeftoverListOnlyTheFundsItNames) {
  for (const char* key : {"E1ACTC1200612000001", "E1ACTC1200612000003", "E1ACTC2200612000002"}) {
    PutArchive(key);
  }
  // Listing a C1 key replaces the archive for C1 only, so C2 still comes from the archive. A list
  // naming only C9 covers neither run fund, so every matching archived statement prints.
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"E1ACTC1200612000003"}, {"Entete E1ACTC1200612000003", "Entete E1ACTC2200612000002"}},
      {{"E1ACTC9200612000008"},
       {"Entete E1ACTC1200612000001", "Entete E1ACTC1200612000003", "Entete E1ACTC2200612000002"}},
  };
  for (const auto& [list, printed] : cases) {
    SCOPED_TRACE(list.front());
    PutWorkList(list);
    run.log.clear();
    run.W_Reprise = true;
    run.Traitement_FacturOrg(funds);
    EXPECT_EQ(run.Headers(), printed);
    EXPECT_TRUE(Variables::SkippedFailures.empty());
  }
}

// Codes run together in a key can read as others: entity "E" with activity "1ACT" is entity
// "E1" with "ACT", fund "1" is the end of fund "C1". The record names its own codes.
TEST_F(NormalRunTest, AReprintPrintsOnlyRecordsNamingTheRunsOwnCodes) {
  PutNamedArchive("E1ACTC1200612000001", "E1", "ACT", "C1", "200612");
  struct Case {
    const char* entity;
    const char* activity;
    const char* fund;
    std::size_t printed;
  };
  // The record names E1/ACT/C1. An empty activity matches any activity. "E", "1ACT", fund "1" or
  // activity "ACTC" read the same key text differently from the record's own codes, so they print
  // nothing.
  for (const Case& c :
       {Case{"E1", "ACT", "C1", 1}, Case{"E1", "", "C1", 1}, Case{"E", "", "C1", 0},
        Case{"E", "1ACT", "C1", 0}, Case{"E1", "", "1", 0}, Case{"E1", "ACTC", "1", 0}}) {
    SCOPED_TRACE(std::string(c.entity) + "/" + c.activity + "/" + c.fund);
    run.log.clear();
    run.W_Entite = c.entity;
    run.W_Act = c.activity;
    run.W_Reprise = true;
    DynamicArray fund(c.fund);
    run.Traitement_FacturOrg(fund);
    EXPECT_EQ(run.Headers().size(), c.printed);
  }
}

TEST_F(NormalRunTest, AReprintWithoutActivityTakesEveryActivityInNumberOrder) {
  // With no activity, both AV and ACT print, ordered by the trailing number: 000001 (AV) before
  // 000002 and 000003. 200611 is another period, and 000009X is not a number.
  for (const char* key : {"E1ACTC1200612000002", "E1AVC1200612000001", "E1ACTC2200612000003",
                          "E1AVC1200611000004", "E1AVC1200612000009X"}) {
    PutArchive(key);
  }
  run.W_Act = "";
  run.W_Reprise = true;
  run.Traitement_FacturOrg(funds);
  EXPECT_EQ(run.Headers(),
            (std::vector<std::string>{"Entete E1AVC1200612000001", "Entete E1ACTC1200612000002",
                                      "Entete E1ACTC2200612000003"}));
  EXPECT_TRUE(Variables::SkippedFailures.empty()) << "no work list is an answer, not a fault";
}

}  // namespace
}  // namespace talbreno::testing
