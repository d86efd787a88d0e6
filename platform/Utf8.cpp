#include "platform/Utf8.h"

#include <optional>

#include "base/Error.h"

namespace talbreno::platform {
namespace {

// The code point starting at text[i], advancing i past it; nothing when it is malformed.
std::optional<char32_t> Next(const std::string& text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  int length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return std::nullopt;
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  i += length;
  return code;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string codes;
  DecodeUtf8(text, codes);
  return codes;
}

void DecodeUtf8(const std::string& text, std::u32string& codes) {
  // Never more codes than bytes: written in place, then cut to the count, rather than
  // appended one by one (a page decodes every character it shows).
  codes.resize(text.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {  // most of a statement's text
      codes[count++] = static_cast<unsigned char>(text[i++]);
      continue;
    }
    const std::size_t at = i;
    const auto code = Next(text, i);
    if (!code) {
      codes.clear();
      throw Error(kErrInvalidArgument, "text is not valid UTF-8 at byte " + std::to_string(at));
    }
    codes[count++] = *code;
  }
  codes.resize(count);
}

std::string EncodeUtf8(const std::u32string& codes) {
  std::string text;
  text.reserve(codes.size());
  for (char32_t code : codes) {
    if (code < 0x80) {
      text += static_cast<char>(code);
      continue;
    }
    const int length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(kLead[length] | (code >> (6 * (length - 1))));
    for (int k = length - 2; k >= 0; --k)
      text += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
  }
  return text;
}

}  // namespace talbreno::platform
