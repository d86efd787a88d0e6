#include "data/StatementKey.h"

#include <algorithm>
#include <cctype>

namespace talbreno {
namespace {

constexpr std::size_t kNumberDigits = 6;

bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string StatementNumberOf(const std::string& key) {
  return key.size() < kNumberDigits ? key : key.substr(key.size() - kNumberDigits);
}

bool StatementKeyFilter::Matches(const std::string& key) const {
  if (key.size() < entity.size() + period.size() + kNumberDigits) return false;
  if (key.compare(0, entity.size(), entity) != 0) return false;
  if (!AllDigits(StatementNumberOf(key))) return false;
  const std::string head = key.substr(0, key.size() - kNumberDigits);
  if (!EndsWith(head, period)) return false;
  const std::string codes = head.substr(0, head.size() - period.size());
  for (const std::string& fund : funds) {
    if (fund.empty() || codes.size() < entity.size() + fund.size() || !EndsWith(codes, fund)) {
      continue;
    }
    const std::string act = codes.substr(entity.size(), codes.size() - entity.size() - fund.size());
    if (activity.empty() ? !act.empty() : act == activity) return true;
  }
  return false;
}

}  // namespace talbreno
