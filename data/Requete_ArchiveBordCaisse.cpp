#include "control/Ctr_Talbreno.h"
#include "control/Variables.h"

namespace talbreno {

// The archived statements of fund W_Ind of W_Req for the run's entity, activity and period:
// every key that begins with them, by key. No handler: a failing selection leaves
// W_ListeArchive as it was and reaches the caller.
void Ctr_Talbreno::Requete_ArchiveBordCaisse(DynamicArray& W_Req, Int16& W_Ind) {
  auto request = std::make_shared<DynamicArray>();
  const std::string prefix = W_Entite + W_Act + W_Req.Value(W_Ind, 1) + W_Periode;
  request->SetValue(1, "SSELECT ARCHIVEBORDCAISSE AVEC 0 = \"" + prefix + "]\" PAR 0");
  request->SetValue(2, "ARCHIVEBORDCAISSE");
  request->SetValue(3, "0");
  std::int32_t status = 0;
  W_ListeArchive = Variables::TheDatabase->Select(request->Value(), "", status);
}

}  // namespace talbreno
