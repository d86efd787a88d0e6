#pragma once

#include <string>
#include <vector>

#include "data/DynamicArray.h"

namespace talbreno {

// What an archived statement says of itself, for a person deciding whether to print it or
// for a host counting what a run printed: which fund and activity, how many invoices and
// beneficiaries, the total. Read from the record as printed.
struct StatementSummary {
  std::string number;  // the statement number, six digits
  std::string fund;
  std::string activity;
  std::string invoices;
  std::string beneficiaries;
  std::string total;  // "177.373,42 euros"
};

// The summary of the statement archived under key for a run of entity and funds; the parts
// the record does not show stay empty (the fund and activity too when funds is empty).
StatementSummary Summarise(const std::string& key, const DynamicArray& record,
                           const std::string& entity, const std::vector<std::string>& funds);

}  // namespace talbreno
