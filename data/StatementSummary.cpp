#include "data/StatementSummary.h"

#include <regex>

#include "data/StatementKey.h"

namespace talbreno {
namespace {

constexpr std::size_t kNumberDigits = 6;
constexpr std::size_t kPeriodDigits = 6;
constexpr const char* kCountsWord = "comprend ";
constexpr const char* kAmountWord = "Montant : ";

// The key is the entity, the activity, the fund, the period and the number, run together:
// the fund is the run's fund the key holds just before its period.
void SplitKey(const std::string& key, const std::string& entity,
              const std::vector<std::string>& funds, StatementSummary& summary) {
  summary.number = StatementNumberOf(key);
  if (key.size() < entity.size() + kNumberDigits + kPeriodDigits) return;
  const std::string head = key.substr(0, key.size() - kNumberDigits - kPeriodDigits);
  for (const std::string& fund : funds) {
    if (fund.empty() || head.size() < entity.size() + fund.size()) continue;
    if (head.compare(head.size() - fund.size(), fund.size(), fund) != 0) continue;
    summary.fund = fund;
    summary.activity = head.substr(entity.size(), head.size() - entity.size() - fund.size());
    return;
  }
}

}  // namespace

StatementSummary Summarise(const std::string& key, const DynamicArray& record,
                           const std::string& entity, const std::vector<std::string>& funds) {
  StatementSummary summary;
  SplitKey(key, entity, funds, summary);
  static const std::regex counts(R"(comprend (\d+) factures? pour (\d+) bénéficiaires?)");
  static const std::regex amount(R"(^Montant : (.+)$)");
  // The amount is in the header and the counts in the closing: each is looked for from its
  // end of the record, so that a statement of thousands of rows is not read cell by cell
  // each time a host counts it.
  const long rows = record.DCount();
  for (long row = 1; row <= rows && summary.total.empty(); ++row) {
    for (long cell = 1; cell <= record.DCount(row) && summary.total.empty(); ++cell) {
      const std::string text = record.Value(row, cell);
      std::smatch found;
      if (text.rfind(kAmountWord, 0) == 0 && std::regex_search(text, found, amount)) {
        summary.total = found[1];
      }
    }
  }
  for (long row = rows; row >= 1 && summary.invoices.empty(); --row) {
    for (long cell = 1; cell <= record.DCount(row) && summary.invoices.empty(); ++cell) {
      const std::string text = record.Value(row, cell);
      std::smatch found;
      if (text.find(kCountsWord) != std::string::npos && std::regex_search(text, found, counts)) {
        summary.invoices = found[1];
        summary.beneficiaries = found[2];
      }
    }
  }
  return summary;
}

}  // namespace talbreno
