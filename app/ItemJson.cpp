#include "app/ItemJson.h"

#include <utility>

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

// The length of the UTF-8 sequence starting at text[at], or 0 when it is not one: the strict
// decoding JSON writers apply (no overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) {
    return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0x100u;
  };
  const unsigned lead = byte(0);
  const auto follows = [&](std::size_t k, unsigned low = 0x80, unsigned high = 0xBF) {
    return byte(k) >= low && byte(k) <= high;
  };
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    return follows(1, low, high) && follows(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    return follows(1, low, high) && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

// The JSON escape of a control character, as the JSON library dumps it.
void AppendControl(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
  }
}

// text as a JSON string, escaped as the JSON library dumps it; false when it is not UTF-8.
bool AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    const std::size_t length = Utf8Length(text, at);
    if (length == 0) return false;
    if (length > 1) {
      out.append(text, at, length);
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      AppendControl(out, c);
    } else {
      out += c;
    }
    at += length;
  }
  out += '"';
  return true;
}

// The pieces of text between sep, visited in turn; "" is one empty piece.
template <typename Visit>
void ForEachPiece(std::string_view text, char sep, Visit visit) {
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(sep, begin);
    visit(text.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos) return;
    begin = end + 1;
  }
}

bool AppendValue(std::string& out, std::string_view value) {
  if (value.find(DynamicArray::kSubvalueMark) == std::string_view::npos) {
    return AppendJsonString(out, value);
  }
  bool good = true;
  char before = '[';
  ForEachPiece(value, DynamicArray::kSubvalueMark, [&](std::string_view sub) {
    out += std::exchange(before, ',');
    good = good && AppendJsonString(out, sub);
  });
  out += ']';
  return good;
}

bool AppendAttribute(std::string& out, std::string_view attribute) {
  if (attribute.find(DynamicArray::kValueMark) == std::string_view::npos &&
      attribute.find(DynamicArray::kSubvalueMark) == std::string_view::npos) {
    return AppendJsonString(out, attribute);
  }
  bool good = true;
  char before = '[';
  ForEachPiece(attribute, DynamicArray::kValueMark, [&](std::string_view value) {
    out += std::exchange(before, ',');
    good = good && AppendValue(out, value);
  });
  out += ']';
  return good;
}

}  // namespace

bool WriteItemJson(std::string& out, std::string_view file, std::string_view key,
                   std::string_view text) {
  const std::size_t start = out.size();
  out += "{\"file\":";
  bool good = AppendJsonString(out, file);
  out += ",\"key\":";
  good = good && AppendJsonString(out, key);
  out += ",\"attributes\":[";
  if (good && !text.empty()) {
    char before = 0;
    ForEachPiece(text, DynamicArray::kAttributeMark, [&](std::string_view attribute) {
      if (before) out += before;
      before = ',';
      good = good && AppendAttribute(out, attribute);
    });
  }
  out += "]}";
  if (!good) out.resize(start);
  return good;
}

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
