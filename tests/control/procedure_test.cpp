/*
 * Checks the Procedure functions that manage the run's global state. OpenDatabaseFiles needs the
 * database set on the control first; it opens eleven files in a fixed order into their globals.
 * ReleaseDatabaseObjects clears those files, the records, the column list and the database, and
 * keeps the client. It also checks the user name, the control's single label, and that each test
 * starts with empty globals.
 */
#include "control/Procedure.h"

#include <gtest/gtest.h>

#include "tests/support/RunFixture.h"

namespace talbreno::testing {
namespace {

using namespace Variables;

// The order the database must see the opens in, which is alphabetical.
const std::vector<std::string> kOpenOrder = {
    "OpenFile ACCORD",      "OpenFile ACTIVITES",      "OpenFile ARCHIVEBORDCAISSE",
    "OpenFile ASSOCIATION", "OpenFile CIVILAIDE",      "OpenFile FACTURORG",
    "OpenFile NUMEROFACT",  "OpenFile ORGPRISECHARGE", "OpenFile SECTEUR",
    "OpenFile TABLES",      "OpenFile TEMPO"};

// Listed in the same order as kOpenOrder, so the two pair up by index.
std::vector<ObjectRef<File>*> RunFiles() {
  return {&F_Accord,    &F_Activites,  &F_ArchiveBordCaisse, &F_Association, &F_CivilAide,
          &F_FacturOrg, &F_NumeroFact, &F_OrgPriseCharge,    &F_Secteur,     &F_Tables,
          &F_Tempo};
}

using ProcedureTest = RunFixture;

TEST_F(ProcedureTest, OpensTheElevenFilesInOrderIntoTheirGlobals) {
  control.TheDatabase(database);
  Procedure::OpenDatabaseFiles();
  EXPECT_EQ(database->calls, kOpenOrder);
  const auto files = RunFiles();
  for (std::size_t i = 0; i < files.size(); ++i) {
    ASSERT_TRUE(*files[i]);
    EXPECT_EQ("OpenFile " + (*files[i])->Name(), kOpenOrder[i]);
  }
}

TEST_F(ProcedureTest, ReleasesEveryDatabaseObjectButTheClient) {
  auto client = std::make_shared<Client>();
  control.TheClient(client);
  control.TheDatabase(database);
  Procedure::OpenDatabaseFiles();
  // The records are read from F_Tempo only so that each global holds something to release.
  R_Tempo = F_Tempo->ReadForUpdate("K");
  R_ArchiveBordCaisse = F_Tempo->ReadForUpdate("A");
  R_OrgPriseCharge = F_Tempo->ReadForUpdate("O");
  W_Colonnes = std::make_shared<DynamicArray>("1");

  Procedure::ReleaseDatabaseObjects();

  for (auto* file : RunFiles()) EXPECT_FALSE(*file);
  EXPECT_FALSE(R_Tempo || R_ArchiveBordCaisse || R_OrgPriseCharge || W_Colonnes);
  EXPECT_FALSE(TheDatabase);
  EXPECT_EQ(Variables::TheClient, client);
  // A count of 1 means the database is held only by the test's own pointer.
  EXPECT_EQ(database.use_count(), 1) << "the control keeps no reference to the database";
}

// The error must name the unset object as well as carry kErrObjectNotSet.
TEST_F(ProcedureTest, OpeningWithoutDatabaseNamesTheMissingObject) {
  try {
    Procedure::OpenDatabaseFiles();
    FAIL() << "opened without a database";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kErrObjectNotSet);
    EXPECT_NE(std::string(error.what()).find("TheDatabase"), std::string::npos);
  }
}

TEST_F(ProcedureTest, CurrentUserNameIsThePlatformsNameWhole) {
  platform.userName = "jdupont";
  EXPECT_EQ(Procedure::CurrentUserName(platform), "jdupont");
  // This name is 32 characters and must come back uncut.
  platform.userName = "a.very.long.login.name.of.thirty";
  EXPECT_EQ(Procedure::CurrentUserName(platform), "a.very.long.login.name.of.thirty");
}

TEST_F(ProcedureTest, ControlShowsItsLabelAndStartsEnabled) {
  ASSERT_EQ(control.Controls().Count(), 1);
  EXPECT_EQ(control.Controls().Item(0).Name, "Etq_Edition");
  EXPECT_EQ(control.Controls().Item("Etq_Edition").Caption, "Edition des bordereaux aux caisses");
  // A lookup by an unknown name throws rather than returning an empty control.
  EXPECT_THROW(control.Controls().Item("Etq_Autre"), Error);
  EXPECT_TRUE(control.Enabled());
}

TEST_F(ProcedureTest, ProcessStartsWithEmptyRunState) {
  EXPECT_FALSE(TheDatabase || TheClient || TheUtility || F_Tempo || R_Tempo || W_Colonnes);
  EXPECT_EQ(W_Cm, 0);
  EXPECT_EQ(W_NumPage, 0);
  EXPECT_EQ(W_HautTableau, 0.0f);
  EXPECT_EQ(W_SommeLettre, "");
}

}  // namespace
}  // namespace talbreno::testing
