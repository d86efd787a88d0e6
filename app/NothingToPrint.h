#pragma once

#include <string>

#include "app/StatementRun.h"
#include "orbalink/Orbalink.h"

// Why a first printing found nothing to print, for the line the command line adds under the
// control's "Aucun bordereau à éditer.": the funds' invoices up to the period are all billed
// (their last statement named, with the command that prints again that period's statements of
// every fund of the run that has one), or there is none.
namespace talbreno::app {

std::string WhyNothingToPrint(orbalink::Store& store, const RunRequest& request);

}  // namespace talbreno::app
