/*
 * Runs Ctr_Talbreno::Impression against a ScriptedPlatform and a SpyDatabase, with the selection
 * step replaced so each test sees how the run stood when selection began. Run hands the database
 * over and starts the print. Each test reads the platform's shared log for the order of printer
 * choice, busy pointer, disabling and restoring. ExpectEverythingReleased then checks that no
 * file, record, column list, archive list or database reference outlived the run.
 */
#include <gtest/gtest.h>

#include "tests/support/RunFixture.h"

namespace talbreno::testing {
namespace {

using namespace Variables;

// A control whose selection step only notes how the run stood when it was reached.
class ObservedControl : public Ctr_Talbreno {
 public:
  // Keeps the platform as its scripted type so the selection step can read the current printer and
  // add to the shared log.
  explicit ObservedControl(ScriptedPlatform& platform)
      : Ctr_Talbreno(platform), scripted(platform) {}

  // Logs its own name after recording, so the log places it after CurrentPrinter; with fail set it
  // throws, to exercise the restore path.
  void Traitement_OrgPriseChg(DynamicArray& W_Requete) override {
    ++calls;
    requete = &W_Requete;
    printerAtCall = scripted.CurrentIndex();
    enabledAtCall = Enabled();
    sauveRepriseAtCall = W_SauveReprise;
    numPageAtCall = W_NumPage;
    scripted.log.push_back("Traitement_OrgPriseChg");
    if (fail) throw Error(kErrUnexpected, "selection failed");
  }

  ScriptedPlatform& scripted;
  int calls = 0;
  DynamicArray* requete = nullptr;
  // Start values differ from those the tests expect after a call (printer 2, disabled, page 0), so
  // a step that never ran cannot pass.
  std::size_t printerAtCall = 99;
  bool enabledAtCall = true;
  bool sauveRepriseAtCall = false;
  int numPageAtCall = -1;
  bool fail = false;
};

class ImpressionTest : public RunFixture {
 protected:
  // The database must be given again before every Impression because a run releases it.
  void Run() {
    observed.TheDatabase(database);
    observed.Impression(funds);
  }

  // A use count of 1 means only the fixture's own pointer to the database remains.
  void ExpectEverythingReleased() {
    EXPECT_FALSE(TheDatabase);
    EXPECT_FALSE(F_Accord || F_Tempo || F_FacturOrg || R_Tempo || W_Colonnes);
    EXPECT_FALSE(Ctr_TalbrenoTestAccess::W_ListeArchive(observed));
    EXPECT_EQ(database.use_count(), 1);
  }

  ObservedControl observed{platform};
  DynamicArray funds{
      "C1\xFE"
      "C2"};
};

// A reply of -1 ends the run right after the dialog, with no selection. The archive list set
// beforehand shows it is released even so.
TEST_F(ImpressionTest, NoPrinterChosenPrintsNothingAndReleasesEverything) {
  platform.printerReply = "-1";
  Ctr_TalbrenoTestAccess::W_ListeArchive(observed) = std::make_shared<DynamicArray>("K");
  Run();
  EXPECT_EQ(platform.log, (std::vector<std::string>{"CreateUtility", "ChoosePrinter", "DoEvents"}));
  EXPECT_EQ(observed.calls, 0);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(platform.Surface(i).Calls().empty());
  EXPECT_TRUE(observed.Enabled());
  EXPECT_EQ(W_Cm, 567);
  ExpectEverythingReleased();
}

// W_NumPage goes in as 12 and reads 0 at the selection, so the run resets it first.
TEST_F(ImpressionTest, ChosenPrinterIsCurrentBeforeTheSelectionRuns) {
  platform.printerReply = "2";
  W_NumPage = 12;
  Run();
  EXPECT_EQ(platform.log, (std::vector<std::string>{"CreateUtility", "ChoosePrinter", "DoEvents",
                                                    "MousePointer 11", "Enabled false",
                                                    "CurrentPrinter 2", "Traitement_OrgPriseChg",
                                                    "DoEvents", "MousePointer 0", "Enabled true"}));
  EXPECT_EQ(observed.printerAtCall, 2u);
  EXPECT_FALSE(observed.enabledAtCall);
  EXPECT_EQ(observed.numPageAtCall, 0);
  EXPECT_EQ(observed.requete, &funds) << "the host's query object is passed on as it is";
  EXPECT_TRUE(observed.Enabled());
  ExpectEverythingReleased();
}

// The switch failure is recorded in SkippedFailures instead of reaching the host.
TEST_F(ImpressionTest, APrinterThatCannotBeMadeCurrentPrintsAndBillsNothing) {
  platform.printerReply = "1";
  platform.switchFailure = "printer Bureau is gone";
  Run();
  EXPECT_EQ(observed.calls, 0) << "nothing selected, nothing billed";
  ASSERT_EQ(Variables::SkippedFailures.size(), 1u);
  EXPECT_EQ(Variables::SkippedFailures[0].message, "printer Bureau is gone");
  EXPECT_TRUE(observed.Enabled());
  ExpectEverythingReleased();
}

// Each round needs a fresh SpyDatabase because the previous run released it.
TEST_F(ImpressionTest, RepliesThatNameNoPrinterAreTakenAsNoChoice) {
  for (const char* reply : {"", "abc", "1.5", "3", "-2"}) {
    platform.printerReply = reply;
    platform.log.clear();
    database = std::make_shared<SpyDatabase>(store);
    Run();
    EXPECT_EQ(observed.calls, 0) << "reply '" << reply << "'";
    EXPECT_EQ(platform.log.back(), "DoEvents") << "reply '" << reply << "'";
    ExpectEverythingReleased();
  }
}

// The selection sees W_SauveReprise equal to W_Reprise, whichever way round they were set.
TEST_F(ImpressionTest, ReprintMemberOverwritesTheSavedOne) {
  platform.printerReply = "0";
  observed.W_Reprise = true;
  observed.W_SauveReprise = false;
  Run();
  EXPECT_TRUE(observed.sauveRepriseAtCall);

  database = std::make_shared<SpyDatabase>(store);
  observed.W_Reprise = false;
  observed.W_SauveReprise = true;
  Run();
  EXPECT_FALSE(observed.sauveRepriseAtCall);
}

// Nothing gives the database back after the first run, so the second fails on its first file
// before any printer dialog.
TEST_F(ImpressionTest, SecondRunWithoutDatabaseFailsAtTheFirstFile) {
  Run();
  platform.log.clear();
  EXPECT_THROW(observed.Impression(funds), Error);
  EXPECT_TRUE(platform.log.empty()) << "no printer choice offered";
  EXPECT_EQ(observed.calls, 1);
}

// CIVILAIDE is the fifth file opened, so files opened before it stay set and later ones stay
// unset. The error reaches the caller unchanged, nothing is released, and the log is empty because
// files open before the printer is offered.
TEST_F(ImpressionTest, FailureOpeningTheFifthFileReachesTheHostAndReleasesNothing) {
  database->failOpenFile = "CIVILAIDE";
  try {
    Run();
    FAIL() << "the failure did not reach the host";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Number(), kErrNoSuchFile);
  }
  EXPECT_EQ(database->calls.size(), 5u);
  EXPECT_EQ(database->calls.back(), "OpenFile CIVILAIDE");
  EXPECT_TRUE(F_Accord && F_Association);
  EXPECT_FALSE(F_CivilAide || F_Tempo);
  EXPECT_TRUE(TheDatabase);
  EXPECT_TRUE(platform.log.empty());
}

// Unlike a file failure, an exception from the selection does not leave Run; re-enabling is still
// the last logged step.
TEST_F(ImpressionTest, FailingSelectionStillRestoresTheControlAndReleases) {
  platform.printerReply = "1";
  observed.fail = true;
  Run();
  EXPECT_EQ(platform.log.back(), "Enabled true");
  EXPECT_TRUE(observed.Enabled());
  ExpectEverythingReleased();
}

}  // namespace
}  // namespace talbreno::testing
