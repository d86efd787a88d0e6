#include "orbalink/Plan.h"

#include <algorithm>
#include <limits>

#include "orbalink/Compare.h"
#include "orbalink/Indexes.h"

namespace orbalink {
namespace {

// The smallest text greater than every text that starts with prefix; nothing when there is
// none (a prefix of 0xFF bytes only, or empty).
std::optional<std::string> PrefixEnd(std::string prefix) {
  while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xFF) prefix.pop_back();
  if (prefix.empty()) return std::nullopt;
  prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
  return prefix;
}

// Keys are the items table's own order; other attributes are read from the entries table.
// ?1 file, ?2 low, ?3 high, ?4 attribute, ?5 cap.
std::string RangeSql(const Range& range, bool counting) {
  const bool onKey = range.attribute == 0;
  const std::string column = onKey ? "key" : "e.value";
  std::string sql = counting ? "SELECT count(*) FROM (SELECT 1 FROM " : "SELECT ";
  if (!counting) sql += onKey ? "key, body FROM " : "e.key, i.body FROM ";
  sql += onKey ? "items WHERE file = ?1"
               : (counting ? "entries e"
                           : "entries e JOIN items i ON i.file = e.file AND i.key = e.key") +
                     std::string(" WHERE e.file = ?1 AND e.attribute = ?4");
  if (range.low) sql += " AND " + column + (range.low->inclusive ? " >= ?2" : " > ?2");
  if (range.high) sql += " AND " + column + (range.high->inclusive ? " <= ?3" : " < ?3");
  if (counting) sql += " LIMIT ?5) AS counted";
  return sql;
}

// The keys of an index range's entries, in the index's order.
std::string KeysSql(const Range& range) {
  std::string sql = "SELECT key FROM entries WHERE file = ?1 AND attribute = ?4";
  if (range.low) sql += range.low->inclusive ? " AND value >= ?2" : " AND value > ?2";
  if (range.high) sql += range.high->inclusive ? " AND value <= ?3" : " AND value < ?3";
  return sql + " ORDER BY value, key";
}

void BindRange(sql::Statement& statement, std::int64_t file, const Range& range) {
  statement.Bind(1, file);
  // Keys are text, index values blobs: each must be compared with its own kind.
  auto bind = [&](int index, const std::string& value) {
    if (range.attribute == 0) {
      statement.Bind(index, std::string_view(value));
    } else {
      statement.BindBlob(index, value);
    }
  };
  if (range.low) bind(2, range.low->value);
  if (range.high) bind(3, range.high->value);
  if (range.attribute != 0) statement.Bind(4, std::int64_t{range.attribute});
}

// An entry holds the first kIndexedBytes bytes of a value (orbalink/Indexes.h). A bound longer
// than that is cut there and taken inclusive: cutting keeps the order (a value at or past a
// bound is cut at or past the cut bound), so the range holds every value it held, and the
// selection drops the items found whose whole value is outside it.
Range CutToTheIndex(Range range) {
  if (range.attribute == 0) return range;
  for (std::optional<Bound>* bound : {&range.low, &range.high}) {
    if (*bound && (*bound)->value.size() > kIndexedBytes) {
      (*bound)->value.resize(kIndexedBytes);
      (*bound)->inclusive = true;
    }
  }
  return range;
}

bool OnlyEqualities(const std::vector<Range>& ranges) {
  return std::all_of(ranges.begin(), ranges.end(), [](const Range& range) {
    return range.low && range.high && range.low->value == range.high->value;
  });
}

void CollectAnd(const Condition& condition, std::vector<const Condition*>& terms) {
  if (condition.kind != Condition::Kind::kAnd) {
    terms.push_back(&condition);
    return;
  }
  for (const Condition& child : condition.children) CollectAnd(child, terms);
}

}  // namespace

std::optional<std::vector<Range>> Planner::PlanComparison(const Comparison& comparison) const {
  const long attribute = comparison.field.attribute;
  const bool indexed =
      attribute == 0 || std::find(indexed_.begin(), indexed_.end(), attribute) != indexed_.end();
  // An index holds values in text order: a right-justified field compared with a number
  // follows numeric order, which the index cannot give.
  const bool textual =
      comparison.field.justification == Justification::kLeft || !IsNumber(comparison.value);
  if (!indexed || !textual) return std::nullopt;
  Range range{attribute, std::nullopt, std::nullopt};
  const Bound at{comparison.value, true};
  const Bound before{comparison.value, false};
  switch (comparison.op) {
    case Operator::kEqual:
      if (comparison.match == Match::kWhole) {
        range.low = range.high = at;
      } else if (comparison.match == Match::kPrefix) {
        range.low = at;
        if (auto end = PrefixEnd(comparison.value)) range.high = Bound{*end, false};
      } else {
        return std::nullopt;
      }
      break;
    case Operator::kNotEqual:
      return std::nullopt;
    case Operator::kLess:
      range.high = before;
      break;
    case Operator::kLessOrEqual:
      range.high = at;
      break;
    case Operator::kGreater:
      range.low = before;
      break;
    case Operator::kGreaterOrEqual:
      range.low = at;
      break;
  }
  return std::vector<Range>{CutToTheIndex(std::move(range))};
}

// Of the terms that an index can narrow, the one whose ranges hold the fewest entries; the
// counts stop at the best so far, so a poor term costs little.
std::optional<std::vector<Range>> Planner::PlanAll(const Condition& condition) {
  std::vector<const Condition*> terms;
  CollectAnd(condition, terms);
  std::vector<std::vector<Range>> plans;
  for (const Condition* term : terms) {
    if (auto plan = Plan(*term)) plans.push_back(std::move(*plan));
  }
  if (plans.empty()) return std::nullopt;
  std::stable_sort(plans.begin(), plans.end(), [](const auto& a, const auto& b) {
    return OnlyEqualities(a) > OnlyEqualities(b);
  });
  std::size_t best = 0;
  std::int64_t bestCount = plans.size() == 1 ? 0 : Count(plans[0], -1);
  for (std::size_t i = 1; i < plans.size(); ++i) {
    const std::int64_t count = Count(plans[i], bestCount);
    if (count < bestCount) {
      best = i;
      bestCount = count;
    }
  }
  return std::move(plans[best]);
}

std::optional<std::vector<Range>> Planner::Plan(const Condition& condition) {
  switch (condition.kind) {
    case Condition::Kind::kCompare:
      return PlanComparison(condition.comparison);
    case Condition::Kind::kAnd:
      return PlanAll(condition);
    case Condition::Kind::kOr:
      break;
  }
  // Either side may select an item: both must be narrowed, and their ranges add up.
  std::vector<Range> ranges;
  for (const Condition& child : condition.children) {
    auto plan = Plan(child);
    if (!plan) return std::nullopt;
    ranges.insert(ranges.end(), plan->begin(), plan->end());
  }
  return ranges;
}

std::int64_t Planner::Count(const std::vector<Range>& ranges, std::int64_t cap) {
  std::int64_t total = 0;
  for (const Range& range : ranges) {
    if (cap >= 0 && total >= cap) break;
    auto count = connection_.Prepared(RangeSql(range, true));
    BindRange(count, file_, range);
    count.Bind(5, cap < 0 ? std::numeric_limits<std::int64_t>::max() : cap - total);
    if (count.Step()) total += count.Integer(0);
  }
  return total;
}

void Planner::Visit(const std::vector<Range>& ranges,
                    const std::function<void(std::string_view, std::string_view)>& visit) {
  for (const Range& range : ranges) {
    if (range.attribute != 0 && connection_.StepsCheaply()) {
      VisitStepping(range, visit);
      continue;
    }
    auto fetch = connection_.Prepared(RangeSql(range, false));
    BindRange(fetch, file_, range);
    while (fetch.Step()) visit(fetch.View(0), fetch.View(1));
  }
}

// An index's entries of one value come in key order, and most ranges are one value (the
// unbilled invoices, say): their items are read by stepping from one to the next rather than
// each found from the root of the table, as a join would find them. Both reads see the same
// state of the store, the entries' read lasting the whole pass.
void Planner::VisitStepping(const Range& range,
                            const std::function<void(std::string_view, std::string_view)>& visit) {
  auto entries = connection_.Prepared(KeysSql(range));
  BindRange(entries, file_, range);
  const sql::SteppingSetAside afterwards(connection_);
  while (entries.Step()) {
    const std::string_view key = entries.View(0);
    if (const std::optional<std::string_view> body = connection_.StepOnto(file_, key)) {
      visit(key, *body);
    }
  }
}

}  // namespace orbalink
