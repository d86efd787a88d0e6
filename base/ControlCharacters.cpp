#include "base/ControlCharacters.h"

#include <algorithm>
#include <cstdio>

namespace talbreno::text {
namespace {

// The C0 characters' and DEL's short names, as character tables print them.
constexpr const char* kC0Names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                    "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                    "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

}  // namespace

void ReplaceControlCharacters(std::u32string& codes) {
  std::replace_if(codes.begin(), codes.end(), IsControlCharacter, kControlStandIn);
}

std::optional<ControlCharacter> FirstControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return ControlCharacter{byte, i};
    // C1 is U+0080 to U+009F, in UTF-8 the lead byte 0xC2 and a second byte 0x80 to 0x9F.
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return ControlCharacter{next, i};
    }
  }
  return std::nullopt;
}

std::string ControlCharacterName(char32_t code) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  if (code < std::size(kC0Names)) return std::string(number) + " (" + kC0Names[code] + ")";
  if (code == 0x7F) return std::string(number) + " (DEL)";
  return number;
}

}  // namespace talbreno::text
