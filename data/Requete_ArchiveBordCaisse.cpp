#include "control/Ctr_Talbreno.h"

namespace talbreno {

// Not built yet: the run reaches this step and goes on.
void Ctr_Talbreno::Requete_ArchiveBordCaisse(DynamicArray& /*W_Req*/, Int16& /*W_Ind*/) {}

}  // namespace talbreno
