#include "app/StatementSummary.h"
#include "app/Translation.h"

#include <cstdlib>
#include <string>

namespace talbreno::app {
namespace {

// The count a statement prints, which chooses the plural form of its noun.
long Count(const std::string& printed) {
  return std::strtol(printed.c_str(), nullptr, 10);
}

}  // namespace

void WriteSummary(const StatementSummary& summary, std::ostream& out) {
  out << "  " << summary.number << "  " << summary.fund << "  " << summary.activity << "  "
      << TrCount("{1} invoice", "{1} invoices", Count(summary.invoices), {summary.invoices}) << "  "
      << TrCount("{1} beneficiary", "{1} beneficiaries", Count(summary.beneficiaries),
                 {summary.beneficiaries})
      << "  " << summary.total << "\n";
}

}  // namespace talbreno::app
