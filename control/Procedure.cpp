/*
 * Keeps one fixed table of file names and the global slots they fill, so opening and releasing
 * walk the same list; the user name comes straight from the platform.
 */
#include "control/Procedure.h"

#include <array>
#include <utility>

#include "base/Error.h"
#include "control/Variables.h"

namespace talbreno::Procedure {
namespace {

using namespace Variables;

struct RunFile {
  const char* name;
  ObjectRef<File>* global;
};

// The run's files in the order they are opened and released.
const std::array<RunFile, 11> kRunFiles{{
    {"ACCORD", &F_Accord},
    {"ACTIVITES", &F_Activites},
    {"ARCHIVEBORDCAISSE", &F_ArchiveBordCaisse},
    {"ASSOCIATION", &F_Association},
    {"CIVILAIDE", &F_CivilAide},
    {"FACTURORG", &F_FacturOrg},
    {"NUMEROFACT", &F_NumeroFact},
    {"ORGPRISECHARGE", &F_OrgPriseCharge},
    {"SECTEUR", &F_Secteur},
    {"TABLES", &F_Tables},
    {"TEMPO", &F_Tempo},
}};

}  // namespace

void OpenDatabaseFiles() {
  for (const RunFile& file : kRunFiles) {
    // Checked inside the loop, so with no database the error names the first file, ACCORD, and no
    // slot changes.
    if (!TheDatabase) {
      throw Error(kErrObjectNotSet, std::string("cannot open ") + file.name +
                                        ": TheDatabase is not set (the host hands the control "
                                        "its database before each Impression)");
    }
    *file.global = TheDatabase->OpenFile(file.name);
  }
}

void ReleaseDatabaseObjects() {
  // The records go before their files, and TheDatabase goes last, after the files opened on it.
  R_ArchiveBordCaisse.reset();
  R_OrgPriseCharge.reset();
  R_Tempo.reset();
  for (const RunFile& file : kRunFiles) file.global->reset();
  W_Colonnes.reset();
  TheDatabase.reset();
}

std::string CurrentUserName(Platform& platform) {
  return platform.UserName();
}

}  // namespace talbreno::Procedure
