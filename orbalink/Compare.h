#pragma once

#include <string_view>

#include "orbalink/Sentence.h"

// How values compare in criteria and sorts. Left-justified fields compare as text, byte by
// byte (the order of the characters in UTF-8); right-justified fields compare as numbers
// when both sides are numbers.
namespace orbalink {

// Whether an item, given by key and body, meets the condition. A comparison on a multi-valued
// attribute holds when any of its values meets it.
bool Holds(const Condition& condition, std::string_view key, std::string_view body);

bool Holds(const Comparison& comparison, std::string_view value);

// A strict weak order for sorting: on a right-justified field numbers come first, in
// numeric order, then the other texts in text order.
int SortOrder(std::string_view a, std::string_view b, Justification justification);

// A value made ready for the many comparisons of a sort: whether it is a number, and which,
// found once rather than at each comparison.
struct SortValue {
  std::string_view text;
  bool number = false;
  double value = 0;
};
SortValue ForSorting(std::string_view text, Justification justification);
// The same order as SortOrder on the two texts.
int SortOrder(const SortValue& a, const SortValue& b, Justification justification);

// True when text is a plain decimal number: optional sign, digits, optional decimal point.
bool IsNumber(std::string_view text);

}  // namespace orbalink
