#include "app/StatementSummary.h"

namespace talbreno::app {

void WriteSummary(const StatementSummary& summary, std::ostream& out) {
  out << "  " << summary.number << "  " << summary.fund << "  " << summary.activity << "  "
      << summary.invoices << " invoices  " << summary.beneficiaries << " beneficiaries  "
      << summary.total << "\n";
}

}  // namespace talbreno::app
