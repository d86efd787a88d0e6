/*
 * Builds the control with its single caption label, stores the host's client and database in the
 * shared Variables, and creates the utility object on demand.
 */
#include "control/Ctr_Talbreno.h"

#include "control/Variables.h"

namespace talbreno {

Ctr_Talbreno::Ctr_Talbreno(Platform& platform)
    : platform_(platform), controls_({Label{"Etq_Edition", kCaption}}) {}

void Ctr_Talbreno::TheClient(std::shared_ptr<Client> client) {
  Variables::TheClient = std::move(client);
}

void Ctr_Talbreno::TheDatabase(std::shared_ptr<Database> database) {
  Variables::TheDatabase = std::move(database);
}

void Ctr_Talbreno::SetEnabled(bool enabled) {
  enabled_ = enabled;
  platform_.SetControlEnabled(enabled);
}

Utility& Ctr_Talbreno::TheUtility() {
  if (!Variables::TheUtility) Variables::TheUtility = platform_.CreateUtility();
  // A null utility from the platform throws kErrObjectNotSet, and each later call asks the
  // platform again.
  if (!Variables::TheUtility) throw Error(kErrObjectNotSet, "the platform gave no utility object");
  return *Variables::TheUtility;
}

}  // namespace talbreno
