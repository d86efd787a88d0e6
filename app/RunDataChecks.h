#pragma once

#include "app/StatementRun.h"
#include "orbalink/Orbalink.h"

// Checks of a run's codes against the database it reads, made once the database is open
// and before the control bills anything: a mistyped fund or entity would otherwise bill
// under a wrong key or answer only that there is nothing to print.
namespace talbreno::app {

// Fails with a BadInput when a fund is not in ORGPRISECHARGE (naming the codes it holds) or
// when the département's texts name another entity than the run's. A database whose texts
// name no entity takes any.
void CheckRunCodes(orbalink::Store& store, const RunRequest& request);

}  // namespace talbreno::app
