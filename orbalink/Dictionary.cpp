/*
 * Converts between Field values and dictionary item text, and between data file names and their
 * dictionaries' names. DictionaryItem writes the type, attribute number, justification and index
 * flag into a DynamicArray. ParseDictionaryItem reads the same attributes back, so the two
 * round-trip, and it throws kErrBadName on a malformed definition.
 */
#include "orbalink/Dictionary.h"

#include <charconv>

#include "data/DbError.h"
#include "data/DynamicArray.h"

namespace orbalink {
namespace {

constexpr const char* kDictionaryPrefix = "DICT ";
constexpr long kType = 1;
constexpr long kAttribute = 2;
constexpr long kJustification = 9;
constexpr long kIndexed = 11;

[[noreturn]] void Malformed(const std::string& file, const std::string& name, long attribute,
                            const std::string& found, const char* expected) {
  throw talbreno::DbError(talbreno::kErrBadName, DictionaryName(file) + " item \"" + name +
                                                     "\": attribute " + std::to_string(attribute) +
                                                     " \"" + found + "\" is not " + expected);
}

}  // namespace

std::string DictionaryName(const std::string& file) {
  return kDictionaryPrefix + file;
}

std::optional<std::string> DescribedFile(const std::string& name) {
  const std::string prefix = kDictionaryPrefix;
  // A name that is the prefix alone, with no file after it, is not a dictionary's.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  return name.substr(prefix.size());
}

std::optional<long> AttributeNumber(const std::string& text) {
  long number = 0;
  const char* end = text.data() + text.size();
  // At most nine digits keeps the value within even a 32-bit long, so from_chars cannot overflow.
  if (text.empty() || text.size() > 9) return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // from_chars would read "-1". Trailing text such as "12a" leaves stop short of end. Both are
  // refused.
  if (error != std::errc() || stop != end || text[0] == '-' || text[0] == '+') {
    return std::nullopt;
  }
  return number;
}

std::string DictionaryItem(const Field& field) {
  talbreno::DynamicArray item;
  item.SetValue(kType, "A");
  item.SetValue(kAttribute, std::to_string(field.attribute));
  item.SetValue(kJustification, field.justification == Justification::kRight ? "R" : "L");
  item.SetValue(kIndexed, field.indexed ? "I" : "");
  return item.Value();
}

std::optional<Field> ParseDictionaryItem(const std::string& file, const std::string& name,
                                         const std::string& body) {
  const talbreno::DynamicArray item(body);
  const std::string type = item.Value(kType);
  // Type D counts as a field as well as A. Any other type, empty included, yields nothing rather
  // than failing.
  if (type != "A" && type != "D") return std::nullopt;
  Field field;
  const std::string attribute = item.Value(kAttribute);
  const std::optional<long> number = AttributeNumber(attribute);
  if (!number) Malformed(file, name, kAttribute, attribute, "an attribute number");
  field.attribute = *number;
  const std::string justification = item.Value(kJustification);
  // An empty justification keeps the kLeft default.
  if (justification == "R") {
    field.justification = Justification::kRight;
  } else if (!justification.empty() && justification != "L") {
    Malformed(file, name, kJustification, justification, "L or R");
  }
  const std::string indexed = item.Value(kIndexed);
  if (!indexed.empty() && indexed != "I") {
    Malformed(file, name, kIndexed, indexed, "\"I\" or empty");
  }
  field.indexed = indexed == "I";
  return field;
}

}  // namespace orbalink
