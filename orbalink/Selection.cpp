#include "orbalink/Selection.h"

#include <algorithm>

#include "data/DynamicArray.h"
#include "orbalink/Compare.h"
#include "orbalink/Items.h"
#include "orbalink/Plan.h"

namespace orbalink {
namespace {

using talbreno::DynamicArray;

// The items kept for the answer, until they are sorted. Their texts are held in one buffer,
// each row a few places in it: a month's selection is some hundred thousand invoices, and
// strings of their own for each would cost more in allocating and freeing than the selection.
class KeptRows {
 public:
  KeptRows(const Sentence& sentence, const std::vector<long>& wanted)
      : sentence_(sentence), wanted_(wanted) {}

  void Keep(std::string_view key, std::string_view body) {
    if (sentence_.condition && !Holds(*sentence_.condition, key, body)) return;
    Row row;
    row.key = Add(key);
    const std::size_t answerStart = text_.size();
    for (std::size_t i = 0; i < wanted_.size(); ++i) {
      if (i > 0) text_ += DynamicArray::kValueMark;
      AddAsOneValue(wanted_[i] == 0 ? key : AttributeText(body, wanted_[i]));
    }
    row.answer = {answerStart, text_.size() - answerStart};
    for (const SortKey& sortKey : sentence_.sortKeys) {
      sortPlaces_.push_back(Add(AttributeValues(key, body, sortKey.field.attribute).front()));
    }
    rows_.push_back(row);
  }

  // The answer: the rows' answers in the sentence's order, one attribute each.
  std::string Sorted() const {
    const std::vector<SortValue> values = SortValues();
    const std::size_t keys = sentence_.sortKeys.size();
    std::vector<std::size_t> order(rows_.size());
    for (std::size_t r = 0; r < order.size(); ++r) order[r] = r;
    // The key is always the last sort key, so that equal sort values come out the same way
    // every time.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      for (std::size_t i = 0; i < keys; ++i) {
        const SortKey& sortKey = sentence_.sortKeys[i];
        int sign =
            SortOrder(values[a * keys + i], values[b * keys + i], sortKey.field.justification);
        if (sortKey.descending) sign = -sign;
        if (sign != 0) return sign < 0;
      }
      return View(rows_[a].key) < View(rows_[b].key);
    });
    // An item may sit in several ranges (several values, or ORed criteria) and be kept more
    // than once: its rows are alike and sorted together, and the answer names it once.
    std::string answer;
    for (std::size_t r = 0; r < order.size(); ++r) {
      const Row& row = rows_[order[r]];
      if (r > 0 && View(row.key) == View(rows_[order[r - 1]].key)) continue;
      if (r > 0) answer += DynamicArray::kAttributeMark;
      answer += View(row.answer);
    }
    return answer;
  }

 private:
  struct Place {
    std::size_t start = 0;
    std::size_t size = 0;
  };
  struct Row {
    Place key;
    Place answer;
  };

  Place Add(std::string_view piece) {
    const Place place{text_.size(), piece.size()};
    text_ += piece;
    return place;
  }

  // An attribute becomes one value of the answer: its own value marks go down one level so
  // that it stays one value.
  void AddAsOneValue(std::string_view attribute) {
    const std::size_t start = text_.size();
    text_ += attribute;
    std::replace(text_.begin() + static_cast<std::ptrdiff_t>(start), text_.end(),
                 DynamicArray::kValueMark, DynamicArray::kSubvalueMark);
  }

  std::string_view View(Place place) const {
    return std::string_view(text_).substr(place.start, place.size);
  }

  // Made once the buffer no longer grows, as they look into it.
  std::vector<SortValue> SortValues() const {
    std::vector<SortValue> values;
    values.reserve(sortPlaces_.size());
    const std::size_t keys = sentence_.sortKeys.size();
    for (std::size_t i = 0; i < sortPlaces_.size(); ++i) {
      values.push_back(
          ForSorting(View(sortPlaces_[i]), sentence_.sortKeys[i % keys].field.justification));
    }
    return values;
  }

  const Sentence& sentence_;
  const std::vector<long>& wanted_;
  std::string text_;
  std::vector<Row> rows_;
  std::vector<Place> sortPlaces_;  // each row's sort values, the sentence's sort keys in turn
};

}  // namespace

std::string Selection::Run(const Sentence& sentence, const std::vector<long>& wanted) {
  KeptRows rows(sentence, wanted);
  Planner planner(connection_, file_, indexed_);
  std::optional<std::vector<Range>> ranges;
  if (sentence.condition) ranges = planner.Plan(*sentence.condition);
  planner.Visit(ranges ? *ranges : std::vector<Range>{Range{}},
                [&](std::string_view key, std::string_view body) { rows.Keep(key, body); });
  return rows.Sorted();
}

}  // namespace orbalink
