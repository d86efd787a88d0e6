/*
 * Creates the thirteen files a run opens, then names seven dictionary fields: five on FACTURORG,
 * one on CIVILAIDE and one on ACCORD, each tied to its attribute number.
 */
#include "server/Files.h"
#include "server/Server.h"

namespace server {

// The fields the invoice selection names and the lookups the archive generation makes,
// indexed as docs/data-layouts.md gives them.
void DefineRunFiles(orbalink::Store& store) {
  for (const char* name :
       {"ACCORD", "ACTIVITES", "ARCHIVEBORDCAISSE", "ASSOCIATION", "CIVILAIDE", "CONSTANTESPAIE",
        "DOCUMENTS", "FACTURORG", "NUMEROFACT", "ORGPRISECHARGE", "SECTEUR", "TABLES", "TEMPO"}) {
    store.CreateFile(name);
  }
  using orbalink::Field;
  constexpr auto kText = orbalink::Justification::kLeft;
  // CivilAideFacturOrg, NomPrenomFacturOrg and NomCivilAide get only their attribute; the other
  // four also get left justification and the true flag.
  store.DefineField("FACTURORG", "CivilAideFacturOrg", Field{facturorg::kCivilAide});
  store.DefineField("FACTURORG", "NomPrenomFacturOrg", Field{facturorg::kNomPrenom});
  store.DefineField("FACTURORG", "OrgaFacturOrg", Field{facturorg::kOrga, kText, true});
  store.DefineField("FACTURORG", "PeriodeFacturOrg", Field{facturorg::kPeriode, kText, true});
  store.DefineField("FACTURORG", "BordereauFacturOrg", Field{facturorg::kBordereau, kText, true});
  store.DefineField("CIVILAIDE", "NomCivilAide", Field{civilaide::kNom});
  store.DefineField("ACCORD", "CivilAideAccord", Field{accord::kCivilAide, kText, true});
}

}  // namespace server
