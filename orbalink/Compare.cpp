/*
 * Decides whether an item meets a selection condition, and orders values for sorts. Holds walks
 * the And/Or tree of a Condition and gets each compared attribute's values from AttributeValues.
 * Equality goes through Placed, which also does prefix, suffix and inside matches, while ordering
 * operators use CompareValues. The sort helpers keep these rules but put numbers first.
 */
#include "orbalink/Compare.h"

#include <charconv>

#include "orbalink/Items.h"

namespace orbalink {
namespace {

double NumberOf(std::string_view text) {
  // from_chars refuses a leading '+', so it is dropped here. Callers check IsNumber first; on a
  // failed parse number stays 0.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

int Sign(int n) {
  // string_view::compare may return any int; this folds it to -1, 0 or 1.
  return (n > 0) - (n < 0);
}

int CompareValues(std::string_view a, std::string_view b, Justification justification) {
  // On a right-justified field "10" against "9" gives 1 as numbers. "10" against "9a" falls back
  // to text and gives -1.
  if (justification == Justification::kRight && IsNumber(a) && IsNumber(b)) {
    const double x = NumberOf(a);
    const double y = NumberOf(b);
    return (x > y) - (x < y);
  }
  return Sign(a.compare(b));
}

bool Placed(const Comparison& comparison, std::string_view value) {
  switch (comparison.match) {
    case Match::kPrefix:
      return value.starts_with(comparison.value);
    case Match::kSuffix:
      return value.ends_with(comparison.value);
    case Match::kInside:
      return value.find(comparison.value) != std::string_view::npos;
    // A whole match falls through to CompareValues, so on a right-justified field "1.0" equals
    // "1". Prefix, suffix and inside matches compare bytes whatever the justification.
    case Match::kWhole:
      break;
  }
  return CompareValues(value, comparison.value, comparison.field.justification) == 0;
}

}  // namespace

bool IsNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  bool digits = false;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A sign or a point alone has no digit, so "-", "." and "" are not numbers; "+.5" and "3." are.
  return digits;
}

bool Holds(const Comparison& comparison, std::string_view value) {
  switch (comparison.op) {
    case Operator::kEqual:
      return Placed(comparison, value);
    case Operator::kNotEqual:
      return !Placed(comparison, value);
    default:
      break;
  }
  const int order = CompareValues(value, comparison.value, comparison.field.justification);
  switch (comparison.op) {
    case Operator::kLess:
      return order < 0;
    case Operator::kLessOrEqual:
      return order <= 0;
    case Operator::kGreater:
      return order > 0;
    default:
      // Any operator not matched above is taken as greater-or-equal.
      return order >= 0;
  }
}

bool Holds(const Condition& condition, std::string_view key, std::string_view body) {
  switch (condition.kind) {
    case Condition::Kind::kAnd:
      for (const Condition& child : condition.children) {
        if (!Holds(child, key, body)) return false;
      }
      // An And with no children holds; an Or with none does not.
      return true;
    case Condition::Kind::kOr:
      for (const Condition& child : condition.children) {
        if (Holds(child, key, body)) return true;
      }
      return false;
    case Condition::Kind::kCompare:
      break;
  }
  // One matching value is enough. When no values come back, every operator fails, not-equal
  // included.
  for (std::string_view value : AttributeValues(key, body, condition.comparison.field.attribute)) {
    if (Holds(condition.comparison, value)) return true;
  }
  return false;
}

int SortOrder(std::string_view a, std::string_view b, Justification justification) {
  if (justification == Justification::kRight) {
    const bool aNumber = IsNumber(a);
    const bool bNumber = IsNumber(b);
    // On a right-justified field "5" against "abc" gives -1: a number sorts before any non-number,
    // whatever the bytes say.
    if (aNumber != bNumber) return aNumber ? -1 : 1;
  }
  return CompareValues(a, b, justification);
}

SortValue ForSorting(std::string_view text, Justification justification) {
  SortValue sortValue{text};
  if (justification == Justification::kRight && IsNumber(text)) {
    sortValue.number = true;
    sortValue.value = NumberOf(text);
  }
  return sortValue;
}

int SortOrder(const SortValue& a, const SortValue& b, Justification justification) {
  if (justification == Justification::kRight) {
    if (a.number != b.number) return a.number ? -1 : 1;
    if (a.number) return (a.value > b.value) - (a.value < b.value);
  }
  return Sign(a.text.compare(b.text));
}

}  // namespace orbalink
