#include "app/ItemJson.h"

#include "app/ExitCode.h"
#include "app/Translation.h"
#include "data/DynamicArray.h"

namespace talbreno::app {
namespace {

using Json = nlohmann::ordered_json;

// The statement run hands the invoices it selected to the archive generation as one text,
// their keys joined by "|": a key holding one would be read as two invoices. No file's keys
// need it, so it is refused in every file, and the rule stays in one place.
constexpr char kKeyJoin = '|';

// The pieces of text between sep, "" giving one empty piece.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(sep, begin);
    pieces.push_back(text.substr(begin, end == std::string::npos ? end : end - begin));
    if (end == std::string::npos) return pieces;
    begin = end + 1;
  }
}

Json ValueToJson(const std::string& value) {
  const std::vector<std::string> subvalues = Split(value, DynamicArray::kSubvalueMark);
  return subvalues.size() == 1 ? Json(value) : Json(subvalues);
}

Json AttributeToJson(const std::string& attribute) {
  const std::vector<std::string> values = Split(attribute, DynamicArray::kValueMark);
  if (values.size() == 1 && values[0].find(DynamicArray::kSubvalueMark) == std::string::npos) {
    return attribute;
  }
  Json array = Json::array();
  for (const std::string& value : values) array.push_back(ValueToJson(value));
  return array;
}

std::string Joined(const std::vector<std::string>& pieces, char sep) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    text += (i == 0 ? "" : std::string(1, sep)) + pieces[i];
  return text;
}

std::string ValueText(const Json& value, const std::string& where) {
  if (value.is_string()) return value.get<std::string>();
  if (!value.is_array()) throw BadInput(Tr("{1} is neither a text nor an array of texts", {where}));
  std::vector<std::string> subvalues;
  for (const Json& sub : value) {
    if (!sub.is_string()) throw BadInput(Tr("{1} holds a subvalue that is not a text", {where}));
    subvalues.push_back(sub.get<std::string>());
  }
  return Joined(subvalues, DynamicArray::kSubvalueMark);
}

std::string AttributeText(const Json& attribute, const std::string& where) {
  if (attribute.is_string()) return attribute.get<std::string>();
  if (!attribute.is_array()) {
    throw BadInput(Tr("{1} is neither a text nor an array of values", {where}));
  }
  std::vector<std::string> values;
  for (std::size_t v = 0; v < attribute.size(); ++v) {
    values.push_back(ValueText(attribute[v], Tr("{1} value {2}", {where, std::to_string(v + 1)})));
  }
  return Joined(values, DynamicArray::kValueMark);
}

std::string Text(const Json& object, const char* member) {
  const auto found = object.find(member);
  if (found == object.end()) throw BadInput(Tr("no \"{1}\" member", {member}));
  if (!found->is_string()) throw BadInput(Tr("\"{1}\" is not a text", {member}));
  if (found->get<std::string>().empty()) throw BadInput(Tr("\"{1}\" is empty", {member}));
  return found->get<std::string>();
}

}  // namespace

Json ItemToJson(const JsonItem& item) {
  Json attributes = Json::array();
  if (!item.text.empty()) {
    for (const std::string& attribute : Split(item.text, DynamicArray::kAttributeMark)) {
      attributes.push_back(AttributeToJson(attribute));
    }
  }
  return Json{{"file", item.file}, {"key", item.key}, {"attributes", attributes}};
}

JsonItem ItemFromJson(const std::string& line) {
  Json object;
  try {
    object = Json::parse(line);
  } catch (const nlohmann::json::exception& error) {
    // Not only a parse error: a number too large for a double ("1e999") is out of range, and
    // is the line's fault all the same.
    throw BadInput(Tr("not JSON: {1}", {error.what()}));
  }
  if (!object.is_object()) throw BadInput(Tr("not a JSON object"));
  for (const auto& member : object.items()) {
    if (member.key() != "file" && member.key() != "key" && member.key() != "attributes") {
      throw BadInput(Tr("unknown member \"{1}\" (expected file, key, attributes)", {member.key()}));
    }
  }
  JsonItem item{Text(object, "file"), Text(object, "key"), ""};
  if (item.key.find(kKeyJoin) != std::string::npos) {
    throw BadInput(Tr("key \"{1}\" holds \"|\", which the statement run uses to join invoice keys",
                      {item.key}));
  }
  const auto attributes = object.find("attributes");
  if (attributes == object.end()) throw BadInput(Tr("no \"{1}\" member", {"attributes"}));
  if (!attributes->is_array()) throw BadInput(Tr("\"attributes\" is not an array"));
  std::vector<std::string> texts;
  for (std::size_t a = 0; a < attributes->size(); ++a) {
    texts.push_back(AttributeText((*attributes)[a], Tr("attribute {1}", {std::to_string(a + 1)})));
  }
  item.text = Joined(texts, DynamicArray::kAttributeMark);
  return item;
}

}  // namespace talbreno::app
