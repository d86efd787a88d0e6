/*
 * Builds the shared test setup for a run: an in-memory store with each file a run opens created
 * empty, a spy over that store, and run variables reset before each test.
 */
#include "tests/support/RunFixture.h"

namespace talbreno {

std::string& Ctr_TalbrenoTestAccess::W_Caisse(Ctr_Talbreno& control, int n) {
  switch (n) {
    case 1:
      return control.W_Caisse1;
    case 2:
      return control.W_Caisse2;
    case 3:
      return control.W_Caisse3;
    // Any n other than 1, 2 or 3, such as 0 or 5, returns W_Caisse4.
    default:
      return control.W_Caisse4;
  }
}

namespace testing {

std::shared_ptr<orbalink::Store> MakeRunDatabase() {
  auto store = orbalink::Open(":memory:");
  for (const char* name :
       {"ACCORD", "ACTIVITES", "ARCHIVEBORDCAISSE", "ASSOCIATION", "CIVILAIDE", "FACTURORG",
        "NUMEROFACT", "ORGPRISECHARGE", "SECTEUR", "TABLES", "TEMPO", "CONSTANTESPAIE"}) {
    store->CreateFile(name);
  }
  return store;
}

RunFixture::RunFixture()
    : store(MakeRunDatabase()), database(std::make_shared<SpyDatabase>(store)) {
  Variables::Reset();
}

}  // namespace testing
}  // namespace talbreno
