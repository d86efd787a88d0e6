/*
 * Writes a parsed selection sentence back out as SSELECT text for the parser's round trip, and
 * compares two parsed sentences. SentenceText writes the file, then the condition tree through the
 * recursive ConditionText, then each sort key as BY or BY.DSND. A value that cannot be quoted
 * anywhere in the tree leaves the whole result empty. SameSentence and SameCondition compare
 * structure and order exactly, so the same criteria in another order count as a different
 * sentence.
 */
#include "fuzz/SentenceText.h"

namespace talbreno::fuzz {
namespace {

using orbalink::Condition;
using orbalink::Field;
using orbalink::Match;
using orbalink::Operator;

std::string FieldText(const Field& field) {
  // Attribute 2 when indexed, or attribute 12 when right-justified, is written by its dictionary
  // name; any other field is written by number, so an unindexed attribute 2 is written as "2".
  if (field.attribute == 2 && field.indexed) return "NOM";
  if (field.attribute == 12 && field.justification == orbalink::Justification::kRight) {
    return "MONTANT";
  }
  return std::to_string(field.attribute);
}

const char* OperatorText(Operator op) {
  switch (op) {
    case Operator::kEqual:
      return "=";
    case Operator::kNotEqual:
      return "#";
    case Operator::kLess:
      return "<";
    case Operator::kLessOrEqual:
      return "<=";
    case Operator::kGreater:
      return ">";
    case Operator::kGreaterOrEqual:
      return ">=";
  }
  // Reached only for an operator value outside the six listed enumerators.
  return "?";
}

std::optional<std::string> ValueText(const orbalink::Comparison& comparison) {
  // The match kind becomes brackets around the value: for abc, kPrefix gives "abc]", kSuffix gives
  // "[abc" and kInside gives "[abc]".
  const bool leading = comparison.match == Match::kSuffix || comparison.match == Match::kInside;
  const bool trailing = comparison.match == Match::kPrefix || comparison.match == Match::kInside;
  const std::string value = (leading ? "[" : "") + comparison.value + (trailing ? "]" : "");
  // Double quotes are tried first; a value holding a double quote goes in single quotes, so a"b is
  // written as 'a"b'.
  if (value.find('"') == std::string::npos) return "\"" + value + "\"";
  if (value.find('\'') == std::string::npos) return "'" + value + "'";
  return std::nullopt;
}

// A criterion of a combined condition needs parentheses only where the sentence would read
// it otherwise: an OR inside an AND, or a combination of the same connective, which only
// parentheses make. So the text nests no deeper than the sentence it came from.
bool NeedsParentheses(const Condition& child, Condition::Kind parent) {
  if (child.kind == Condition::Kind::kCompare) return false;
  return child.kind == parent || child.kind == Condition::Kind::kOr;
}

std::optional<std::string> ConditionText(const Condition& condition) {
  if (condition.kind == Condition::Kind::kCompare) {
    const auto value = ValueText(condition.comparison);
    if (!value) return std::nullopt;
    return "WITH " + FieldText(condition.comparison.field) + " " +
           OperatorText(condition.comparison.op) + " " + *value;
  }
  // Every combined kind other than kAnd is written as OR.
  const char* connective = condition.kind == Condition::Kind::kAnd ? " AND " : " OR ";
  std::string text;
  for (std::size_t i = 0; i < condition.children.size(); ++i) {
    const Condition& child = condition.children[i];
    const auto inner = ConditionText(child);
    // A leaf that cannot be quoted makes the whole combination unwritable, and the empty result
    // propagates up to SentenceText.
    if (!inner) return std::nullopt;
    text += i == 0 ? "" : connective;
    text += NeedsParentheses(child, condition.kind) ? "(" + *inner + ")" : *inner;
  }
  return text;
}

bool SameField(const Field& a, const Field& b) {
  return a.attribute == b.attribute && a.justification == b.justification && a.indexed == b.indexed;
}

bool SameCondition(const Condition& a, const Condition& b) {
  // Comparing the child counts first lets the loop below index b.children within a's bounds.
  if (a.kind != b.kind || a.children.size() != b.children.size()) return false;
  if (a.kind == Condition::Kind::kCompare) {
    return SameField(a.comparison.field, b.comparison.field) &&
           a.comparison.op == b.comparison.op && a.comparison.match == b.comparison.match &&
           a.comparison.value == b.comparison.value;
  }
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (!SameCondition(a.children[i], b.children[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> SentenceText(const orbalink::Sentence& sentence) {
  if (sentence.file == "DICT") return std::nullopt;
  std::string text = "SSELECT " + sentence.file;
  if (sentence.condition) {
    const auto condition = ConditionText(*sentence.condition);
    if (!condition) return std::nullopt;
    text += " " + *condition;
  }
  for (const orbalink::SortKey& key : sentence.sortKeys) {
    // Sort keys keep their order: an ascending key on indexed attribute 2 followed by a descending
    // key on attribute 5 appends " BY NOM BY.DSND 5".
    text += (key.descending ? " BY.DSND " : " BY ") + FieldText(key.field);
  }
  return text;
}

bool SameSentence(const orbalink::Sentence& a, const orbalink::Sentence& b) {
  if (a.file != b.file || a.sortKeys.size() != b.sortKeys.size()) return false;
  for (std::size_t i = 0; i < a.sortKeys.size(); ++i) {
    if (!SameField(a.sortKeys[i].field, b.sortKeys[i].field) ||
        a.sortKeys[i].descending != b.sortKeys[i].descending) {
      return false;
    }
  }
  // An absent condition equals only another absent one; two present conditions go to the
  // structural comparison.
  if (!a.condition || !b.condition) return !a.condition && !b.condition;
  return SameCondition(*a.condition, *b.condition);
}

}  // namespace talbreno::fuzz
