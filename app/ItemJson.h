#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Items as JSON lines, for loading a département's data and looking at what a run wrote:
//   {"file": "FACTURORG", "key": "F1", "attributes": ["text", ["value", "value"],
//                                                     [["sub", "sub"], "value"]]}
// An attribute is a text when it has one value of one subvalue, else an array of its values;
// a value is a text, or an array of its subvalues when it has more than one.
namespace talbreno::app {

struct JsonItem {
  std::string file;
  std::string key;
  std::string text;  // the item's multi-value text
};

// The JSON object of an item; fails naming the item when its text is not UTF-8.
nlohmann::ordered_json ItemToJson(const JsonItem& item);

// Appends the item's JSON line (without its end of line) to out: the same text as
// ItemToJson(item).dump(), written straight from the item's text without building the JSON
// object first, for an export of millions of items. False, and nothing appended, when a text
// is not UTF-8 (where ItemToJson's dump fails).
bool WriteItemJson(std::string& out, std::string_view file, std::string_view key,
                   std::string_view text);

// The item a JSON line describes. Fails with a BadInput saying what is wrong with the line
// (not JSON, a member missing or of the wrong type, an unknown member, an empty file name or
// key, a key holding "|", a control character anywhere); the caller adds the line number.
JsonItem ItemFromJson(const std::string& line);

}  // namespace talbreno::app
