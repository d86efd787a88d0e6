#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orbalink/Dictionary.h"

// A selection sentence once read: the file, the condition tree and the sort keys.
namespace orbalink {

enum class Operator { kEqual, kNotEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual };

// How a value given with = or # is matched: whole, or as a prefix ("ABC]"), a suffix
// ("[ABC") or a part anywhere inside ("[ABC]").
enum class Match { kWhole, kPrefix, kSuffix, kInside };

struct Comparison {
  Field field;
  Operator op = Operator::kEqual;
  Match match = Match::kWhole;
  // The value without its brackets.
  std::string value;
};

struct Condition {
  enum class Kind { kCompare, kAnd, kOr };
  Kind kind = Kind::kCompare;
  Comparison comparison;
  std::vector<Condition> children;
};

struct SortKey {
  Field field;
  bool descending = false;
};

struct Sentence {
  std::string file;
  // Absent when every item is selected.
  std::unique_ptr<Condition> condition;
  std::vector<SortKey> sortKeys;
};

// Finds what a field name means in a file: an attribute number or a dictionary item. Fails
// for an unknown name.
using FieldResolver =
    std::function<Field(const std::string& file, const std::string& name, std::size_t position)>;

// Reads a sentence; fails with a bad-sentence error naming the problem and its position.
Sentence ParseSentence(const std::string& text, const FieldResolver& resolve);

}  // namespace orbalink
