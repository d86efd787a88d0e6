#include "data/StatementSummary.h"

#include <algorithm>
#include <regex>
#include <string_view>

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
  // Cell by cell in row order, as views of the record's text: a host counts every statement
  // it prints, and a statement has thousands of cells, which are not copied to be looked at.
  const std::string& text = record.Value();
  constexpr char kRowOrCell[] = {DynamicArray::kAttributeMark, DynamicArray::kValueMark, '\0'};
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = std::min(text.find_first_of(kRowOrCell, begin), text.size());
    const std::string_view cell(text.data() + begin, end - begin);
    begin = end + 1;
    // The patterns are tried only on the cells that can hold them.
    std::string whole;
    std::smatch found;
    const auto search = [&](const std::regex& pattern) {
      whole.assign(cell);
      return std::regex_search(whole, found, pattern);
    };
    if (summary.invoices.empty() && cell.find(kCountsWord) != std::string_view::npos &&
        search(counts)) {
      summary.invoices = found[1];
      summary.beneficiaries = found[2];
    } else if (summary.total.empty() && cell.starts_with(kAmountWord) && search(amount)) {
      summary.total = found[1];
    }
  }
  return summary;
}

}  // namespace talbreno
