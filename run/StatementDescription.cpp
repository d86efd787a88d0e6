/*
 * Describes a run's document from the archive keys it printed. Each key is split; keys that cannot
 * be split are ignored. The numbers become the title and keywords, and the distinct fund and
 * activity pairs plus the period become the subject. The period's last day at midnight UTC becomes
 * the date. The period comes from the last valid key and falls back to the request's.
 */
#include "run/StatementDescription.h"

#include <algorithm>
#include <chrono>

#include "data/StatementKey.h"

namespace talbreno::run {
namespace {

// Midnight UTC of the period's last day; none for a period that is not "yyyymm".
std::optional<std::int64_t> PeriodEnd(const std::string& period) {
  // Six digits are checked first, so the stoi calls below cannot throw.
  if (period.size() != 6 || !std::all_of(period.begin(), period.end(), ::isdigit)) {
    return std::nullopt;
  }
  using namespace std::chrono;
  // For "200202" this is 28 February 2002. Month 13 fails ok() and gives no date.
  const year_month_day_last last{year{std::stoi(period.substr(0, 4))} /
                                 month{static_cast<unsigned>(std::stoi(period.substr(4)))} /
                                 std::chrono::last};
  if (!last.ok()) return std::nullopt;
  // Whole seconds from the epoch to that midnight.
  return sys_days{last}.time_since_epoch() / seconds{1};
}

// "CRAMNE AM" for a key of one of the request's funds.
std::string FundAndActivity(const ArchiveKey& key, const Request& request) {
  // The first of the request's funds that matches the key gives "fund activity". With no match,
  // the key's raw codes are used.
  for (const std::string& fund : request.funds) {
    if (const auto activity = key.ActivityOf(request.entity, fund)) return fund + " " + *activity;
  }
  return key.codes;
}

}  // namespace

DocumentDescription DescribeStatements(const std::vector<std::string>& keys, const Request& request,
                                       const std::string& departement) {
  DocumentDescription description;
  description.author = departement;
  std::vector<std::string> numbers, parts;
  std::string period = request.period;
  for (const std::string& text : keys) {
    const auto key = ArchiveKey::Split(text);
    // An unsplittable key adds neither a number, a part nor a period.
    if (!key) continue;
    numbers.push_back(key->number);
    period = key->period;
    const std::string part = FundAndActivity(*key, request);
    // Duplicate parts are dropped, and the first-seen order is kept.
    if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
  }
  for (const std::string& number : numbers) {
    description.keywords += (description.keywords.empty() ? "" : " ") + number;
  }
  // For keys numbered 12, 13 and 14 the title is "Bordereaux 12 à 14" and the keywords are "12 13
  // 14". With no valid key there is no title.
  if (numbers.size() == 1) description.title = "Bordereau " + numbers.front();
  if (numbers.size() > 1) {
    description.title = "Bordereaux " + numbers.front() + " à " + numbers.back();
  }
  for (const std::string& part : parts) {
    description.subject += (description.subject.empty() ? "" : ", ") + part;
  }
  // With period "200206" and one part "CRAMNE AM", the subject is "CRAMNE AM - période 06/2002".
  if (period.size() == 6) {
    description.subject += (parts.empty() ? "" : " - ") + std::string("période ") +
                           period.substr(4) + "/" + period.substr(0, 4);
  }
  description.date = PeriodEnd(period);
  return description;
}

}  // namespace talbreno::run
