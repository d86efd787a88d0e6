#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "data/DynamicArray.h"

// One line a statement for a person deciding whether to bill: which fund and activity, how
// many invoices and beneficiaries, the total. Read from the archived record, as printed.
namespace talbreno::app {

struct StatementSummary {
  std::string number;  // the statement number, six digits
  std::string fund;
  std::string activity;
  std::string invoices;
  std::string beneficiaries;
  std::string total;  // "177.373,42 euros"
};

// The summary of the statement archived under key for a run of entity and funds; the parts
// the record does not show stay empty.
StatementSummary Summarise(const std::string& key, const DynamicArray& record,
                           const std::string& entity, const std::vector<std::string>& funds);

// "  000049  CRAMNE  AM  680 invoices  85 beneficiaries  177.373,42 euros".
void WriteSummary(const StatementSummary& summary, std::ostream& out);

}  // namespace talbreno::app
