#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/Procedure.h"
#include "control/Variables.h"
#include "data/GenerationRequest.h"
#include "data/WorkItems.h"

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

  R_Tempo = F_Tempo->ReadForUpdate(workitems::SelectionKey(user));
  R_Tempo->SetValue(1, workitems::JoinSelection(W_RequeteFacturOrg));
  R_Tempo->DBWrite();

  const GenerationRequest generation{
      user, W_Entite, W_Periode, {W_Caisse1, W_Caisse2, W_Caisse3, W_Caisse4}};
  request->SetValue("");
  request->SetValue(1, "P");
  request->SetValue(2, generation.CommandLine());
  Variables::TheDatabase->Execute(request->Value(), "", status);
}

}  // namespace talbreno
