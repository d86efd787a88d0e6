#include "control/Ctr_Talbreno.h"

namespace talbreno {

// Not built yet: the run reaches this step and goes on.
void Ctr_Talbreno::PickExe(DynamicArray& /*W_RequeteFacturOrg*/) {}

}  // namespace talbreno
