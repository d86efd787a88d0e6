#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ExitCode.h"
#include "app/ItemJson.h"
#include "base/ControlCharacters.h"
#include "fuzz/FuzzCheck.h"

// Any bytes as a line of an import, and as an item's text to export. A line is read as an item
// or refused as bad input, never failing any other way; an item read holds no control
// character and is what it is written back as; an item's text written as JSON and read back
// is the same text, or refused when it holds a control character; and the export's own JSON
// writer writes what the JSON library dumps.
namespace {

using talbreno::app::BadInput;
using talbreno::app::ItemFromJson;
using talbreno::app::ItemToJson;
using talbreno::app::JsonItem;
using talbreno::fuzz::Require;

bool Same(const JsonItem& a, const JsonItem& b) {
  return a.file == b.file && a.key == b.key && a.text == b.text;
}

// Written as export writes it; nothing when the text is not UTF-8, which export refuses. The
// export's own writer and the JSON library agree, byte for byte, on the line and on refusing.
std::optional<std::string> Exported(const JsonItem& item) {
  std::optional<std::string> dumped;
  try {
    dumped = ItemToJson(item).dump();
  } catch (const nlohmann::json::type_error&) {
  }
  std::string written = "kept";
  const bool wrote = talbreno::app::WriteItemJson(written, item.file, item.key, item.text);
  Require(wrote == dumped.has_value(),
          "the export's writer and the JSON library disagree on "
          "refusing a text");
  Require(!wrote || written == "kept" + *dumped, "the export's writer wrote " + written +
                                                     " where the JSON library dumps " +
                                                     dumped.value_or(""));
  Require(wrote || written == "kept", "a refused item left text behind");
  return dumped;
}

void CheckLine(const std::string& line) {
  JsonItem item;
  try {
    item = ItemFromJson(line);
  } catch (const BadInput&) {
    return;
  }
  Require(!item.file.empty() && !item.key.empty(), "an item read without its file or key");
  Require(item.key.find('|') == std::string::npos, "a key holding | read");
  for (const std::string* text : {&item.file, &item.key, &item.text}) {
    Require(!talbreno::text::FirstControlCharacter(*text), "a control character read");
  }
  const auto line2 = Exported(item);
  Require(line2.has_value(), "an item read from JSON cannot be written back");
  Require(Same(ItemFromJson(*line2), item), "an item read back differs: " + *line2);
}

void CheckText(const std::string& text) {
  const JsonItem item{"FACTURORG", "K", text};
  const auto line = Exported(item);
  if (!line) return;
  if (talbreno::text::FirstControlCharacter(text)) {
    try {
      ItemFromJson(*line);
    } catch (const BadInput&) {
      return;
    }
    Require(false, "a text holding a control character imported: " + *line);
  }
  Require(Same(ItemFromJson(*line), item), "an exported item imports differently: " + *line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckLine(bytes);
  CheckText(bytes);
  return 0;
}
