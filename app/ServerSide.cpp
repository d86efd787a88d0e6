#include "app/ServerSide.h"

#include "app/Checks.h"
#include "app/ExitCode.h"
#include "data/DbError.h"
#include "server/Files.h"
#include "server/Server.h"

namespace talbreno::app {

std::shared_ptr<orbalink::Store> OpenExistingStore(const std::filesystem::path& path) {
  CheckExistingDatabase(path);
  try {
    return orbalink::Open(path.string());
  } catch (const DbError& refused) {
    if (refused.Number() == kErrNotADatabase) throw BadInput(refused.what());
    throw;
  }
}

void PrepareStore(orbalink::Store& store) {
  server::RegisterPrograms(store);
}

// The fields the invoice selection names and the lookups the server makes, indexed as
// docs/data-layouts.md gives them.
void DefineRunFiles(orbalink::Store& store) {
  for (const char* name :
       {"ACCORD", "ACTIVITES", "ARCHIVEBORDCAISSE", "ASSOCIATION", "CIVILAIDE", "CONSTANTESPAIE",
        "FACTURORG", "NUMEROFACT", "ORGPRISECHARGE", "SECTEUR", "TABLES", "TEMPO"}) {
    store.CreateFile(name);
  }
  using orbalink::Field;
  constexpr auto kText = orbalink::Justification::kLeft;
  store.DefineField("FACTURORG", "CivilAideFacturOrg", Field{server::facturorg::kCivilAide});
  store.DefineField("FACTURORG", "NomPrenomFacturOrg", Field{server::facturorg::kNomPrenom});
  store.DefineField("FACTURORG", "OrgaFacturOrg", Field{server::facturorg::kOrga, kText, true});
  store.DefineField("FACTURORG", "PeriodeFacturOrg",
                    Field{server::facturorg::kPeriode, kText, true});
  store.DefineField("FACTURORG", "BordereauFacturOrg",
                    Field{server::facturorg::kBordereau, kText, true});
  store.DefineField("CIVILAIDE", "NomCivilAide", Field{server::civilaide::kNom});
  store.DefineField("ACCORD", "CivilAideAccord", Field{server::accord::kCivilAide, kText, true});
}

}  // namespace talbreno::app
