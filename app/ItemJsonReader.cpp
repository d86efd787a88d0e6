// Reading an import's JSON line as parser events, the item's text written as they come: a
// line of an import is read without building its JSON tree first, which for a million lines
// was most of an import's time.
#include <string>

#include "app/ExitCode.h"
#include "app/ItemJson.h"
#include "app/Translation.h"
#include "base/ControlCharacters.h"
#include "data/DynamicArray.h"

namespace talbreno::app {
namespace {

using Json = nlohmann::ordered_json;

// The statement run hands the invoices it selected to the archive generation as one text,
// their keys joined by "|": a key holding one would be read as two invoices. No file's keys
// need it, so it is refused in every file, and the rule stays in one place.
constexpr char kKeyJoin = '|';

// A control character would reach the printed statements and drive the printer (ESC @ resets
// it, FF ejects the sheet): where it is is named, the character by its code.
[[noreturn]] void RefuseControlCharacter(const std::string& where, char32_t code) {
  throw BadInput(
      Tr("{1} holds the control character {2}, which a printer would obey: expected "
         "printable text",
         {where, text::ControlCharacterName(code)}));
}

// Where the reader stands in {"file": ..., "key": ..., "attributes": [[["sub"]]]}.
enum class Level { kLine, kObject, kAttributes, kValues, kSubvalues, kDone };

class ItemReader : public nlohmann::json_sax<Json> {
 public:
  JsonItem Item() {
    const auto required = [](const std::optional<std::string>& text, const char* member) {
      if (!text) throw BadInput(Tr("no \"{1}\" member", {member}));
      if (text->empty()) throw BadInput(Tr("\"{1}\" is empty", {member}));
      if (const auto control = text::FirstControlCharacter(*text)) {
        RefuseControlCharacter("\"" + std::string(member) + "\"", control->code);
      }
      return *text;
    };
    JsonItem item{required(file_, "file"), required(key_, "key"), ""};
    if (item.key.find(kKeyJoin) != std::string::npos) {
      throw BadInput(
          Tr("key \"{1}\" holds \"|\", which the statement run uses to join invoice keys",
             {item.key}));
    }
    if (!text_) throw BadInput(Tr("no \"{1}\" member", {"attributes"}));
    item.text = std::move(*text_);
    return item;
  }

  bool string(string_t& value) override {
    switch (level_) {
      case Level::kObject:
        if (member_ == "file") file_ = value;
        if (member_ == "key") key_ = value;
        if (member_ == "attributes") throw BadInput(Tr("\"attributes\" is not an array"));
        return true;
      case Level::kAttributes:
        NextAttribute();
        break;
      case Level::kValues:
        NextValue();
        break;
      case Level::kSubvalues:
        NextSubvalue();
        break;
      default:
        NotAnObject();
    }
    // The message, made only then, says where.
    if (const auto control = text::FirstControlCharacter(value)) {
      RefuseControlCharacter(Here(), control->code);
    }
    *text_ += value;
    return true;
  }

  bool start_array(std::size_t) override {
    switch (level_) {
      case Level::kObject:
        if (member_ != "attributes") NotAText();
        text_ = std::string();
        attribute_ = 0;
        level_ = Level::kAttributes;
        return true;
      case Level::kAttributes:
        NextAttribute();
        value_ = 0;
        level_ = Level::kValues;
        return true;
      case Level::kValues:
        NextValue();
        subvalue_ = 0;
        level_ = Level::kSubvalues;
        return true;
      default:
        return NotText();
    }
  }

  bool end_array() override {
    level_ = level_ == Level::kSubvalues ? Level::kValues
             : level_ == Level::kValues  ? Level::kAttributes
                                         : Level::kObject;
    return true;
  }

  bool start_object(std::size_t) override {
    if (level_ != Level::kLine) return NotText();
    level_ = Level::kObject;
    return true;
  }

  bool key(string_t& name) override {
    if (name != "file" && name != "key" && name != "attributes") {
      throw BadInput(Tr("unknown member \"{1}\" (expected file, key, attributes)", {name}));
    }
    member_ = name;
    return true;
  }

  bool end_object() override {
    level_ = Level::kDone;
    return true;
  }

  bool null() override { return NotText(); }
  bool boolean(bool) override { return NotText(); }
  bool number_integer(number_integer_t) override { return NotText(); }
  bool number_unsigned(number_unsigned_t) override { return NotText(); }
  // A number past a double's range ("1e999") the parser itself reports as an error.
  bool number_float(number_float_t, const string_t&) override { return NotText(); }
  bool binary(binary_t&) override { return NotText(); }

  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    throw BadInput(Tr("not JSON: {1}", {error.what()}));
  }

 private:
  void NextAttribute() {
    if (++attribute_ > 1) *text_ += DynamicArray::kAttributeMark;
  }
  void NextValue() {
    if (++value_ > 1) *text_ += DynamicArray::kValueMark;
  }
  void NextSubvalue() {
    if (++subvalue_ > 1) *text_ += DynamicArray::kSubvalueMark;
  }

  // The attribute, value or subvalue the reader is in, as a message names it.
  std::string Here() const {
    std::string here = Tr("attribute {1}", {std::to_string(attribute_)});
    if (level_ == Level::kAttributes) return here;
    here = Tr("{1} value {2}", {here, std::to_string(value_)});
    if (level_ == Level::kValues) return here;
    return Tr("{1} subvalue {2}", {here, std::to_string(subvalue_)});
  }

  [[noreturn]] void NotAnObject() { throw BadInput(Tr("not a JSON object")); }
  [[noreturn]] void NotAText() { throw BadInput(Tr("\"{1}\" is not a text", {member_})); }

  // Something other than a text where the reader stands; the message, made only then, says
  // where.
  [[noreturn]] bool NotText() {
    const std::string attribute = Tr("attribute {1}", {std::to_string(attribute_ + 1)});
    switch (level_) {
      case Level::kObject:
        if (member_ == "attributes") throw BadInput(Tr("\"attributes\" is not an array"));
        NotAText();
      case Level::kAttributes:
        throw BadInput(Tr("{1} is neither a text nor an array of values", {attribute}));
      case Level::kValues:
        throw BadInput(Tr("{1} is neither a text nor an array of texts",
                          {Tr("{1} value {2}", {Tr("attribute {1}", {std::to_string(attribute_)}),
                                                std::to_string(value_ + 1)})}));
      case Level::kSubvalues:
        throw BadInput(Tr("{1} holds a subvalue that is not a text",
                          {Tr("{1} value {2}", {Tr("attribute {1}", {std::to_string(attribute_)}),
                                                std::to_string(value_)})}));
      default:
        NotAnObject();
    }
  }

  Level level_ = Level::kLine;
  std::string member_;
  std::optional<std::string> file_, key_, text_;
  long attribute_ = 0, value_ = 0, subvalue_ = 0;
};

}  // namespace

JsonItem ItemFromJson(const std::string& line) {
  ItemReader reader;
  Json::sax_parse(line, &reader);
  return reader.Item();
}

}  // namespace talbreno::app
