#include "app/StatementSummary.h"
#include "app/Translation.h"

namespace talbreno::app {

void WriteSummary(const StatementSummary& summary, std::ostream& out) {
  out << "  " << summary.number << "  " << summary.fund << "  " << summary.activity << "  "
      << Tr("{1} invoices", {summary.invoices}) << "  "
      << Tr("{1} beneficiaries", {summary.beneficiaries}) << "  " << summary.total << "\n";
}

}  // namespace talbreno::app
