#pragma once

#include <optional>
#include <string>

// Dictionaries: the file "DICT name" describes the fields of the file "name", one item per
// field, keyed by the field's name. An attribute definition item holds
//   1  type: "A" or "D" (any other type is not a field the selection can use)
//   2  attribute number, 0 being the key
//   3  heading (free text, not used here)
//   9  justification: "L" (text, the default when empty) or "R" (numbers compare as numbers)
//   10 display width (free text, not used here)
//   11 "I" when the attribute is indexed, empty otherwise
namespace orbalink {

enum class Justification { kLeft, kRight };

struct Field {
  long attribute = 0;
  Justification justification = Justification::kLeft;
  bool indexed = false;
};

std::string DictionaryName(const std::string& file);
// The data file a dictionary describes, or nothing when name is not a dictionary's.
std::optional<std::string> DescribedFile(const std::string& name);

// The dictionary item text describing field.
std::string DictionaryItem(const Field& field);

// The field an item describes; nothing when the item is not an attribute definition. A
// definition whose attribute number, justification or index flag is malformed fails,
// naming the item and the attribute at fault.
std::optional<Field> ParseDictionaryItem(const std::string& file, const std::string& name,
                                         const std::string& body);

// A field named by its attribute number ("0", "10"): left-justified, not indexed.
std::optional<long> AttributeNumber(const std::string& text);

}  // namespace orbalink
