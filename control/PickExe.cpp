#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/Procedure.h"
#include "control/Variables.h"

namespace talbreno {

using namespace Variables;

// Hands the run's selection to the server and has it archive the statements. No handler:
// the first failure ends the routine and reaches the statement run.
void Ctr_Talbreno::PickExe(DynamicArray& W_RequeteFacturOrg) {
  const std::string user = text::UCase(Procedure::CurrentUserName(platform_));
  std::int32_t status = 0;
  auto request = std::make_shared<DynamicArray>();
  request->SetValue("DATE.FORMAT");
  // Neither request answers anything the control reads.
  Variables::TheDatabase->Execute(request->Value(), "", status);

  R_Tempo = F_Tempo->ReadForUpdate("REQUETEFACTURORG" + user);
  std::string keys = W_RequeteFacturOrg.Value(1, 1);
  for (long item = 2; item <= W_RequeteFacturOrg.DCount(); ++item) {
    keys += "|" + W_RequeteFacturOrg.Value(item, 1);
  }
  R_Tempo->SetValue(1, keys);
  R_Tempo->DBWrite();

  // Seven blank-separated positions, empty ones included: the server reads them by place.
  const std::string commandLine = "GENEREARCHIVETALBRENO " + user + " " + W_Entite + " " +
                                  W_Periode + " " + W_Caisse1 + " " + W_Caisse2 + " " + W_Caisse3 +
                                  " " + W_Caisse4;
  request->SetValue("");
  request->SetValue(1, "P");
  request->SetValue(2, commandLine);
  Variables::TheDatabase->Execute(request->Value(), "", status);
}

}  // namespace talbreno
