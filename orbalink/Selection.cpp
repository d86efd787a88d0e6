#include "orbalink/Selection.h"

#include <algorithm>
#include <unordered_set>

#include "data/DynamicArray.h"
#include "orbalink/Compare.h"
#include "orbalink/Items.h"
#include "orbalink/Plan.h"

namespace orbalink {
namespace {

using talbreno::DynamicArray;

// An attribute becomes one value of the answer: its own value marks go down one level so
// that it stays one value.
std::string AsOneValue(std::string_view attribute) {
  std::string value(attribute);
  std::replace(value.begin(), value.end(), DynamicArray::kValueMark, DynamicArray::kSubvalueMark);
  return value;
}

std::string FirstValue(std::string_view key, std::string_view body, long attribute) {
  return std::string(AttributeValues(key, body, attribute).front());
}

}  // namespace

void Selection::Keep(const Sentence& sentence, const std::vector<long>& wanted,
                     std::string_view key, std::string_view body, std::vector<Row>& rows) const {
  if (sentence.condition && !Holds(*sentence.condition, key, body)) return;
  Row row{std::string(key), {}, {}};
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (i > 0) row.answer += DynamicArray::kValueMark;
    row.answer += wanted[i] == 0 ? row.key : AsOneValue(AttributeText(body, wanted[i]));
  }
  for (const SortKey& sortKey : sentence.sortKeys) {
    row.sortValues.push_back(FirstValue(key, body, sortKey.field.attribute));
  }
  rows.push_back(std::move(row));
}

std::string Selection::Run(const Sentence& sentence, const std::vector<long>& wanted) {
  std::vector<Row> rows;
  Planner planner(connection_, file_, indexed_);
  std::optional<std::vector<Range>> ranges;
  if (sentence.condition) ranges = planner.Plan(*sentence.condition);
  if (ranges) {
    // An item may sit in several ranges (several values, or ORed criteria): keep it once.
    std::unordered_set<std::string> seen;
    planner.Visit(*ranges, [&](std::string_view key, std::string_view body) {
      if (seen.emplace(key).second) Keep(sentence, wanted, key, body, rows);
    });
  } else {
    planner.Visit({Range{}}, [&](std::string_view key, std::string_view body) {
      Keep(sentence, wanted, key, body, rows);
    });
  }
  // The key is always the last sort key, so that equal sort values come out the same way
  // every time.
  std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    for (std::size_t i = 0; i < sentence.sortKeys.size(); ++i) {
      const SortKey& sortKey = sentence.sortKeys[i];
      int order = SortOrder(a.sortValues[i], b.sortValues[i], sortKey.field.justification);
      if (sortKey.descending) order = -order;
      if (order != 0) return order < 0;
    }
    return a.key < b.key;
  });
  std::string answer;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) answer += DynamicArray::kAttributeMark;
    answer += rows[i].answer;
  }
  return answer;
}

}  // namespace orbalink
