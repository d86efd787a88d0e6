/*
 * Splits archive keys into codes, period and number, and decides whether a statement belongs to a
 * filter's entity, activity, period and funds. It decides either from the key or from the identity
 * attribute of the record. The codes before the period are entity, activity and fund run together.
 * The activity is therefore whatever lies between a known entity prefix and a known fund suffix.
 */
#include "data/StatementKey.h"

#include <algorithm>

#include "data/ArchiveLayout.h"

namespace talbreno {
namespace {

constexpr std::size_t kNumberDigits = 6;
constexpr std::size_t kPeriodDigits = 6;

bool AllDigits(const std::string& text) {
  return text.find_first_not_of("0123456789") == std::string::npos;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::optional<ArchiveKey> ArchiveKey::Split(const std::string& key) {
  if (key.size() < kPeriodDigits + kNumberDigits) return std::nullopt;
  // The last twelve characters are the period and the number. "E1ACTF1" followed by "123456" and
  // "000042" gives codes "E1ACTF1", period "123456" and number "000042".
  const std::size_t periodAt = key.size() - kNumberDigits - kPeriodDigits;
  ArchiveKey parts{key.substr(0, periodAt), key.substr(periodAt, kPeriodDigits),
                   key.substr(key.size() - kNumberDigits)};
  if (!AllDigits(parts.period) || !AllDigits(parts.number)) return std::nullopt;
  return parts;
}

std::optional<std::string> ArchiveKey::ActivityOf(const std::string& entity,
                                                  const std::string& fund) const {
  // The codes must be long enough to hold both the entity and the fund. With codes "E1ACTF1",
  // entity "E1" and fund "F1", the part between them is "ACT"; when the codes are exactly entity
  // plus fund, the activity is "".
  if (fund.empty() || codes.size() < entity.size() + fund.size()) return std::nullopt;
  if (codes.compare(0, entity.size(), entity) != 0 || !EndsWith(codes, fund)) return std::nullopt;
  return codes.substr(entity.size(), codes.size() - entity.size() - fund.size());
}

std::string StatementNumberOf(const std::string& key) {
  // A key shorter than six characters is returned whole.
  return key.size() < kNumberDigits ? key : key.substr(key.size() - kNumberDigits);
}

bool StatementKeyFilter::Matches(const std::string& key) const {
  const std::optional<ArchiveKey> parts = ArchiveKey::Split(key);
  if (!parts || parts->period != period) return false;
  return std::any_of(funds.begin(), funds.end(), [&](const std::string& fund) {
    const std::optional<std::string> act = parts->ActivityOf(entity, fund);
    // An empty filter activity accepts any non-empty activity; a set one must match exactly. The
    // key matches if any fund yields an accepted activity.
    return act && (activity.empty() ? !act->empty() : *act == activity);
  });
}

bool StatementKeyFilter::MatchesRecord(const DynamicArray& record) const {
  const std::string ownEntity = record.Value(1, archiveidentity::kEntity);
  // A record whose identity attribute carries no entity is not checked further here and passes.
  if (ownEntity.empty()) return true;
  const std::string ownActivity = record.Value(1, archiveidentity::kActivity);
  if (ownEntity != entity || record.Value(1, archiveidentity::kPeriod) != period) return false;
  if (activity.empty() ? ownActivity.empty() : ownActivity != activity) return false;
  return std::find(funds.begin(), funds.end(), record.Value(1, archiveidentity::kFund)) !=
         funds.end();
}

}  // namespace talbreno
