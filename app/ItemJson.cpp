#include "app/ItemJson.h"

#include <utility>

#include "data/DynamicArray.h"

namespace talbreno::app {
namespace {

using Json = nlohmann::ordered_json;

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

std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> pieces;
  ForEachPiece(text, sep, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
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

// The pieces of text between sep as a JSON array, each appended by append; false when one is
// not UTF-8.
template <typename Append>
bool AppendArray(std::string& out, std::string_view text, char sep, Append append) {
  bool good = true;
  char before = '[';
  ForEachPiece(text, sep, [&](std::string_view piece) {
    out += std::exchange(before, ',');
    good = good && append(out, piece);
  });
  out += ']';
  return good;
}

bool AppendValue(std::string& out, std::string_view value) {
  if (value.find(DynamicArray::kSubvalueMark) == std::string_view::npos) {
    return AppendJsonString(out, value);
  }
  return AppendArray(out, value, DynamicArray::kSubvalueMark, AppendJsonString);
}

bool AppendAttribute(std::string& out, std::string_view attribute) {
  if (attribute.find(DynamicArray::kValueMark) == std::string_view::npos &&
      attribute.find(DynamicArray::kSubvalueMark) == std::string_view::npos) {
    return AppendJsonString(out, attribute);
  }
  return AppendArray(out, attribute, DynamicArray::kValueMark, AppendValue);
}

}  // namespace

bool WriteItemJson(std::string& out, std::string_view file, std::string_view key,
                   std::string_view text) {
  const std::size_t start = out.size();
  out += "{\"file\":";
  bool good = AppendJsonString(out, file);
  out += ",\"key\":";
  good = good && AppendJsonString(out, key);
  out += ",\"attributes\":";
  // An empty text is no attribute at all, not one empty attribute.
  if (text.empty()) {
    out += "[]";
  } else {
    good = good && AppendArray(out, text, DynamicArray::kAttributeMark, AppendAttribute);
  }
  out += '}';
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

}  // namespace talbreno::app
