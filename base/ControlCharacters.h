#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Control characters in the data: a printer obeys them instead of printing them (ESC @ resets
// a dot-matrix printer, FF ejects the sheet), so none may reach a document. The multi-value
// marks (bytes 0xFC to 0xFE) are the items' structure, not characters, and are none of these.
namespace talbreno::text {

// Unicode's control characters: C0 (U+0000 to U+001F), DEL (U+007F) and C1 (U+0080 to U+009F).
constexpr bool IsControlCharacter(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// What a document shows in place of a control character: in every code page and every font,
// one column wide like the character it stands for, so the columns stay where they are.
inline constexpr char32_t kControlStandIn = U'?';

// Every control character of codes replaced by kControlStandIn.
void ReplaceControlCharacters(std::u32string& codes);

struct ControlCharacter {
  char32_t code;
  std::size_t offset;  // its first byte's, in the text
};

// The first control character of UTF-8 text; nothing when there is none. Bytes that are not
// UTF-8 (the marks among them) are passed over.
std::optional<ControlCharacter> FirstControlCharacter(std::string_view text);

// "U+001B (ESC)": the character as a message names it, never the character itself, which
// would act on the terminal that shows the message.
std::string ControlCharacterName(char32_t code);

}  // namespace talbreno::text
