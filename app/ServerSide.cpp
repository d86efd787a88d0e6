#include "app/ServerSide.h"

namespace talbreno::app {

void PrepareStore(orbalink::Store&) {}

void DefineRunFiles(orbalink::Store& store) {
  for (const char* name :
       {"ACCORD", "ACTIVITES", "ARCHIVEBORDCAISSE", "ASSOCIATION", "CIVILAIDE", "CONSTANTESPAIE",
        "FACTURORG", "NUMEROFACT", "ORGPRISECHARGE", "SECTEUR", "TABLES", "TEMPO"}) {
    store.CreateFile(name);
  }
}

}  // namespace talbreno::app
