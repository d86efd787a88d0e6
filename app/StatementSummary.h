#pragma once

#include <ostream>

#include "data/StatementSummary.h"

// One line a statement for a person deciding whether to bill.
namespace talbreno::app {

// "  000049  CRAMNE  AM  680 invoices  85 beneficiaries  177.373,42 euros".
void WriteSummary(const StatementSummary& summary, std::ostream& out);

}  // namespace talbreno::app
